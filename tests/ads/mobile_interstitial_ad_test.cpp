// The interstitial controller on the simulated network: the unit chosen by the
// test switch and the keyword of every request; load, ready, show, close and
// reload with the close callback last; a show asked for too early; a failed
// showing; failed loads retried; the last controller to wake is the one used;
// and callbacks for a controller whose scene is gone.
#include "ads/ad_settings.h"
#include "ads/mobile_interstitial_ad.h"
#include "tests/ads/ad_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using adtest::AdRig;
using engine::ads::AdKind;
using platform::ads::AdEnding;
using platform::ads::AdFill;

const AdSettings& Settings() {
    return AdSettings::Get();
}

// Returns a builder for AdRig::Load. It captures by value because it runs later, when the scene is
// loaded. `isTest` is set right after AddComponent, ahead of the start steps that Load runs in its
// second frame.
std::function<void(engine::World&)> InterstitialScene(bool isTest,
                                                      const std::string& name = "MobileInterstitialAd") {
    return [isTest, name](engine::World& world) {
        world.CreateObject(name)->AddComponent<MobileInterstitialAd>()->isTest = isTest;
    };
}

// Looks the instance up at each call. It is null once the controller's scene is gone, so a pointer
// from here must not be kept across a scene load.
MobileInterstitialAd* Controller() {
    return MobileInterstitialAd::instance.Get();
}

struct UnitCase {
    bool isTest;
    std::string unit;
};

TEST(MobileInterstitialAd, TheTestSwitchChoosesTheUnitAndEveryRequestCarriesTheKeyword) {
    const UnitCase cases[] = {{true, Settings().interstitial.testUnit},
                              {false, Settings().interstitial.androidUnit}};
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.unit);
        // A new rig for each case: the network's list of loads starts empty, and the previous
        // case's world is gone.
        AdRig rig;
        rig.Load(InterstitialScene(c.isTest));
        // The answer to the load arrives in this frame; before it there is nothing to show.
        rig.Step();
        ASSERT_TRUE(Controller()->CheckCanShow());
        Controller()->ShowAd("", {});
        rig.network.FinishShownAd(AdEnding::Close);
        rig.Frames(2); // closed: the next load
        const std::vector<platform::ads::SimulatedLoad> loads = rig.network.Loads();
        // One load from the start and one after the closing, so the loop below covers the reload
        // as well as the first request.
        ASSERT_EQ(loads.size(), 2u);
        for (const platform::ads::SimulatedLoad& load : loads) {
            EXPECT_EQ(load.kind, AdKind::Interstitial);
            EXPECT_EQ(load.unit, c.unit);
            EXPECT_EQ(load.request.keywords, std::vector<std::string>{Settings().interstitial.keyword});
        }
        EXPECT_EQ(rig.network.InitializeCount(), 0) << "it does not initialise the network itself";
    }
}

TEST(MobileInterstitialAd, ShowingThenClosingLogsEveryEventReloadsAndOnlyThenCallsBack) {
    AdRig rig;
    rig.Load(InterstitialScene(true));
    rig.Step();
    EXPECT_EQ(rig.log, (std::vector<std::string>{
                           "log Loading the interstitial ad.",
                           "log Interstitial ad loaded with response : simulated interstitial ad 1 from " +
                               Settings().interstitial.testUnit,
                       }));
    // Holding a share keeps the ad object alive after the controller has dropped it, so its state
    // can still be asked for below.
    std::shared_ptr<engine::ads::InterstitialAd> shown = Controller()->interstitialAd;
    const size_t before = rig.log.size();
    // Starts as true so that the check below also fails if the callback never runs.
    bool readyAtCallback = true;
    int callbacks = 0;
    Controller()->ShowAd("", [&] {
        ++callbacks;
        readyAtCallback = Controller()->CheckCanShow();
        // The callback writes its own line into the rig's log, which fixes its place among the
        // controller's lines: after the reload has begun.
        rig.log.push_back("callback");
    });
    EXPECT_EQ(callbacks, 0);
    // The ad opens in this frame; only then can it be clicked and closed.
    rig.Step();
    rig.network.ClickShownAd();
    rig.network.FinishShownAd(AdEnding::Close);
    rig.Step();
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(readyAtCallback) << "a callback that asks for another ad at once finds none";
    EXPECT_FALSE(shown->CanShow()) << "the shown ad was destroyed";
    EXPECT_EQ(rig.Since(before), (std::vector<std::string>{
                                     "log Showing interstitial ad.",
                                     "log Interstitial ad full screen content opened.",
                                     "log Interstitial ad recorded an impression.",
                                     "log Interstitial ad paid 25000 USD.",
                                     "log Interstitial ad was clicked.",
                                     "log Interstitial ad full screen content closed.",
                                     "log Loading the interstitial ad.",
                                     "callback",
                                 }));
    rig.Step();
    EXPECT_TRUE(Controller()->CheckCanShow()) << "ready again";
}

TEST(MobileInterstitialAd, AShowWhileLoadingRunsTheCallbackAtOnceAndLogsNotReady) {
    AdRig rig;
    // Load runs two frames, about 0.03 s, so with a latency of 1 s the ad is still on its way when
    // it is asked for.
    rig.network.SetLatency(1);
    rig.Load(InterstitialScene(true));
    const size_t before = rig.log.size();
    bool called = false;
    Controller()->ShowAd("", [&] {
        called = true;
        rig.log.push_back("callback");
    });
    EXPECT_TRUE(called);
    Controller()->ShowAd("", {}); // no callback: only the line
    // The callback comes before the error line, and within ShowAd itself: no frame is run in
    // between.
    EXPECT_EQ(rig.Since(before),
              (std::vector<std::string>{"callback", "error Interstitial ad is not ready yet.",
                                        "error Interstitial ad is not ready yet."}));
    EXPECT_FALSE(rig.network.IsShowing());
}

// With FailShow the load succeeds and only the showing fails. The callback must still run, or a
// caller that continues from it would wait forever.
TEST(MobileInterstitialAd, AFailedShowingIsLoggedReloadsAndCallsBack) {
    AdRig rig;
    rig.network.SetFill(AdKind::Interstitial, AdFill::FailShow);
    rig.Load(InterstitialScene(true));
    rig.Step();
    const size_t before = rig.log.size();
    Controller()->ShowAd("", [&] { rig.log.push_back("callback"); });
    rig.Step();
    EXPECT_EQ(rig.Since(before), (std::vector<std::string>{
                                     "log Showing interstitial ad.",
                                     "error Interstitial ad failed to open full screen content with error : "
                                     "The ad could not be shown.",
                                     "log Loading the interstitial ad.",
                                     "callback",
                                 }));
}

TEST(MobileInterstitialAd, AFailedLoadIsLoggedInLowerCaseAndRetriedTwoSecondsLater) {
    AdRig rig;
    rig.network.SetFill(AdKind::Interstitial, AdFill::NoFill);
    rig.Load(InterstitialScene(true));
    rig.Step();
    EXPECT_EQ(rig.log,
              (std::vector<std::string>{"log Loading the interstitial ad.",
                                        "error interstitial ad failed to load an ad with error : No fill."}));
    // 1.95 s is 117 frames, just short of the 2 s wait; the 0.1 s below adds 6 more and ends at
    // 2.05 s, so the retry must fall between the two.
    rig.Run(1.95);
    EXPECT_EQ(rig.network.Loads().size(), 1u);
    // Changed before the retry goes out, so that the second load is filled.
    rig.network.SetFill(AdKind::Interstitial, AdFill::Fill);
    rig.Run(0.1);
    ASSERT_EQ(rig.network.Loads().size(), 2u);
    rig.Step();
    EXPECT_TRUE(Controller()->CheckCanShow());
    // A successful load sets the count of failures back to zero.
    EXPECT_EQ(Controller()->FailedLoads(), 0);
}

// The two controllers wake in the order they are created. They differ in `isTest`, so the unit as
// well as the name tells which one is in use.
TEST(MobileInterstitialAd, TheControllerThatWokeLastIsTheOneUsed) {
    AdRig rig;
    rig.Load([](engine::World& world) {
        InterstitialScene(true, "First")(world);
        InterstitialScene(false, "Second")(world);
    });
    ASSERT_TRUE(Controller());
    EXPECT_EQ(Controller()->GetObject().Name(), "Second");
    EXPECT_EQ(Controller()->Ad_Unit, Settings().interstitial.androidUnit);
}

// The network belongs to the rig and outlives the scene, so an ad can still be on the screen, and
// report its closing, after its controller has been destroyed.
TEST(MobileInterstitialAd, EventsForAControllerWhoseSceneIsGoneAreDropped) {
    AdRig rig;
    rig.Load(InterstitialScene(true), "GamePlay");
    rig.Step();
    bool called = false;
    Controller()->ShowAd("", [&called] { called = true; });
    rig.Load([](engine::World& world) { (void)world.CreateObject("SelectLevel"); }, "SelectLevel");
    EXPECT_FALSE(Controller());
    const size_t before = rig.log.size();
    // True means an ad was still showing: the change of scene did not take it down.
    ASSERT_TRUE(rig.network.FinishShownAd(AdEnding::Close)); // the player closes it in the next scene
    rig.Frames(3);
    EXPECT_FALSE(called);
    // An empty list rules out the closing line and also a reload, which would log its own line.
    EXPECT_EQ(rig.Since(before), std::vector<std::string>{});
}

} // namespace
