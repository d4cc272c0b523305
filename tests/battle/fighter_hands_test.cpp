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

} // namespace
