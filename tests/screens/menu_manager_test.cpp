// The main menu in its scene: the opening fade, the play and shop transitions
// with their waits and overlays, and isClick letting only one of them run
// while every press still plays its sound.
#include "tests/screens/screen_flow_support.h"

#include "engine/animator.h"
#include "engine/ui.h"
#include "scenes/scenes.h"
#include "screens/menu_manager.h"

#include <gtest/gtest.h>

namespace {

using screenstest::ScreenWorld;

// Every test begins just after the menu has started, with the opening fade still running. The
// times given to RunUntil are points on the scene's clock, not durations.
class MenuManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.world.RegisterScene("Menu", scenes::BuildMenuScene);
        w.AddStandInScenes({"SelectLevel", "Shop"});
        w.Start("Menu");
        menu = w.world.FindComponent<MenuManager>();
        ASSERT_NE(menu, nullptr);
    }

    engine::Object& Shadow() const { return *menu->shadowGame; }
    engine::Animator& ShadowAnimator() const { return *Shadow().GetComponent<engine::Animator>(); }
    // Filters by clip name because the shop's click plays on the same channel.
    size_t PlayClicks() const {
        size_t count = 0;
        for (const platform::PlayedSound& p : w.PlaysOn(1)) {
            count += p.clip == "play_start" ? 1 : 0;
        }
        return count;
    }

    ScreenWorld w;
    MenuManager* menu = nullptr;
};

TEST_F(MenuManagerTest, OpeningFadeHidesTheShadowAfterPointSevenSeconds) {
    EXPECT_TRUE(Shadow().ActiveSelf());
    EXPECT_EQ(ShadowAnimator().LastTrigger(), "hide");
    // While isClick is true a transition is running and presses start nothing. The opening fade
    // counts as one.
    EXPECT_TRUE(menu->isClick);
    EXPECT_FALSE(menu->popupLoadScene->ActiveSelf());
    EXPECT_EQ(w.PlaysOn(0).size(), 1u); // the menu music

    // The two times enclose 0.7 s with a margin of 0.02 s on each side, slightly more than one
    // frame.
    w.RunUntil(0.68);
    EXPECT_TRUE(Shadow().ActiveSelf());
    w.RunUntil(0.72);
    EXPECT_FALSE(Shadow().ActiveSelf());
    EXPECT_FALSE(menu->isClick);
}

TEST_F(MenuManagerTest, PlayDuringTheOpeningOnlyPlaysItsSound) {
    w.RunUntil(0.3);
    menu->ClickBtnPlay();
    EXPECT_EQ(PlayClicks(), 1u);
    EXPECT_FALSE(menu->popupLoadScene->ActiveSelf());
    // A load started by the press at 0.3 would come at about 2.233, so running to 3.0 would reveal
    // it.
    w.RunUntil(3.0);
    EXPECT_TRUE(w.loads.empty());
}

TEST_F(MenuManagerTest, PlayShowsTheLoadingOverlayAndLoadsTheLevelSelectAfter1933Ms) {
    w.RunUntil(1.0);
    menu->ClickBtnPlay();
    EXPECT_EQ(PlayClicks(), 1u);
    EXPECT_TRUE(menu->popupLoadScene->ActiveSelf());
    EXPECT_TRUE(menu->isClick);
    w.RunUntil(2.9);
    EXPECT_TRUE(w.loads.empty());
    w.RunUntil(3.0);
    ASSERT_EQ(w.loads.size(), 1u);
    EXPECT_EQ(w.loads[0].second, "SelectLevel");
    // The press at 1.0 plus the wait of 1.933 s.
    EXPECT_NEAR(w.loads[0].first, 2.933, 0.02);
}

TEST_F(MenuManagerTest, ShopCoversTheScreenAndLoadsTheShopAfterPointSevenSeconds) {
    w.RunUntil(1.0);
    menu->ClickBtnShop();
    ASSERT_EQ(w.PlaysOn(1).size(), 1u);
    EXPECT_EQ(w.PlaysOn(1)[0].clip, "click");
    // The opening fade switched the shadow off at 0.7, so the shop press must have switched it on
    // again.
    EXPECT_TRUE(Shadow().ActiveSelf());
    EXPECT_TRUE(ShadowAnimator().Enabled());
    EXPECT_EQ(ShadowAnimator().LastTrigger(), "show");
    w.RunUntil(1.8);
    ASSERT_EQ(w.loads.size(), 1u);
    EXPECT_EQ(w.loads[0].second, "Shop");
    EXPECT_NEAR(w.loads[0].first, 1.7, 0.02);
}

TEST_F(MenuManagerTest, ShopRightAfterPlayPlaysBothSoundsButOnlyTheLevelSelectLoads) {
    w.RunUntil(1.0);
    menu->ClickBtnPlay();
    // The wait for the level select still has about 0.933 s to go, so both presses below fall
    // inside it.
    w.RunUntil(2.0);
    menu->ClickBtnShop();
    menu->ClickBtnPlay(); // a second press of play starts nothing either
    EXPECT_EQ(PlayClicks(), 2u);
    // Two play_start clips and one click: the sound is requested even when the press is otherwise
    // ignored.
    EXPECT_EQ(w.PlaysOn(1).size(), 3u);
    EXPECT_FALSE(Shadow().ActiveSelf()); // no shop transition began
    // Long enough for a second play transition, which would load at about 3.933, and for a shop
    // transition at 2.7.
    w.RunUntil(4.0);
    ASSERT_EQ(w.loads.size(), 1u);
    EXPECT_EQ(w.loads[0].second, "SelectLevel");
}

TEST_F(MenuManagerTest, TheSceneButtonsCallTheMenuByName) {
    w.RunUntil(1.0);
    auto* play = w.world.Find("btnPlay")->GetComponent<engine::Button>();
    ASSERT_NE(play, nullptr);
    // Goes through the handler wired to the button in the scene, so a wrong method name there
    // fails here although the direct calls above still pass.
    play->Click();
    EXPECT_EQ(PlayClicks(), 1u);
    w.RunUntil(3.0);
    EXPECT_GT(w.LoadedAt("SelectLevel"), 0);

    w.Start("Menu");
    // Starting the scene again builds a new menu, so the old pointer must be replaced before it is
    // used.
    menu = w.world.FindComponent<MenuManager>();
    w.RunUntil(1.0);
    w.world.Find("btnShop")->GetComponent<engine::Button>()->Click();
    w.RunUntil(2.0);
    EXPECT_GT(w.LoadedAt("Shop"), 0);
}

} // namespace
