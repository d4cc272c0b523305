// The real boss templates "boss_0".."boss_7" and their data file.
#include "battle/battle_layers.h"
#include "battle/boss_controller.h"
#include "battle/skill_controller.h"
#include "core/smart_pool.h"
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
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Boss 5's half turn about the vertical axis mirrors its children in x: a firing point 0.9 to the
// right of its centre locally ends up 0.9 to the left in the world. For the other bosses, local
// and world sides agree.
engine::Quat SpawnRotation(int b) {
    return b == 5 ? engine::Quat::Euler(0, 180, 0) : engine::Quat::Identity();
}

TEST(BossControllerTemplates, EveryBossIsBuiltAsTheBattleExpects) {
    scenes::TemplateLibrary& lib = scenes::TemplateLibrary::Get();
    engine::World world;
    for (int b = 0; b < static_cast<int>(StatBossList::kGameCount); ++b) {
        SCOPED_TRACE("boss " + std::to_string(b));
        const std::string id = std::to_string(b);
        // Spawned as the boss manager does: boss 5 turned about the vertical axis.
        engine::ObjectRef ref = world.Instantiate(lib.At("boss_" + id), {4, 1, 0}, SpawnRotation(b));
        engine::Object& root = *ref;
        EXPECT_EQ(root.Tag(), "boss");
        EXPECT_EQ(root.Layer(), battle::kLayerBoss);
        auto* collider = root.GetComponent<engine::Collider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->Enabled());
        auto* renderer = root.GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->sprite, engine::Sprites::Get("boss_" + id));

        auto* boss = root.GetComponent<BossController>();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->idBoss, b);
        // The addresses are compared, so a boss holding its own copy of the table would fail even
        // with equal numbers. The skill and effect templates below are checked the same way
        // against the library's own objects.
        EXPECT_EQ(boss->statBossList, &StatBossList::Default());
        ASSERT_EQ(boss->listSkill.size(), 2u);
        EXPECT_EQ(boss->listSkill[0], &lib.At("boss_skill_" + id + "_0"));
        EXPECT_EQ(boss->listSkill[1], &lib.At("boss_skill_" + id + "_1"));
        EXPECT_EQ(boss->effectBotDie, &lib.At("effect_boss_death"));

        ASSERT_EQ(boss->listTransformSkill.size(), 3u);
        // Both sides of the comparison below are world positions, taken after the spawn rotation,
        // so one rule covers boss 5 and the unturned bosses alike.
        const float x = root.GetTransform().Position().x;
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(static_cast<bool>(boss->listTransformSkill[i]));
            EXPECT_EQ(boss->listTransformSkill[i]->Parent(), &root);
        }
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_LT(boss->listTransformSkill[i]->GetTransform().Position().x, x)
                << "firing point " << i << " lies in front of the boss, on its left";
        }

        // The skill animations start the skill routines, before the next skill can replace them.
        auto* anim = root.GetComponent<engine::Animator>();
        ASSERT_NE(anim, nullptr);
        ASSERT_EQ(anim->clips.size(), 2u);
        const StatBossInformation& stat = StatBossList::Default().statBossInformation[static_cast<size_t>(b)];
        for (int k = 0; k < 2; ++k) {
            const engine::AnimationClip& clip = anim->clips[static_cast<size_t>(k)];
            EXPECT_EQ(clip.trigger, k == 0 ? boss->strSkill0 : boss->strSkill1);
            // The checks below read only events[0], so a clip with a second event must fail here
            // rather than pass with that event unchecked.
            ASSERT_EQ(clip.events.size(), 1u);
            // The clip and the boss are tied together only by this text: clip 0 must name
            // "delay_Skill_0" and clip 1 "delay_Skill_1", and the boss must have a handler under
            // that name.
            EXPECT_EQ(clip.events[0].handler, "delay_Skill_" + std::to_string(k));
            EXPECT_TRUE(boss->HasHandler(clip.events[0].handler));
            EXPECT_GE(clip.events[0].time, 0);
            EXPECT_LE(clip.events[0].time, clip.length);
            EXPECT_LT(clip.events[0].time, stat.timeDelay_Skill + stat.timeDelay_Move);
        }
    }
}

// Shots are handed out with the pattern's turn only, so they fly left with the
// projectiles' negative speed whatever the boss's own turn.
TEST(BossControllerTemplates, ShotsLeaveInFrontOfEveryBossAndFlyLeft) {
    scenes::TemplateLibrary& lib = scenes::TemplateLibrary::Get();
    for (int b = 0; b < static_cast<int>(StatBossList::kGameCount); ++b) {
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE("boss " + std::to_string(b) + " skill " + std::to_string(k));
            // Each pair of boss and skill starts with its own world, so the step below does not
            // carry on a battle from the previous pair.
            engine::World world;
            battle::ConfigureBattleLayers(world.Physics());
            engine::ObjectRef ref =
                world.Instantiate(lib.At("boss_" + std::to_string(b)), {4, 0, 0}, SpawnRotation(b));
            auto* boss = ref->GetComponent<BossController>();
            boss->SetEnabled(false); // no start step: only the routine under test runs
            // Calling the handler by name stands in for the clip's event, so no animation time has
            // to pass. The shots are looked up before the world is stepped, so a pattern must fire
            // at least one shot at once to pass.
            ASSERT_TRUE(boss->CallHandler(k == 0 ? "delay_Skill_0" : "delay_Skill_1"));

            const Pool* pool = SmartPool::FindPool(*boss->listSkill[static_cast<size_t>(k)]);
            ASSERT_NE(pool, nullptr);
            // Each shot is kept with its x at the moment of firing, the baseline for the
            // comparison after the step.
            std::vector<std::pair<engine::ObjectRef, float>> shots;
            for (engine::Object* shot : pool->Container()->Children()) {
                // Inactive children of the pool's container are not in play and would not move, so
                // they are left out.
                if (shot->ActiveSelf()) {
                    shots.emplace_back(shot->Handle(), shot->GetTransform().Position().x);
                    // 4 is the x at which the boss was spawned above; the two numbers must change
                    // together.
                    EXPECT_LT(shots.back().second, 4.0f) << "handed out in front of the boss";
                }
            }
            // Without this check a skill that fired nothing would pass, since the loop below would
            // have nothing to compare.
            ASSERT_FALSE(shots.empty());
            world.Step(0.1);
            for (const auto& [shot, x0] : shots) {
                ASSERT_TRUE(shot->ActiveSelf());
                EXPECT_LT(shot->GetTransform().Position().x, x0);
            }
        }
    }
}

// --- The data file ------------------------------------------------------------------

class BossControllerTemplateData : public ::testing::Test {
protected:
    void SetUp() override {
        // In this style the death test's child process runs the binary again and goes through the
        // test from its start, SetUp included, so the preparation here must be repeatable.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("bossfall_boss_templates_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "battle");
        std::ifstream in(std::string(BOSSFALL_DATA_DIR) + "/battle/boss_templates.json");
        file = Json::parse(in);
        // The bosses' skill patterns are read with their templates.
        fs::copy_file(std::string(BOSSFALL_DATA_DIR) + "/battle/boss_volleys.json",
                      dir / "battle" / "boss_volleys.json");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Loads the boss family from `file` as changed by `change`; exits on a fault.
    void Load(const std::function<void(Json&)>& change) {
        // The change is made on a copy, so `file` keeps the shipped contents for the next case.
        Json changed = file;
        change(changed);
        // The stream is a temporary that closes at the end of this statement, which puts the whole
        // text on disk before the loader reads it.
        std::ofstream(dir / "battle" / "boss_templates.json") << changed.dump(2);
        coretest::ScopedDataFolder use(dir.string());
        scenes::TemplateLibrary library;
        scenes::AddBossTemplates(library);
        // This ends the process, so Load may only be called inside EXPECT_EXIT. Code 0 means the
        // last boss was registered and 1 that it was not; a fault is expected to end the process
        // earlier with code 3.
        std::exit(library.Find("boss_7") ? 0 : 1);
    }

    fs::path dir;
    Json file;
};

// The unchanged file takes the same route through the temporary folder as the faulty ones, so a
// failure here points to the setup or the shipped data rather than to a single case.
TEST_F(BossControllerTemplateData, TheShippedFileLoads) {
    EXPECT_EXIT(Load([](Json&) {}), ::testing::ExitedWithCode(0), "");
}

// `message` is used as a regular expression searched for in the child's error output, so special
// characters in a new case need escaping. `what` only labels a failed case.
struct FaultCase {
    const char* what;
    std::function<void(Json&)> change;
    const char* message;
};

TEST_F(BossControllerTemplateData, AFaultStopsTheProgramNamingTheField) {
    const FaultCase cases[] = {
        {"a firing point behind a boss",
         [](Json& j) {
             // For an unturned boss a positive x is behind it: spawned at x = 4, this point would
             // lie at 4.4.
             j["bosses"][0]["pointSkill0"] = {0.4, 0.1};
         },
         "entry 0: field \"pointSkill0\": must lie in front"},
        {"boss 5's point on its left before the turn",
         [](Json& j) {
             // The half turn flips the sign, so -0.9 would end up 0.9 to the right of the boss,
             // behind it.
             j["bosses"][5]["pointSkill1"] = {-0.9, 0};
         },
         "entry 5: field \"pointSkill1\": must lie right of the centre"},
        {"an event after the clip's end", [](Json& j) { j["bosses"][3]["clipSkill1"]["eventTime"] = 5; },
         "field \"eventTime\": must not be after"},
        {"a boss out of place", [](Json& j) { j["bosses"][2]["idBoss"] = 3; }, "entry 2: field \"idBoss\""},
        {"a boss missing", [](Json& j) { j["bosses"].erase(7); }, "field \"bosses\""},
        {"a collider without size",
         [](Json& j) {
             // Only the width is zero here; the height of 1.6 is valid, so one bad side has to be
             // enough for the refusal.
             j["bosses"][1]["collider"]["size"] = {0, 1.6};
         },
         "field \"size\": must be positive"},
    };
    // Each case runs in its own child process, and a failed expectation does not stop the loop, so
    // one run reports all failing cases.
    for (const FaultCase& c : cases) {
        EXPECT_EXIT(Load(c.change), ::testing::ExitedWithCode(3), c.message) << c.what;
    }
}

} // namespace
