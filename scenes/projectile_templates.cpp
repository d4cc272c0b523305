// The skill objects of both sides and the effects they leave, built from
// data/battle/projectiles.json.
//
//   "effect_hit", "effect_hit_big", "effect_clash", "effect_clash_big", "effect_boss_death"
//       a sprite and a SkillController of speed 0 whose life time returns it to
//       the pool; effect layer, no collider
//   "fighter_skill_<id>_<k>"  fighter id 0..5, skill 0..4: tag "maincharacter_skill",
//       fighter-skill layer, idSkill k, damage by fighter; skill 4 is the aura
//       on the hand: it stands still and has no collider
//   "boss_skill_<b>_<k>"      boss 0..7, skill 0..1: tag "boss_skill", boss-skill
//       layer, idSkill k, a negative speed (they fly left, toward the fighter)
//
// idType says which family a SkillController belongs to (0 fighter shot,
// 1 boss shot, 2 effect); no rule reads it.
#include "battle/battle_layers.h"
#include "battle/skill_controller.h"
#include "core/data_folder.h"
#include "core/data_table.h"
#include "core/object_tags.h"
#include "core/stat_tables.h"
#include "engine/assets.h"
#include "engine/data_reader.h"
#include "engine/sprite_renderer.h"
#include "scenes/collider_data.h"
#include "scenes/data_fields.h"
#include "scenes/sprite_names.h"
#include "scenes/templates.h"

#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scenes {

namespace {

// The fighter and boss counts come from the stat tables, so the data file must change along with
// them: each "damge" list of a fighter skill has one number per fighter, and "bosses" one entry
// per boss.
constexpr int kFighterCount = static_cast<int>(StatCharacterList::kGameCount);
constexpr int kFighterSkillCount = 5;
constexpr int kBossCount = static_cast<int>(StatBossList::kGameCount);
constexpr int kBossSkillCount = 2;
// Serves as both the permitted and the required set: an entry with another key is reported, and so
// is a name from this list that no entry defines.
constexpr const char* kEffectKeys[] = {"effect_hit", "effect_hit_big", "effect_clash", "effect_clash_big",
                                       "effect_boss_death"};

enum IdType : int32_t { kFighterShot = 0, kBossShot = 1, kEffect = 2 };

// The effects a shot hands out, by field of SkillController.
struct EffectKeys {
    // Kept as text because the file is read before any effect template exists; Resolve turns these
    // keys into template pointers later.
    std::string skill, skill1, character, character1;
};

// One skill of one fighter or boss. An empty collider means that the shot touches nothing, and
// damge stays 0 until the caller of ReadShot fills it in.
struct ShotData {
    std::string sprite;
    std::optional<ColliderData> collider;
    int32_t idSkill = 0;
    int32_t damge = 0;
    float speed = 0;
    float maxLifeTime = 0;
    bool isDontDestroy = false;
};

struct EffectData {
    std::string key, sprite;
    float scale = 1;
    float maxLifeTime = 0;
};

// The checked content of the data file. It lives only as long as AddProjectileTemplates runs, so
// the template builders keep copies of their parts.
struct ProjectileData {
    int effectSortingOrder = 0;
    std::vector<EffectData> effects;
    int fighterSortingOrder = 0;
    EffectKeys fighterEffects;
    std::vector<std::array<ShotData, kFighterSkillCount>> fighterShots; // [fighter][skill]
    int bossSortingOrder = 0;
    EffectKeys bossEffects;
    std::vector<std::array<ShotData, kBossSkillCount>> bossShots; // [boss][skill]
};

bool IsEffectKey(const std::string& key) {
    for (const char* k : kEffectKeys) {
        if (key == k) {
            return true;
        }
    }
    return false;
}

EffectKeys ReadEffectKeys(engine::DataObject& family) {
    engine::DataObject e = family.Object("effects");
    // The braces fill the struct by position, so these four must stay in the order in which
    // EffectKeys declares its members.
    EffectKeys keys{e.String("effectColliderSKill"), e.String("effectColliderSKill1"),
                    e.String("effectColliderCharacter"), e.String("effectColliderCharacter1")};
    // Pairs each field name with its value, so that one loop checks all four and reports an
    // unknown key against the field that holds it.
    const std::pair<const char*, const std::string*> fields[] = {
        {"effectColliderSKill", &keys.skill},
        {"effectColliderSKill1", &keys.skill1},
        {"effectColliderCharacter", &keys.character},
        {"effectColliderCharacter1", &keys.character1}};
    for (const auto& [field, key] : fields) {
        e.Require(IsEffectKey(*key), field, "must name one of the effects (found \"" + *key + "\")");
    }
    return keys;
}

// The fields every shot has; the sign of the speed is checked by the caller.
ShotData ReadShot(engine::DataObject& entry, int32_t idSkill, bool needsCollider) {
    ShotData shot;
    shot.idSkill = idSkill;
    (void)RequireIndex(entry, "idSkill", static_cast<size_t>(idSkill));
    shot.sprite = ReadSpriteName(entry, "sprite");
    // A collider that is present is read even when none is needed; that lets the caller notice one
    // on the aura and report it.
    if (needsCollider || entry.Has("collider")) {
        shot.collider = ReadCollider(entry, "collider");
    }
    shot.speed = entry.Float("speed");
    shot.maxLifeTime = entry.PositiveFloat("maxLifeTime");
    return shot;
}

engine::DataResult<ProjectileData> ReadProjectileData(engine::DataReader& reader) {
    engine::DataObject root = reader.Root();
    ProjectileData data;

    data.effectSortingOrder = root.Int("effectSortingOrder");
    std::vector<engine::DataObject> effects = root.Objects("effects", std::size(kEffectKeys));
    for (engine::DataObject& entry : effects) {
        EffectData e;
        e.key = entry.NonEmptyString("key");
        entry.NameEntry(e.key);
        entry.Require(IsEffectKey(e.key), "key", "is not an effect of the game");
        e.sprite = ReadSpriteName(entry, "sprite");
        e.scale = entry.PositiveFloat("scale");
        e.maxLifeTime = entry.PositiveFloat("maxLifeTime");
        data.effects.push_back(e);
    }
    // The loop above turns away unknown keys and this one finds absent ones. Both matter, since
    // shots may refer to any name in the list and Resolve looks it up in the library.
    for (const char* key : kEffectKeys) {
        bool found = false;
        for (const EffectData& e : data.effects) {
            found = found || e.key == key;
        }
        root.Require(found, "effects", std::string("must define \"") + key + "\"");
    }

    engine::DataObject fighters = root.Object("fighterSkills");
    data.fighterSortingOrder = fighters.Int("sortingOrder");
    data.fighterEffects = ReadEffectKeys(fighters);
    std::vector<engine::DataObject> skills = ExactObjects(fighters, "skills", kFighterSkillCount, "skills");
    // Sized up front because the loops below fill it skill by skill, not fighter by fighter: the
    // file lists damage per skill, so the number at index 3 of skill 2 ends up in
    // fighterShots[3][2].
    data.fighterShots.resize(kFighterCount);
    // The second bound keeps k inside the fixed array of five whatever number of entries comes
    // back; the first ends the loop early if there are fewer.
    for (size_t k = 0; k < skills.size() && k < kFighterSkillCount; ++k) {
        engine::DataObject& entry = skills[k];
        const bool aura = k == 4; // the healing aura on the hand: a picture, it touches nothing
        ShotData shot = ReadShot(entry, static_cast<int32_t>(k), !aura);
        // The same value is judged by skill: a speed of 0 passes for skill 4 and is reported for
        // skills 0 to 3.
        entry.Require(aura ? shot.speed == 0 : shot.speed > 0, "speed",
                      aura ? "must be 0 (the aura stays on the hand)" : "must be positive (shots fly right)");
        entry.Require(!aura || !shot.collider, "collider", "the aura has none");
        shot.isDontDestroy = entry.Bool("isDontDestroy");
        const std::vector<int32_t> damages = entry.IntsAtLeast("damge", kFighterCount, 0);
        for (size_t id = 0; id < damages.size(); ++id) {
            // Sprite, collider, speed and life time are common to all fighters; only the damage
            // differs. A list starting 10, 12 gives fighter 0 a copy with 10 and fighter 1 a copy
            // with 12.
            ShotData copy = shot;
            copy.damge = damages[id];
            data.fighterShots[id][k] = copy;
        }
    }

    engine::DataObject bosses = root.Object("bossSkills");
    data.bossSortingOrder = bosses.Int("sortingOrder");
    data.bossEffects = ReadEffectKeys(bosses);
    std::vector<engine::DataObject> entries = ExactObjects(bosses, "bosses", kBossCount, "bosses");
    for (size_t b = 0; b < entries.size(); ++b) {
        // A boss is known by its place in the list, which later becomes the number in its template
        // key, so idBoss is checked against that place.
        engine::DataObject& boss = entries[b];
        (void)RequireIndex(boss, "idBoss", b);
        std::vector<engine::DataObject> bossSkills = ExactObjects(boss, "skills", kBossSkillCount, "skills");
        // The empty braces give both slots default values, so a slot that the loop does not reach
        // holds no stray data.
        std::array<ShotData, kBossSkillCount> shots{};
        for (size_t k = 0; k < bossSkills.size() && k < kBossSkillCount; ++k) {
            engine::DataObject& entry = bossSkills[k];
            ShotData shot = ReadShot(entry, static_cast<int32_t>(k), true);
            entry.Require(shot.speed < 0, "speed", "must be negative (boss shots fly left)");
            // A single number here, since each boss has its own skill entries. isDontDestroy is
            // not read for bosses and stays false.
            shot.damge = entry.IntAtLeast("damge", 0);
            shots[k] = shot;
        }
        data.bossShots.push_back(shots);
    }
    return reader.Finish(std::move(data));
}

// The sorting order belongs to the family and not to the single shot or effect, so all shots of
// one side share the same drawing order.
void AddRenderer(engine::Object& root, const std::string& sprite, int sortingOrder) {
    auto* renderer = root.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = SpriteNamed(sprite);
    renderer->sortingOrder = sortingOrder;
}

// The four keys of EffectKeys after lookup. The pointers are borrowed from the library, so its
// templates must stay in place for as long as shots refer to them.
struct ShotEffects {
    const engine::Template* skill;
    const engine::Template* skill1;
    const engine::Template* character;
    const engine::Template* character1;
};

// Needs the effect templates to be in the library already. As the result is filled by position,
// the order must match ShotEffects.
ShotEffects Resolve(const EffectKeys& keys, const TemplateLibrary& library) {
    return {&library.At(keys.skill), &library.At(keys.skill1), &library.At(keys.character),
            &library.At(keys.character1)};
}

// Sets up one shot's object from its data. Any idType other than kFighterShot receives the boss
// tag and layer, which is why effects go through BuildEffect instead.
void BuildShot(engine::Object& root, const ShotData& shot, IdType idType, int sortingOrder,
               const ShotEffects& fx) {
    const bool fighter = idType == kFighterShot;
    root.SetTag(fighter ? ObjectTags::kFighterSkill : ObjectTags::kBossSkill);
    root.SetLayer(fighter ? battle::kLayerFighterSkill : battle::kLayerBossSkill);
    AddRenderer(root, shot.sprite, sortingOrder);
    if (shot.collider) {
        AddCollider(root, *shot.collider);
    }
    auto* s = root.AddComponent<SkillController>();
    s->idType = idType;
    s->idSkill = shot.idSkill;
    s->damge = shot.damge;
    s->speed = shot.speed;
    s->maxLifeTime = shot.maxLifeTime;
    // Both life times start from the same number: with 3 in the data, the limit and the running
    // value are both 3.
    s->lifeTime = shot.maxLifeTime;
    s->isDontDestroy = shot.isDontDestroy;
    s->effectColliderSKill = fx.skill;
    s->effectColliderSKill1 = fx.skill1;
    s->effectColliderCharacter = fx.character;
    s->effectColliderCharacter1 = fx.character1;
}

// Sets neither a tag nor a collider, and leaves speed, damage and the four effect fields at
// SkillController's own defaults.
void BuildEffect(engine::Object& root, const EffectData& effect, int sortingOrder) {
    root.SetLayer(battle::kLayerEffect);
    // Only width and height are scaled: 1.5 in the data gives (1.5, 1.5, 1).
    root.GetTransform().SetLocalScale({effect.scale, effect.scale, 1});
    AddRenderer(root, effect.sprite, sortingOrder);
    auto* s = root.AddComponent<SkillController>();
    s->idType = kEffect;
    s->maxLifeTime = effect.maxLifeTime;
    s->lifeTime = effect.maxLifeTime;
}

} // namespace

// The order of steps matters: the effects go into the library first, because the shots of both
// sides are resolved against them. With one entry per effect, six fighters and eight bosses, this
// adds 5 + 30 + 16 = 51 templates.
void AddProjectileTemplates(TemplateLibrary& library) {
    const ProjectileData data = ReadShippedFile("battle/projectiles.json", ReadProjectileData);
    for (const EffectData& effect : data.effects) {
        // Copied into a local so that the builder captures it by value; a reference into data
        // would dangle if the builder ran after this function had returned.
        const int order = data.effectSortingOrder;
        library.Add(effect.key, effect.key,
                    [effect, order](engine::Object& root) { BuildEffect(root, effect, order); });
    }
    const ShotEffects fighterFx = Resolve(data.fighterEffects, library);
    for (size_t id = 0; id < data.fighterShots.size(); ++id) {
        for (size_t k = 0; k < kFighterSkillCount; ++k) {
            // Fighter 3 with skill 2 gives "fighter_skill_3_2"; code that asks the library for a
            // shot has to form the key in the same way.
            const std::string key = "fighter_skill_" + std::to_string(id) + "_" + std::to_string(k);
            const ShotData shot = data.fighterShots[id][k];
            const int order = data.fighterSortingOrder;
            // The shot is captured whole, while fighterFx carries just four pointers to templates
            // owned elsewhere.
            library.Add(key, key, [shot, order, fighterFx](engine::Object& root) {
                BuildShot(root, shot, kFighterShot, order, fighterFx);
            });
        }
    }
    // Resolved once for the family, so all boss shots hand out the same four effects; a boss has
    // no set of its own.
    const ShotEffects bossFx = Resolve(data.bossEffects, library);
    for (size_t b = 0; b < data.bossShots.size(); ++b) {
        for (size_t k = 0; k < kBossSkillCount; ++k) {
            // Zero-based in both parts: the second skill of the last of eight bosses is
            // "boss_skill_7_1".
            const std::string key = "boss_skill_" + std::to_string(b) + "_" + std::to_string(k);
            const ShotData shot = data.bossShots[b][k];
            const int order = data.bossSortingOrder;
            library.Add(key, key, [shot, order, bossFx](engine::Object& root) {
                BuildShot(root, shot, kBossShot, order, bossFx);
            });
        }
    }
}

} // namespace scenes
