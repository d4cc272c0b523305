// The watch-video gold popup as the scenes build it, on the simulated
// network: open and close over the battle's loss panel (and where there is
// none), the video's reward opening the collect panel, exactly one +100 per
// payout, the notice that shows once per second of presses, and a video
// closed before its reward.
#include "ads/mobile_reward_ad.h"
#include "ads/watch_video_receive_gold.h"
#include "core/event_dispatcher.h"
#include "core/prefs_keys.h"
#include "scenes/watch_video_popup.h"
#include "screens/popup_game_over.h"
#include "tests/ads/ad_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using adtest::AdRig;
using engine::ads::AdKind;
using platform::ads::AdEnding;
using platform::ads::AdFill;

// Every OnChangeCoin of the scene.
class CoinListener : public engine::Component {
public:
    BOSSFALL_COMPONENT(CoinListener)
    std::vector<int32_t> changes;
    void Start() override {
        Observer::EventDispatcherExtension::RegisterListener(
            this, Observer::EventID::OnChangeCoin,
            Observer::EventCallback::Typed<int32_t>(this,
                                                    [this](int32_t change) { changes.push_back(change); }));
    }
};

struct Scene {
    WatchVideoReceiveGold* popup = nullptr;
    CoinListener* coins = nullptr;
    engine::ObjectRef lose; // the loss panel, when the scene has a game-over popup
};

class WatchVideoReceiveGoldTest : public ::testing::Test {
protected:
    // The popup, the rewarded controller, a coin listener and, when asked, a
    // game-over popup whose loss panel is showing.
    void Build(bool withGameOver) {
        rig.Load([this, withGameOver](engine::World& world) {
            (void)world.CreateObject("MobileRewardAd")->AddComponent<MobileRewardAd>();
            scene.coins = world.CreateObject("Wallet")->AddComponent<CoinListener>();
            if (withGameOver) {
                auto* gameOver = world.CreateObject("PopupGameOver")->AddComponent<PopupGameOver>();
                engine::Object* lose = world.CreateObject("popupLose").Get();
                gameOver->popupLose = lose->Handle();
                scene.lose = lose->Handle();
            }
            scene.popup = scenes::BuildWatchVideoPopup(world, *scenes::CreateWatchVideoCanvas(world));
        });
        rig.world->Prefs().SetWriteObserver([this](const std::string& key, const engine::PrefValue& value) {
            if (key == PrefsKeys::kXem) {
                xemWrites.push_back(std::get<int32_t>(value));
            }
        });
        rig.Frames(2); // initialised, loaded
    }

    bool Child(size_t i) const { return scene.popup->GetObject().Child(i)->ActiveSelf(); }
    std::vector<bool> Children() const { return {Child(0), Child(1), Child(2)}; }
    bool NoticeUp() const { return scene.popup->txtThongBao->ActiveSelf(); }
    bool LoseUp() const { return scene.lose->ActiveSelf(); }

    AdRig rig;
    Scene scene;
    std::vector<int32_t> xemWrites;
};

TEST_F(WatchVideoReceiveGoldTest, OverTheLossPanelItHidesItWhileOpenAndShowsItWhenClosed) {
    Build(true);
    EXPECT_EQ(Children(), (std::vector<bool>{false, false, false})) << "closed";
    scene.popup->Open();
    EXPECT_FALSE(LoseUp());
    EXPECT_EQ(Children(), (std::vector<bool>{true, true, false}));
    scene.popup->Close();
    EXPECT_TRUE(LoseUp());
    EXPECT_EQ(Children(), (std::vector<bool>{false, false, false}));
}

TEST_F(WatchVideoReceiveGoldTest, WithoutAGameOverPopupItTouchesNoLossPanel) {
    Build(false);
    EXPECT_FALSE(PopupGameOver::instance);
    scene.popup->Open();
    EXPECT_EQ(Children(), (std::vector<bool>{true, true, false}));
    scene.popup->Close();
    EXPECT_EQ(Children(), (std::vector<bool>{false, false, false}));
}

TEST_F(WatchVideoReceiveGoldTest, TheVideosRewardOpensTheCollectPanelWhichPaysOneHundredOnce) {
    Build(true);
    scene.popup->Open();
    scene.popup->btnXemNhanVang();
    EXPECT_EQ(xemWrites, std::vector<int32_t>{2});
    ASSERT_EQ(rig.network.ShowingKind(), AdKind::Rewarded);
    rig.Step();
    EXPECT_EQ(Children(), (std::vector<bool>{true, true, false})) << "offering while the video plays";
    ASSERT_TRUE(rig.network.FinishShownAd(AdEnding::Reward));
    EXPECT_EQ(Children(), (std::vector<bool>{true, true, false})) << "nothing happens off the main thread";
    rig.Step();
    EXPECT_EQ(Children(), (std::vector<bool>{true, false, true})) << "rewarded";
    EXPECT_FALSE(NoticeUp());
    EXPECT_TRUE(scene.coins->changes.empty()) << "paid only on collecting";

    scene.popup->btnNhanVang();
    EXPECT_EQ(scene.coins->changes, std::vector<int32_t>{100});
    EXPECT_TRUE(LoseUp());
    EXPECT_EQ(Children(), (std::vector<bool>{false, false, false}));
}

TEST_F(WatchVideoReceiveGoldTest, WithNoVideoTheNoticeShowsOncePerSecondOfPressesAndXemIsWrittenEachTime) {
    rig.network.SetFill(AdKind::Rewarded, AdFill::NoFill);
    Build(false);
    EXPECT_FALSE(MobileRewardAd::instance->rewardBasedVideoAd);
    scene.popup->Open();
    for (int press = 0; press < 5; ++press) {
        scene.popup->btnXemNhanVang();
        EXPECT_TRUE(NoticeUp());
        EXPECT_TRUE(scene.popup->check);
        rig.Run(0.15);
    }
    EXPECT_EQ(xemWrites, (std::vector<int32_t>{2, 2, 2, 2, 2}));
    rig.Run(0.26); // one second after the first press: the later presses did not keep it up
    EXPECT_FALSE(NoticeUp());
    EXPECT_FALSE(scene.popup->check);
    scene.popup->btnXemNhanVang();
    EXPECT_TRUE(NoticeUp()) << "a press after the notice shows it again";
    EXPECT_FALSE(rig.network.IsShowing());
    EXPECT_EQ(Children(), (std::vector<bool>{true, true, false}));
}

TEST_F(WatchVideoReceiveGoldTest, AVideoClosedBeforeItsRewardLeavesTheOfferAndPaysNothing) {
    Build(true);
    scene.popup->Open();
    scene.popup->btnXemNhanVang();
    rig.network.FinishShownAd(AdEnding::Close);
    rig.Frames(3); // closed; the controller loads the next video
    EXPECT_EQ(Children(), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(scene.coins->changes.empty());
    EXPECT_TRUE(MobileRewardAd::instance->rewardBasedVideoAd) << "the next video is ready";
    scene.popup->btnXemNhanVang();
    EXPECT_TRUE(rig.network.IsShowing()) << "and can be watched";
}

} // namespace
