// The fighter in the real battle scene under several fingers: touch 0 steers,
// another finger casts at the same time, and a finger that landed on a button
// never steers, even when it slides into the open field.
#include "battle/main_character_controller.h"
#include "core/prefs_keys.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "scenes/scenes.h"
#include "tests/engine/finger_input.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using engine::Object;
using engine::Vec2;

class FighterHandsTest : public ::testing::Test {
protected:
    FighterHandsTest() {
        world.RegisterScene("GamePlay", scenes::BuildGamePlayScene);
        PrefsKeys::SetIdLevel(world.Prefs(), 0);
        world.LoadScene("GamePlay");
        world.Step(1.0 / 60);
        world.Step(1.0 / 60);
        fighter = world.Find("MainPlayer")->Child(0)->GetComponent<MainCharacterController>();
    }
    // The centre of a widget on the screen.
    Vec2 CentreOf(const std::string& name) const {
        return engine::ScreenRect(*world.Find(name)->GetComponent<engine::RectWidget>()).Center();
    }
    engine::Vec3 FighterAt() const { return fighter->GetObject().GetTransform().Position(); }

    engine::World world;
    enginetest::Fingers fingers;
    MainCharacterController* fighter = nullptr;
};

TEST_F(FighterHandsTest, OneThumbSteersWhileTheOtherCasts) {
    const engine::Vec3 start = FighterAt();
    const int32_t mana = fighter->statMana;
    fingers.Down(0, {500, 400});
    fingers.Frame(world);
    fingers.Down(1, CentreOf("btnSkill0"));
    fingers.Move(0, {600, 300});
    fingers.Frame(world);
    fingers.Up(1);
    fingers.Move(0, {700, 300});
    fingers.Frame(world);
    EXPECT_EQ(fighter->statMana, mana - fighter->manaCostSkill0) << "finger 1 cast skill 0";
    EXPECT_GT(FighterAt().x, start.x) << "touch 0 drew the fighter to the right";
    EXPECT_GT(FighterAt().y, start.y) << "and up";
}

TEST_F(FighterHandsTest, AFingerThatLandedOnAButtonNeverSteers) {
    // Near the left edge of button 2, the one closest to the fighter's two thirds of the screen.
    const engine::Rect button =
        engine::ScreenRect(*world.Find("btnSkill2")->GetComponent<engine::RectWidget>());
    const Vec2 onButton{button.x + 12, button.Center().y};
    const struct {
        const char* name;
        Vec2 slideTo;
    } cases[] = {
        {"moves on the button", {onButton.x + 6, onButton.y}},
        {"slides into the open field", {500, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Vec3 start = FighterAt();
        fingers.Down(0, onButton);
        fingers.Frame(world);
        for (int i = 1; i <= 5; ++i) {
            fingers.Move(0, {c.slideTo.x, c.slideTo.y - static_cast<float>(i)});
            fingers.Frame(world);
        }
        EXPECT_EQ(FighterAt().x, start.x);
        EXPECT_EQ(FighterAt().y, start.y);
        fingers.Up(0);
        fingers.Frame(world);
    }
    // A new touch in the open field steers again.
    const engine::Vec3 start = FighterAt();
    fingers.Down(0, {500, 400});
    fingers.Frame(world);
    fingers.Move(0, {520, 380});
    fingers.Frame(world);
    EXPECT_NE(FighterAt().x, start.x);
}

TEST_F(FighterHandsTest, TheFighterFollowsTouchZeroOnly) {
    const engine::Vec3 start = FighterAt();
    fingers.Down(0, CentreOf("btnSkill1")); // touch 0 rests on a button
    fingers.Down(1, {400, 300});
    fingers.Frame(world);
    fingers.Move(1, {450, 250});
    fingers.Frame(world);
    EXPECT_EQ(FighterAt().x, start.x) << "a second finger in the field does not steer";
    EXPECT_EQ(FighterAt().y, start.y);
}

// --- keys and the controller's stick ---------------------------------------------

class FighterKeysTest : public FighterHandsTest {
protected:
    void Hold(std::initializer_list<engine::Key> keys, int frames, engine::Vec2 stick = {}) {
        engine::InputState& input = world.Input();
        for (engine::Key k : keys) {
            input.keysHeld[static_cast<size_t>(k)] = true;
        }
        input.padStick = stick;
        for (int i = 0; i < frames; ++i) {
            world.Step(1.0 / 60);
        }
        input.keysHeld.fill(false);
        input.padStick = {};
    }
};

TEST_F(FighterKeysTest, ArrowsWasdAndTheStickSteerAtTheMoveSpeed) {
    using engine::Key;
    const float r = 0.70710678f;
    const struct {
        const char* name;
        std::initializer_list<Key> keys;
        Vec2 stick;
        Vec2 direction;
    } cases[] = {
        {"Right", {Key::Right}, {}, {1, 0}},
        {"D", {Key::D}, {}, {1, 0}},
        {"Left", {Key::Left}, {}, {-1, 0}},
        {"A", {Key::A}, {}, {-1, 0}},
        {"Up", {Key::Up}, {}, {0, 1}},
        {"W", {Key::W}, {}, {0, 1}},
        {"Down", {Key::Down}, {}, {0, -1}},
        {"S", {Key::S}, {}, {0, -1}},
        {"Up and Left", {Key::Up, Key::Left}, {}, {-r, r}},
        {"Right and D together", {Key::Right, Key::D}, {}, {1, 0}},
        {"stick half right", {}, {0.5f, 0}, {0.5f, 0}},
        {"stick and key past full", {Key::Up}, {0, 1}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fighter->GetObject().GetTransform().SetPosition({-3, 0, 0});
        Hold(c.keys, 20, c.stick);
        Hold({}, 120); // let it settle on its target point
        const float travel = fighter->moveSpeed * 20 / 60;
        EXPECT_NEAR(FighterAt().x, -3 + c.direction.x * travel, 0.05f);
        EXPECT_NEAR(FighterAt().y, c.direction.y * travel, 0.05f);
    }
}

TEST_F(FighterKeysTest, KeysKeepTheFighterOnItsTwoThirdsAndStopWhenPaused) {
    Hold({engine::Key::Right, engine::Key::Up}, 300);
    Hold({}, 120);
    // The screen's width is 14 world units: two thirds of 1920 pixels is x = 7/3; its top y = 7 * 1080 /
    // 1920.
    EXPECT_NEAR(FighterAt().x, 7.0f / 3, 0.01f);
    EXPECT_NEAR(FighterAt().y, 3.9375f, 0.01f);
    world.SetTimeScale(0);
    Hold({engine::Key::Left}, 60);
    EXPECT_NEAR(FighterAt().x, 7.0f / 3, 0.01f) << "a paused battle does not move";
}

TEST_F(FighterKeysTest, AMovingFingerTakesOverFromTheKeys) {
    Hold({engine::Key::Down}, 20);
    fingers.Down(0, {480, 270});
    fingers.Frame(world);
    for (int i = 0; i < 120; ++i) {
        fingers.Move(0, {480, 270.0f + static_cast<float>(i % 2)});
        fingers.Frame(world);
    }
    // One world unit below the finger at (-3.5, 1.97): the keys' old target is forgotten.
    EXPECT_NEAR(FighterAt().x, -3.5f, 0.05f);
    EXPECT_NEAR(FighterAt().y, 0.97f, 0.05f);
}

} // namespace
