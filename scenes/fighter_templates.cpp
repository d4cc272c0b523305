// The six fighter templates "fighter_0" ... "fighter_5", built from
// data/battle/fighter_templates.json and the stat table.
//
// Each copy is one tree:
//   fighter_<i>            tag "maincharacter", fighter layer; Collider2D,
//                          SpriteRenderer "fighter_<i>" (drawn at spriteOffset, below
//                          the point it stands on), Animator (skill0..skill3),
//                          MainCharacterController (idMainCharacter = i)
//     effectItemHp ... effectDie   the six effectItem objects, inactive, on the
//                                  picture's centre (spriteOffset)
//     skillPoint0 ... skillPoint4  the spawn points P0 ... P4, in front (x > 0)
//     handLeft, handRight
// The skill templates "fighter_skill_<i>_<k>" are looked up in the same
// library when a copy is built, so their family may be added in any order.
#include "battle/battle_layers.h"
#include "battle/main_character_controller.h"
#include "core/data_folder.h"
#include "core/object_tags.h"
#include "core/stat_tables.h"
#include "engine/animator.h"
#include "engine/assets.h"
#include "engine/data_reader.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"
#include "scenes/collider_data.h"
#include "scenes/data_fields.h"
#include "scenes/templates.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace scenes {

namespace {

// Sets both the number of entries the file must hold and the ids that get a template, so a change
// to the game count needs a matching data file.
constexpr int kFighterCount = static_cast<int>(StatCharacterList::kGameCount);

struct FighterRecipe {
    ColliderData collider;
    // The picture's centre from the point the fighter stands on: the art is
    // drawn below it, clear of the thumb one unit above (MainCharacterController).
    engine::Vec2 spriteOffset;
    std::array<engine::Vec3, MainCharacterController::kSkillCount> spawnPoints;
    engine::Vec3 handLeft;
    engine::Vec3 handRight;
    std::array<float, 4> clipLengths; // of the triggers skill0 ... skill3
};

// Shared by the builders of the whole family. A fighter's id is its index in the list, which
// RequireIndex checks on loading.
struct FighterTemplateData {
    int sortingOrder = 0;
    int effectSortingOrder = 0;
    std::vector<FighterRecipe> fighters;
};

// What each effectItem object shows, by index.
constexpr const char* kEffectNames[MainCharacterController::kEffectCount] = {
    "effectItemHp", "effectItemMana", "effectItemRegenAll", "effectItemCoin", "effectArmor", "effectDie"};
// Runs parallel to kEffectNames: index 3 pairs "effectItemCoin" with "effect_item_coin" and fills
// effectItem[3]. Reordering one list means reordering the other.
constexpr const char* kEffectSprites[MainCharacterController::kEffectCount] = {
    "effect_item_hp",   "effect_item_mana", "effect_item_restore",
    "effect_item_coin", "effect_shield",    "effect_fighter_death"};

FighterTemplateData LoadFighterTemplateData() {
    engine::DataReader reader = DataFolder::Current().Open("battle/fighter_templates.json");
    engine::DataObject root = reader.Root();
    FighterTemplateData data;
    data.sortingOrder = root.Int("sortingOrder");
    data.effectSortingOrder = root.Int("effectSortingOrder");
    std::vector<engine::DataObject> entries = ExactObjects(root, "fighters", kFighterCount, "fighters");
    for (size_t i = 0; i < entries.size(); ++i) {
        engine::DataObject& entry = entries[i];
        (void)RequireIndex(entry, "id", i);
        FighterRecipe r{};
        r.collider = ReadCollider(entry, "collider");
        r.spriteOffset = ReadVec2(entry, "spriteOffset");
        for (int k = 0; k < MainCharacterController::kSkillCount; ++k) {
            const std::string field = "spawnPoint" + std::to_string(k);
            r.spawnPoints[static_cast<size_t>(k)] = ReadPoint(entry, field.c_str());
            // Every shot flies out along +x from in front of the fighter.
            entry.Require(r.spawnPoints[static_cast<size_t>(k)].x > 0, field.c_str(),
                          "must lie in front of the fighter (x > 0)");
        }
        r.handLeft = ReadPoint(entry, "handLeft");
        r.handRight = ReadPoint(entry, "handRight");
        std::vector<float> lengths = entry.Floats("clipLengths", 4);
        for (size_t k = 0; k < lengths.size() && k < r.clipLengths.size(); ++k) {
            entry.Require(lengths[k] > 0, "clipLengths", "must be positive");
            r.clipLengths[k] = lengths[k];
        }
        data.fighters.push_back(r);
    }
    return engine::OrExit(reader.Finish(std::move(data)));
}

// Makes a child of root, placed relative to it. The raw pointer serves the building code; the
// controller is given handles instead.
engine::Object* AddChild(engine::Object& root, const std::string& name, engine::Vec3 localPosition) {
    engine::Object* child = root.GetWorld().CreateObject(name, &root).Get();
    child->GetTransform().SetLocalPosition(localPosition);
    return child;
}

void BuildFighter(engine::Object& root, int id, const FighterTemplateData& data,
                  const TemplateLibrary& library) {
    const FighterRecipe& recipe = data.fighters[static_cast<size_t>(id)];
    const std::string index = std::to_string(id);
    root.SetTag(ObjectTags::kFighter);
    root.SetLayer(battle::kLayerFighter);

    AddCollider(root, recipe.collider);

    auto* renderer = root.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Sprites::Get("fighter_" + index);
    renderer->sortingOrder = data.sortingOrder;
    renderer->offset = recipe.spriteOffset;

    auto* animator = root.AddComponent<engine::Animator>();
    const char* triggers[] = {"skill0", "skill1", "skill2", "skill3"};
    for (size_t k = 0; k < recipe.clipLengths.size(); ++k) {
        animator->clips.push_back({triggers[k], recipe.clipLengths[k], {}});
    }

    auto* mc = root.AddComponent<MainCharacterController>();
    mc->statCharacterList = &StatCharacterList::Default();
    mc->idMainCharacter = id;
    for (int e = 0; e < MainCharacterController::kEffectCount; ++e) {
        // On the picture: a shield or a glow surrounds the body as drawn.
        engine::Object* effect =
            AddChild(root, kEffectNames[e], {recipe.spriteOffset.x, recipe.spriteOffset.y, 0});
        effect->SetLayer(battle::kLayerEffect);
        auto* effectRenderer = effect->AddComponent<engine::SpriteRenderer>();
        effectRenderer->sprite = engine::Sprites::Get(kEffectSprites[e]);
        effectRenderer->sortingOrder = data.effectSortingOrder;
        effect->SetActive(false);
        mc->effectItem[static_cast<size_t>(e)] = effect->Handle();
    }
    for (int k = 0; k < MainCharacterController::kSkillCount; ++k) {
        const std::string skill = std::to_string(k);
        engine::Object* point =
            AddChild(root, "skillPoint" + skill, recipe.spawnPoints[static_cast<size_t>(k)]);
        mc->listTransformSkill[static_cast<size_t>(k)] = point->Handle();
        mc->listSkill[static_cast<size_t>(k)] = &library.At("fighter_skill_" + index + "_" + skill);
    }
    mc->handLeft = AddChild(root, "handLeft", recipe.handLeft)->Handle();
    mc->handRight = AddChild(root, "handRight", recipe.handRight)->Handle();
}

} // namespace

// The file is read once. Each builder holds a share of the data, which keeps it alive after this
// function returns, but holds the library by reference, so the library must stay at its address
// for as long as copies can be built.
void AddFighterTemplates(TemplateLibrary& library) {
    auto data = std::make_shared<const FighterTemplateData>(LoadFighterTemplateData());
    for (int id = 0; id < kFighterCount; ++id) {
        const std::string key = "fighter_" + std::to_string(id);
        library.Add(key, key,
                    [id, data, &library](engine::Object& root) { BuildFighter(root, id, *data, library); });
    }
}

} // namespace scenes
