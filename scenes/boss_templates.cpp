// The eight boss templates "boss_0" .. "boss_7", from data/battle/boss_templates.json;
// their skill patterns come from data/battle/boss_volleys.json.
//
// A boss is one root object tagged "boss" on the boss layer, with its collider,
// its sprite, an animator whose clips "skill0" and "skill1" call the skill
// routines delay_Skill_0 / delay_Skill_1 at an authored moment, the
// BossController and three children: the firing points of skill 0 and skill 1
// and the point where the death effect shows. Bosses face left, so their
// firing points lie left of the centre; boss 5 is spawned turned 180 degrees
// about the vertical axis, which mirrors its children, so its points are
// authored on the right.
#include "battle/battle_layers.h"
#include "battle/boss_controller.h"
#include "battle/boss_manager.h"
#include "battle/boss_volleys.h"
#include "core/data_folder.h"
#include "core/data_table.h"
#include "core/object_tags.h"
#include "core/stat_tables.h"
#include "engine/animator.h"
#include "engine/assets.h"
#include "engine/data_reader.h"
#include "engine/physics.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"
#include "scenes/data_fields.h"
#include "scenes/sprite_names.h"
#include "scenes/templates.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace scenes {

namespace {

constexpr int kBossCount = static_cast<int>(StatBossList::kGameCount);
constexpr const char* kFileName = "battle/boss_templates.json";

struct BossTemplateData {
    int32_t idBoss = 0;
    std::string sprite;
    engine::Vec2 colliderSize;
    engine::Vec2 colliderOffset;
    // Local positions of the firing point of skill 0, of skill 1, and of the death effect.
    std::array<engine::Vec3, 3> points;
    std::array<engine::AnimationClip, 2> clips;
};

struct BossTemplateFile {
    int32_t sortingOrder = 0;
    std::vector<BossTemplateData> bosses;
};

// A firing point in front of the boss: left of its centre once it is spawned.
engine::Vec3 ReadFiringPoint(engine::DataObject& entry, const char* field, bool turned) {
    const engine::Vec2 p = ReadVec2(entry, field);
    entry.Require(turned ? p.x > 0 : p.x < 0, field,
                  turned ? "must lie right of the centre (x above 0): the boss is spawned turned, which puts "
                           "it in front, on the left"
                         : "must lie in front of the boss, left of its centre (x below 0)");
    return {p.x, p.y, 0};
}

engine::AnimationClip ReadClip(engine::DataObject& entry, const char* field, const char* trigger,
                               const char* handler) {
    engine::DataObject clip = entry.Object(field);
    const float length = clip.PositiveFloat("length");
    const float eventTime = clip.FloatAtLeast("eventTime", 0);
    clip.Require(eventTime <= length, "eventTime", "must not be after the clip's length");
    return engine::AnimationClip{trigger, length, {engine::AnimationEvent{eventTime, handler}}};
}

engine::DataResult<BossTemplateFile> ReadFile(engine::DataReader& reader) {
    BossTemplateFile file;
    engine::DataObject root = reader.Root();
    file.sortingOrder = root.Int("sortingOrder");
    std::vector<engine::DataObject> entries =
        ExactObjects(root, "bosses", kBossCount, "bosses, one per boss");
    for (size_t i = 0; i < entries.size(); ++i) {
        engine::DataObject& entry = entries[i];
        BossTemplateData boss;
        boss.idBoss = RequireIndex(entry, "idBoss", i);
        const bool turned = boss.idBoss == BossManager::kTurnedBoss;
        boss.sprite = ReadSpriteName(entry, "sprite");
        NoteSprite("portrait_boss_" + std::to_string(i),
                   entry.FieldPlace("id")); // its portrait in the battle
        engine::DataObject collider = entry.Object("collider");
        boss.colliderSize = ReadVec2(collider, "size");
        collider.Require(boss.colliderSize.x > 0 && boss.colliderSize.y > 0, "size", "must be positive");
        boss.colliderOffset = ReadVec2(collider, "offset");
        boss.points[0] = ReadFiringPoint(entry, "pointSkill0", turned);
        boss.points[1] = ReadFiringPoint(entry, "pointSkill1", turned);
        const engine::Vec2 death = ReadVec2(entry, "pointDeath");
        boss.points[2] = {death.x, death.y, 0};
        boss.clips[0] = ReadClip(entry, "clipSkill0", "skill0", "delay_Skill_0");
        boss.clips[1] = ReadClip(entry, "clipSkill1", "skill1", "delay_Skill_1");
        file.bosses.push_back(std::move(boss));
    }
    return reader.Finish(std::move(file));
}

void BuildBoss(engine::Object& root, const BossTemplateData& data, int32_t sortingOrder,
               const BossVolleyTable& volleys, const TemplateLibrary& library) {
    root.SetTag(ObjectTags::kBoss);
    root.SetLayer(battle::kLayerBoss);

    auto* collider = root.AddComponent<engine::Collider2D>();
    collider->shape = engine::Collider2D::Shape::Box;
    collider->size = data.colliderSize;
    collider->offset = data.colliderOffset;

    auto* renderer = root.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = SpriteNamed(data.sprite);
    renderer->sortingOrder = sortingOrder;

    auto* animator = root.AddComponent<engine::Animator>();
    animator->clips = {data.clips[0], data.clips[1]};

    static const char* const kPointNames[] = {"PointSkill0", "PointSkill1", "PointDeath"};
    std::vector<engine::ObjectRef> points;
    for (size_t i = 0; i < data.points.size(); ++i) {
        engine::ObjectRef point = root.GetWorld().CreateObject(kPointNames[i], &root);
        point->GetTransform().SetLocalPosition(data.points[i]);
        points.push_back(point);
    }

    const std::string b = std::to_string(data.idBoss);
    auto* boss = root.AddComponent<BossController>();
    boss->statBossList = &StatBossList::Default();
    boss->volleyTable = &volleys;
    boss->idBoss = data.idBoss;
    // Looked up here, when a copy is built: the projectile family may be added after this one.
    boss->listSkill = {&library.At("boss_skill_" + b + "_0"), &library.At("boss_skill_" + b + "_1")};
    boss->listTransformSkill = std::move(points);
    boss->effectBotDie = &library.At("effect_boss_death");
}

} // namespace

void AddBossTemplates(TemplateLibrary& library) {
    auto file = std::make_shared<const BossTemplateFile>(ReadShippedFile(kFileName, ReadFile));
    const BossVolleyTable* volleys =
        &BossVolleyTable::Default(); // read and checked now, not at the first battle
    for (const BossTemplateData& data : file->bosses) {
        const std::string key = "boss_" + std::to_string(data.idBoss);
        const BossTemplateData* entry = &data;
        library.Add(key, key, [file, entry, volleys, &library](engine::Object& root) {
            BuildBoss(root, *entry, file->sortingOrder, *volleys, library);
        });
    }
}

} // namespace scenes
