// The game-over popup inside the real "GamePlay" scene: its wiring, and a
// death, a revival by rewarded video and a second death.
#include "battle/main_character_controller.h"
#include "battle/ui_gameplay_manager.h"
#include "core/game_over_hooks.h"
#include "core/prefs_keys.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "scenes/scenes.h"
#include "screens/coin_manager.h"
#include "screens/popup_game_over.h"
#include "tests/screens/popup_test_support.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using engine::Object;

class PopupGameOverScene : public ::testing::Test {
protected:
    // The level is stored before the scene is loaded, so its components find it from their first
    // frame. Listening falls between the load and the start, because the dispatcher belongs to the
    // loaded scene.
    void SetUp() override {
        w.world.RegisterScene("GamePlay", scenes::BuildGamePlayScene);
        w.AddStandInScenes();
        PrefsKeys::SetIdLevel(w.world.Prefs(), 0);
        w.world.LoadScene("GamePlay");
        w.Step(); // loaded
        w.Listen();
        w.Step(); // started
        popup = PopupGameOver::Instance();
        ASSERT_NE(popup, nullptr);
    }

    // The fighter is the first child of "MainPlayer". It is looked up through its parent because a
    // death deactivates the fighter's own object.
    Object* FighterObject() const { return w.world.Find("MainPlayer")->Child(0); }
    MainCharacterController* Fighter() const {
        return FighterObject()->GetComponent<MainCharacterController>();
    }
    engine::Collider2D* BossCollider() const {
        // The boss used here is the last child of "Boss", so the lookup depends on the order of
        // the children.
        Object* bosses = w.world.Find("Boss");
        return bosses->Child(bosses->ChildCount() - 1)->GetComponent<engine::Collider2D>();
    }
    // Kills the fighter and runs until the revival dialog is open.
    void Die() {
        Observer::EventDispatcherExtension::PostEvent(nullptr, Observer::EventID::OnSkillBoss, 100000);
        // The dialog opens some time after the death. The limit of 1000 frames, 10 seconds of real
        // time, turns a dialog that never opens into a failed assertion and not an endless loop.
        for (int i = 0; i < 1000 && !popup->dialogResu->ActiveSelf(); ++i) {
            w.Step();
        }
        ASSERT_TRUE(popup->dialogResu->ActiveSelf());
    }
    static void Press(Object* object) {
        ASSERT_NE(object, nullptr);
        auto* button = object->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsClickable()) << object->Name();
        button->Click();
    }

    popuptest::PopupWorld w;
    // Belongs to the scene and is not owned here. SetUp takes it after the second step, when the
    // scene has started.
    PopupGameOver* popup = nullptr;
};

TEST_F(PopupGameOverScene, IsWiredToItsPanelsLabelsAndTheWallet) {
    EXPECT_EQ(PopupGameOver::instance.Get(), popup);
    for (const engine::ObjectRef* o : {&popup->popupWin, &popup->popupLose, &popup->shadowPopup,
                                       &popup->popupLoadScene, &popup->dialogResu, &popup->txtThongBao}) {
        ASSERT_TRUE(*o);
        EXPECT_FALSE((*o)->ActiveSelf()) << (*o)->Name() << " starts hidden";
    }
    for (const auto* label : {&popup->txtNameBoss, &popup->txtNameBoss1, &popup->txtCoin, &popup->txtCoin1,
                              &popup->txtTimeLife, &popup->txtTimeLife1}) {
        EXPECT_TRUE(*label);
    }
    // The two coin labels differ only in their panel: txtCoin is on the loss panel and txtCoin1 on
    // the win panel. Swapped references would still pass the checks for null above.
    EXPECT_EQ(popup->txtCoin->GetObject().Parent(), popup->popupLose.Get());
    EXPECT_EQ(popup->txtCoin1->GetObject().Parent(), popup->popupWin.Get());
    // The test clock stands at 09:05:30 on the 7th, and the start time is stored as day, hour,
    // minute and second without leading zeros.
    EXPECT_EQ(PrefsKeys::GetTimeStart(w.world.Prefs()), "7:9:5:30");
    CoinManager* wallet = CoinManager::Instance();
    ASSERT_NE(wallet, nullptr);
    ASSERT_TRUE(wallet->txtCoin);
    EXPECT_EQ(wallet->txtCoin->text, "1000000$");

    // The loss comes 30 seconds after the stored start. The label shows the bonus of 300, and the
    // wallet goes from 1000000 to 1000300 without a frame in between.
    w.clock.Advance(30);
    popup->ShowPopupLose();
    EXPECT_EQ(popup->txtCoin->text, "300$");
    EXPECT_EQ(wallet->txtCoin->text, "1000300$") << "the scene's wallet takes the bonus";
}

TEST_F(PopupGameOverScene, ARevivalBringsTheFighterBackAndTheBossCanBeHitAgain) {
    // Installed before the revival button is pressed, so that the press finds this ad, and kept
    // for the whole test because its destructor clears the hook.
    popuptest::RewardedAdHook hook;
    MainCharacterController* fighter = Fighter();
    Die();
    EXPECT_FALSE(FighterObject()->ActiveSelf());
    EXPECT_FALSE(BossCollider()->Enabled()) << "the boss switched its collider off";

    Press(w.world.Find("btnRevivel"));
    ASSERT_EQ(hook.ad->shows, 1);
    // The reward is delivered on a second thread, as an ad library may do. Joining it first means
    // the reward has been handed over before the frames below run on the test's thread, where its
    // effects are checked.
    std::thread network([&] { hook.ad->onReward({"coins", 1}); });
    network.join();
    w.Run(0.45);

    EXPECT_TRUE(FighterObject()->ActiveSelf());
    EXPECT_FALSE(fighter->isDie);
    EXPECT_EQ(fighter->statHP, fighter->statHPMax);
    EXPECT_EQ(fighter->statMana, fighter->statManaMax);
    auto* hud = w.world.FindComponent<UIGamePlayManager>();
    ASSERT_NE(hud, nullptr);
    EXPECT_FLOAT_EQ(hud->barHpMC->FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(hud->barManaMC->FillAmount(), 1.0f);
    // The boss had switched its collider off at the death. Without this the fighter would be back
    // but could not hit the boss.
    EXPECT_TRUE(BossCollider()->Enabled());
    EXPECT_FALSE(popup->dialogResu->ActiveSelf());
    EXPECT_FALSE(popup->shadowPopup->ActiveSelf());

    Die(); // a second death offers the revival again
    EXPECT_FALSE(FighterObject()->ActiveSelf());
    Press(w.world.Find("btnSkipResu"));
    EXPECT_TRUE(popup->popupLose->ActiveSelf());
    Press(w.world.Find("btnReplay"));
    w.Run(2.0);
    // The list begins with "GamePlay" from the setup, so the last entry is the one that tells
    // where replay leads.
    EXPECT_EQ(w.LoadedScenes().back(), "SelectLevel");
}

// The wallet sits where the end panels' crown and swords stand: it is hidden
// while a panel is open and back while the free-coins popup hides the loss panel.
TEST_F(PopupGameOverScene, TheWalletIsHiddenWhileAnEndPanelIsOpen) {
    std::vector<engine::ObjectRef> pieces;
    for (const char* name : {"walletBackground", "walletIcon", "txtWallet"}) {
        pieces.push_back(w.world.Find(name)->Handle());
    }
    // Counting the pieces makes a partly hidden wallet fail, since just 3 and 0 are accepted.
    // Activity in the hierarchy is used so that a hidden parent counts as well.
    auto walletShown = [&] {
        int shown = 0;
        for (const engine::ObjectRef& piece : pieces) {
            shown += piece->ActiveInHierarchy() ? 1 : 0;
        }
        return shown;
    };
    EXPECT_EQ(walletShown(), 3) << "in the battle";
    popup->ShowPopupLose();
    EXPECT_EQ(walletShown(), 0) << "the loss panel's swords stand there";
    // The hook is called directly to play the part of the free-coins popup, which this test does
    // not open.
    GameOverHooks::setLosePanelActive(false); // the free-coins popup opens
    EXPECT_EQ(walletShown(), 3) << "the free coins land in a wallet one can see";
    GameOverHooks::setLosePanelActive(true);
    w.Step();
    EXPECT_EQ(walletShown(), 0);
}

TEST_F(PopupGameOverScene, TheWalletIsHiddenUnderTheWinPanel) {
    const engine::ObjectRef label = w.world.Find("txtWallet")->Handle();
    popup->ShowPopupWin();
    EXPECT_FALSE(label->ActiveInHierarchy());
    // The label is checked again after a second of frames, so that nothing running later under the
    // win panel may bring the wallet back.
    w.Run(1.0);
    EXPECT_FALSE(label->ActiveInHierarchy());
}

} // namespace
