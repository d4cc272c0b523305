// The six fighter templates as built from data/battle/fighter_templates.json.
#include "battle/battle_layers.h"
#include "battle/main_character_controller.h"
#include "core/stat_tables.h"
#include "engine/animator.h"
#include "engine/assets.h"
#include "engine/physics.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"
#include "scenes/template_library.h"
#include "scenes/templates.h"
#include "tests/core/data_folder_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A library with the fighters and empty stand-ins for their skill templates.
struct FighterLibrary {
    FighterLibrary() {
        for (int id = 0; id < static_cast<int>(StatCharacterList::kGameCount); ++id) {
            for (int k = 0; k < 5; ++k) {
                const std::string key = "fighter_skill_" + std::to_string(id) + "_" + std::to_string(k);
                // The builder does nothing, because the test compares the address of the template
                // and does not spawn it.
                library.Add(key, key, [](engine::Object&) {});
            }
        }
        scenes::AddFighterTemplates(library);
    }
    // The controllers keep pointers to templates in this library, so it has to outlive a fighter
    // built from it. The test declares it before the world, which is therefore destroyed first.
    scenes::TemplateLibrary library;
};

class MainCharacterTemplate : public ::testing::TestWithParam<int> {};

// Checks the object right after it is built, then steps the world once to check what the fighter
// takes over when it starts.
TEST_P(MainCharacterTemplate, BuildsTheWholeFighter) {
    const int id = GetParam();
    const std::string index = std::to_string(id);
    FighterLibrary lib;
    engine::World world;
    engine::Object* root =
        world.Instantiate(lib.library.At("fighter_" + index), {-4, 0, 0}, engine::Quat::Identity()).Get();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->CompareTag("maincharacter"));
    EXPECT_EQ(root->Layer(), battle::kLayerFighter);

    auto* collider = root->GetComponent<engine::Collider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_GT(collider->size.x, 0);
    EXPECT_GT(collider->size.y, collider->size.x) << "a standing figure, like its sprite";
    auto* renderer = root->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sprite, engine::Sprites::Get("fighter_" + index));

    auto* animator = root->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // Five skills share these four clips, since skills 0 and 1 use the same trigger. A trigger
    // name that differs from its "skill0" to "skill3" form would leave a cast without its
    // animation.
    ASSERT_EQ(animator->clips.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(animator->clips[k].trigger, "skill" + std::to_string(k));
        EXPECT_GT(animator->clips[k].length, 0);
    }

    auto* mc = root->GetComponent<MainCharacterController>();
    ASSERT_NE(mc, nullptr);
    EXPECT_EQ(mc->idMainCharacter, id);
    // Compares addresses: the fighter must point to the shared table itself and not to a copy with
    // equal contents.
    EXPECT_EQ(mc->statCharacterList, &StatCharacterList::Default());
    // The order is that of effectItem, index by index, and the list needs an entry for each of its
    // slots.
    const char* effectSprites[] = {"effect_item_hp",   "effect_item_mana", "effect_item_restore",
                                   "effect_item_coin", "effect_shield",    "effect_fighter_death"};
    for (size_t e = 0; e < mc->effectItem.size(); ++e) {
        engine::Object* effect = mc->effectItem[e].Get();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->Parent(), root);
        // The effects hang on the fighter from the start but stay hidden until they are needed.
        EXPECT_FALSE(effect->ActiveSelf());
        ASSERT_NE(effect->GetComponent<engine::SpriteRenderer>(), nullptr);
        EXPECT_EQ(effect->GetComponent<engine::SpriteRenderer>()->sprite,
                  engine::Sprites::Get(effectSprites[e]));
        EXPECT_EQ(effect->GetComponent<engine::Collider2D>(), nullptr) << "effects touch nothing";
    }
    for (size_t k = 0; k < 5; ++k) {
        engine::Object* point = mc->listTransformSkill[k].Get();
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->Parent(), root);
        // The position is relative to the fighter, whose front is the positive x side. The loader
        // refuses a point that breaks this rule, as the last test here shows.
        EXPECT_GT(point->GetTransform().LocalPosition().x, 0) << "spawn point " << k << " lies in front";
        // Both sides are addresses, so this proves that slot k holds this fighter's own template k
        // and not that of a neighbour.
        EXPECT_EQ(mc->listSkill[k], &lib.library.At("fighter_skill_" + index + "_" + std::to_string(k)));
    }
    ASSERT_TRUE(mc->handRight);
    ASSERT_TRUE(mc->handLeft);
    EXPECT_EQ(mc->handRight->Parent(), root);

    // The checks above must hold without a step; the stats are compared after one because the
    // fighter reads them as it starts.
    world.Step(0.01); // starts: the stats of its own entry
    const StatCharacterInformation& s =
        StatCharacterList::Default().statCharacterInformation[static_cast<size_t>(id)];
    EXPECT_EQ(mc->statHPMax, s.statHPMax);
    EXPECT_EQ(mc->manaCostSkill3, s.manaCostSkill3);
    EXPECT_EQ(mc->animationCharacter, animator);
}

// The upper end of Range is left out, so the ids run from 0 to kGameCount - 1.
INSTANTIATE_TEST_SUITE_P(MainCharacter, MainCharacterTemplate,
                         ::testing::Range(0, static_cast<int>(StatCharacterList::kGameCount)),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Fighter" + std::to_string(param.param);
                         });

// Takes the shipped data, spoils one value and expects the loader to end the process with the data
// fault status and a message that names the entry and the field.
TEST(MainCharacterTemplateData, AFaultStopsWithAMessageNamingTheField) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("bossfall_fighters_" + std::to_string(::getpid()));
    fs::create_directories(dir / "battle");
    std::ifstream in(std::string(BOSSFALL_DATA_DIR) + "/battle/fighter_templates.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    // The x of -0.5 puts the point behind the fighter. Index 2 counts from zero, and so does
    // "entry 2" in the message.
    doc["fighters"][2]["spawnPoint3"] = {-0.5, 0, 0};
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the loader opens it.
    std::ofstream(dir / "battle" / "fighter_templates.json") << doc.dump(2);

    // The block runs in a child process, so neither its exit nor the changed data folder reaches
    // this one. The last argument is matched against what the child writes to standard error.
    EXPECT_EXIT(
        {
            coretest::ScopedDataFolder use(dir.string());
            scenes::TemplateLibrary library;
            scenes::AddFighterTemplates(library);
        },
        ::testing::ExitedWithCode(engine::kDataFaultExitStatus),
        "entry 2: field \"spawnPoint3\": must lie in front");
    // The clean-up belongs out here, as the child exits in the middle of its block.
    fs::remove_all(dir);
}

} // namespace
