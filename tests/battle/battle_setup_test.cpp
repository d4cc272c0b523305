/*
 * Tests what two battle components do as they start: the play manager puts a time scale of 0 back
 * to 1, and the background controller gives both background objects the same randomly drawn
 * sprite. Each test fills a World, steps it so that the components start, then reads the result.
 * The background test depends on the global random generator, so it seeds it before each arena.
 */
#include "battle/background_controller.h"
#include "battle/game_play_manager.h"
#include "engine/assets.h"
#include "engine/random.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using engine::Object;

TEST(GamePlayManagerTest, ABattleEnteredWhilePausedRunsAtNormalSpeed) {
    engine::World world;
    world.RegisterScene("Battle", [](engine::World& w) {
        w.CreateObject("GamePlayManager")->AddComponent<GamePlayManager>();
    });
    world.SetTimeScale(0);
    world.LoadScene("Battle");
    world.Step(1.0 / 60); // the load happens at the end of this frame
    world.Step(1.0 / 60); // the manager starts
    EXPECT_EQ(world.Time().TimeScale(), 1.0f);
}

class BackgroundControllerTest : public ::testing::Test {
protected:
    BackgroundControllerTest() {
        for (int i = 0; i < 5; ++i) {
            std::string name = "test_bg_" + std::to_string(i);
            sprites.push_back(engine::Sprites::Register({name, name + ".svg", 1920, 1080}));
        }
    }
    // A fresh arena: two background objects and the controller, started.
    void Start(engine::World& world, Object*& left, Object*& right) {
        left = world.CreateObject("BgLeft").Get();
        right = world.CreateObject("BgRight").Get();
        left->AddComponent<engine::SpriteRenderer>();
        right->AddComponent<engine::SpriteRenderer>();
        auto* controller = world.CreateObject("Background")->AddComponent<BackgroundController>();
        // The fields are set after AddComponent but before the Step, because the controller draws
        // its sprite when it starts in that Step.
        controller->listSpriteBG = sprites;
        controller->bg = {left->Handle(), right->Handle()};
        world.Step(1.0 / 60);
    }
    static const engine::Sprite* Shown(Object* o) {
        return o->GetComponent<engine::SpriteRenderer>()->sprite;
    }

    std::vector<const engine::Sprite*> sprites;
};

TEST_F(BackgroundControllerTest, BothObjectsShowTheOneBackgroundDrawnFromTheFirstFive) {
    std::set<const engine::Sprite*> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        int expected = engine::Random::Range(0, 5);
        // Seeding again rewinds the generator after the expected value was drawn, so the
        // controller's first draw repeats it.
        engine::Random::Seed(seed);
        engine::World world;
        Object* left = nullptr;
        Object* right = nullptr;
        Start(world, left, right);
        ASSERT_NE(Shown(left), nullptr) << "seed " << seed;
        EXPECT_EQ(Shown(left), Shown(right)) << "seed " << seed;
        EXPECT_EQ(Shown(left), sprites[static_cast<size_t>(expected)]) << "one draw of a whole number 0 to 4";
        seen.insert(Shown(left));
    }
    // All five sprites turn up over the 40 seeds, which a fixed choice or a narrower range would
    // not pass.
    EXPECT_EQ(seen.size(), 5u);
}

} // namespace
