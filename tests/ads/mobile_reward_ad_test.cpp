// The rewarded-video controller on the simulated network: initialise, load,
// ready, show, close and reload; a failed showing; failed loads retried on
// the 2, 4, 8 ... 60 s schedule; one controller across scene loads; and the
// network's callbacks handled on the main thread.
#include "ads/ad_settings.h"
#include "ads/mobile_reward_ad.h"
#include "tests/ads/ad_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using adtest::AdRig;
using engine::ads::AdKind;
using platform::ads::AdEnding;
using platform::ads::AdFill;

// The tests load this scene into a rig of their own and then move the simulated network on in
// steps: the first step completes the initialisation and sends the request, the second delivers
// the ad or the failure. They reach the controller through its static instance, show its stored ad
// themselves, and judge it by the rig's log and the network's list of load requests.
void BuildRewardScene(engine::World& world) {
    (void)world.CreateObject("MobileRewardAd")->AddComponent<MobileRewardAd>();
}

// The pointer is null when there is no controller, so a test that may meet that case asserts it
// before use.
MobileRewardAd* Controller() {
    return MobileRewardAd::instance.Get();
}

// Read when a test runs, not at start-up (a death test's process may point the data folder elsewhere).
const std::string& Unit() {
    return AdSettings::Get().rewarded.androidUnit;
}

TEST(MobileRewardAd, InitialisesTheNetworkThenLoadsAndKeepsTheAd) {
    AdRig rig;
    rig.Load(BuildRewardScene);
    ASSERT_TRUE(Controller());
    EXPECT_EQ(rig.network.InitializeCount(), 1);
    EXPECT_TRUE(rig.network.Loads().empty()) << "the first load waits for the initialisation";
    EXPECT_FALSE(Controller()->rewardBasedVideoAd);

    rig.Step(); // the initialisation's completion asks for an ad
    ASSERT_EQ(rig.network.Loads().size(), 1u);
    EXPECT_EQ(rig.network.Loads()[0].unit, Unit());
    EXPECT_TRUE(rig.network.Loads()[0].request.keywords.empty());
    EXPECT_FALSE(Controller()->rewardBasedVideoAd) << "loading";

    // The answer to a request comes one step after it. The other tests fold these two steps into
    // Frames(2).
    rig.Step();
    ASSERT_TRUE(Controller()->rewardBasedVideoAd) << "ready";
    EXPECT_TRUE(Controller()->rewardBasedVideoAd->CanShow());
    EXPECT_EQ(rig.log, (std::vector<std::string>{
                           "log Loading the rewarded ad.",
                           "log Rewarded ad loaded with response : simulated rewarded ad 1 from " + Unit(),
                       }));
}

TEST(MobileRewardAd, ClosingAShownVideoLogsItsEventsDestroysItAndLoadsTheNext) {
    AdRig rig;
    rig.Load(BuildRewardScene);
    rig.Frames(2);
    // Holding the ad here keeps it alive after the controller lets go of it. CanShow can then
    // still be asked after the close, and the next ad cannot reuse its address and pass for the
    // same one.
    std::shared_ptr<engine::ads::RewardedAd> shown = Controller()->rewardBasedVideoAd;
    ASSERT_TRUE(shown);
    // Marks where the log stands now, so that the comparison at the end leaves out the lines of
    // the first load.
    const size_t before = rig.log.size();

    shown->Show({});
    rig.Step();
    EXPECT_TRUE(rig.network.ClickShownAd());
    rig.Step();
    EXPECT_EQ(Controller()->rewardBasedVideoAd, shown) << "stays stored while it shows";
    ASSERT_TRUE(rig.network.FinishShownAd(AdEnding::Close));
    rig.Step();
    // One step handles the close, clears the stored ad and sends the next request. The new ad
    // itself needs one more step.
    EXPECT_FALSE(Controller()->rewardBasedVideoAd) << "cleared in the step that handled the close";
    EXPECT_FALSE(shown->CanShow());
    EXPECT_EQ(rig.network.Loads().size(), 2u) << "and the next load is out";
    rig.Step();
    ASSERT_TRUE(Controller()->rewardBasedVideoAd);
    EXPECT_NE(Controller()->rewardBasedVideoAd, shown);
    EXPECT_EQ(rig.Since(before),
              (std::vector<std::string>{
                  "log Rewarded ad full screen content opened.",
                  "log Rewarded ad recorded an impression.",
                  "log Rewarded ad paid 25000 USD.",
                  "log Rewarded ad was clicked.",
                  "log Rewarded ad full screen content closed.",
                  "log Loading the rewarded ad.",
                  "log Rewarded ad loaded with response : simulated rewarded ad 2 from " + Unit(),
              }));
}

TEST(MobileRewardAd, AVideoThatFailsToOpenIsReplacedWithoutALogLineOrAReward) {
    AdRig rig;
    // With this fill the load still succeeds and only the showing fails, so the test can first
    // wait for a stored ad.
    rig.network.SetFill(AdKind::Rewarded, AdFill::FailShow);
    rig.Load(BuildRewardScene);
    rig.Frames(2);
    ASSERT_TRUE(Controller()->rewardBasedVideoAd);
    const size_t before = rig.log.size();
    bool rewarded = false;
    Controller()->rewardBasedVideoAd->Show([&rewarded](const engine::ads::Reward&) { rewarded = true; });
    rig.Frames(2);
    EXPECT_FALSE(rewarded);
    EXPECT_EQ(rig.network.Loads().size(), 2u);
    // Guards the index on the next line: log[before] is the first line written after Show, and it
    // exists only if something was logged. As that line is the reload's, no failure line can have
    // come before it.
    ASSERT_GE(rig.log.size(), before + 1);
    EXPECT_EQ(rig.log[before], "log Loading the rewarded ad.") << "nothing logged for the failure itself";
}

TEST(MobileRewardAd, AFailedLoadIsRetriedAfterTwoFourEightUpToSixtySeconds) {
    AdRig rig;
    rig.network.SetFill(AdKind::Rewarded, AdFill::NoFill);
    rig.Load(BuildRewardScene);
    rig.Frames(2);
    EXPECT_TRUE(rig.Logged("error Rewarded ad failed to load an ad with error : No fill."));
    EXPECT_FALSE(Controller()->rewardBasedVideoAd);

    // The times of the requests that follow the first.
    std::vector<double> requests;
    // Counting starts from the request that has already failed, so the first gap measured is the
    // one between it and its first retry.
    size_t seen = rig.network.Loads().size();
    double last = rig.network.Loads().back().requestedAt;
    while (requests.size() < 7) {
        rig.Step();
        if (rig.network.Loads().size() != seen) {
            seen = rig.network.Loads().size();
            // The gap runs from request to request, so it holds the time the failure took to
            // arrive as well as the wait. The tolerance of one and a half steps below leaves room
            // for that.
            const double at = rig.network.Loads().back().requestedAt;
            requests.push_back(at - last);
            last = at;
        }
    }
    // The wait doubles from 2 to 32; the sixth would be 64 and is held at 60, as is the seventh.
    const double expected[] = {2, 4, 8, 16, 32, 60, 60};
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_NEAR(requests[i], expected[i], 1.5 * adtest::kStep) << "retry " << i + 1;
    }
    // The first request and its seven retries.
    EXPECT_EQ(rig.Count("log Loading the rewarded ad."), 8);

    // A load that fills starts the schedule again.
    rig.network.SetFill(AdKind::Rewarded, AdFill::Fill);
    // The retry still pending is at most 60 s away, which leaves about a second for its ad to
    // arrive.
    rig.Run(61);
    ASSERT_TRUE(Controller()->rewardBasedVideoAd);
    EXPECT_EQ(Controller()->FailedLoads(), 0);
    // Changed only once an ad is stored: that ad can still be shown and closed, and it is the
    // reload after it that fails.
    rig.network.SetFill(AdKind::Rewarded, AdFill::NoFill);
    Controller()->rewardBasedVideoAd->Show({});
    rig.network.FinishShownAd(AdEnding::Close);
    rig.Frames(2); // closed, reload, failure
    const size_t loads = rig.network.Loads().size();
    // The two runs close in on the 2 s mark: nothing after 1.9 s, one request by 2.1 s. Had the
    // count of failures not gone back to 0, the wait would be 60 s and the second check would find
    // no request.
    rig.Run(1.9);
    EXPECT_EQ(rig.network.Loads().size(), loads);
    rig.Run(0.2);
    EXPECT_EQ(rig.network.Loads().size(), loads + 1) << "2 s after this failure, not 60";
}

TEST(MobileRewardAd, TheFirstControllerSurvivesSceneLoadsAndALaterOneRemovesItself) {
    AdRig rig;
    rig.Load(BuildRewardScene, "Menu");
    rig.Frames(2);
    MobileRewardAd* first = Controller();
    ASSERT_TRUE(first && first->rewardBasedVideoAd);
    std::shared_ptr<engine::ads::RewardedAd> ad = first->rewardBasedVideoAd;

    // This scene builds no controller, so the one found afterwards can only be the first, carried
    // over.
    rig.Load([](engine::World& world) { (void)world.CreateObject("Elsewhere"); }, "Shop");
    EXPECT_EQ(Controller(), first);
    EXPECT_EQ(first->rewardBasedVideoAd, ad) << "the loaded ad comes along";

    // Builds a second controller while the first is alive. The three frames give it time to go,
    // and give a request it might have sent time to show up in the counts below.
    rig.Load(BuildRewardScene, "Menu");
    rig.Frames(3);
    EXPECT_EQ(Controller(), first);
    EXPECT_EQ(rig.world->FindComponents<MobileRewardAd>(true).size(), 1u) << "the second one is gone";
    // Both counts run from the start of the rig, so a value of 1 is what the first controller did
    // in the first scene.
    EXPECT_EQ(rig.network.InitializeCount(), 1) << "and it did nothing before it went";
    EXPECT_EQ(rig.network.Loads().size(), 1u);
}

TEST(MobileRewardAd, TheNetworksCallbacksAreHandledOnTheMainThread) {
    AdRig rig;
    // Starts as true so that the final EXPECT_FALSE can pass only if the callback ran and changed
    // it; rewardCalled reports separately that it ran.
    bool rewardOnMainThread = true;
    bool rewardCalled = false;
    rig.Load(BuildRewardScene);
    rig.Frames(2);
    // The raw reward callback runs on the network's thread ...
    Controller()->rewardBasedVideoAd->Show([&](const engine::ads::Reward&) {
        rewardCalled = true;
        rewardOnMainThread = engine::MainThreadQueue::IsMainThread();
    });
    // Ending with the reward closes the video too, hence the closed line expected at the end.
    rig.network.FinishShownAd(AdEnding::Reward);
    rig.Frames(3);
    EXPECT_TRUE(rewardCalled);
    EXPECT_FALSE(rewardOnMainThread);
    // ... while every line the controller wrote was written on the main thread (checked by the rig).
    EXPECT_TRUE(rig.Logged("log Rewarded ad full screen content closed."));
}

} // namespace
