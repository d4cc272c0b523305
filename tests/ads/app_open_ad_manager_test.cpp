// The app-open manager on the simulated network: the show 3 s after its scene
// starts (an ad that arrives at 2.9 s is shown, one at 3.1 s is not), the
// unit and orientation of its loads, the 4-hour life of a loaded ad, its
// handlers with their exact log lines, and what follows a dismissal, a failed
// presentation and a failed load.
#include "ads/ad_settings.h"
#include "ads/app_open_ad_manager.h"
#include "tests/ads/ad_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using adtest::AdRig;
using engine::ads::AdKind;
using platform::ads::AdEnding;
using platform::ads::AdFill;

AppOpenAdManager* manager = nullptr;

std::function<void(engine::World&)> AppOpenScene(bool isTesst) {
    return [isTesst](engine::World& world) {
        manager = world.CreateObject("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
        manager->isTesst = isTesst;
        manager->AD_UNIT_ID_Android = "android/app-open-of-the-scene";
    };
}

struct ArrivalCase {
    double latency;
    bool shown;
};

TEST(AppOpenAdManager, ShowsThreeSecondsAfterItsStartOnlyAnAdThatHasArrivedByThen) {
    const ArrivalCase cases[] = {{2.9, true}, {3.1, false}, {0, true}};
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.latency);
        AdRig rig;
        rig.network.SetLatency(c.latency);
        rig.Load(AppOpenScene(true));
        const double started = rig.Now(); // the frame of the start step
        while (rig.Now() - started < 3.0 - 1e-6 - adtest::kStep) {
            rig.Step();
            ASSERT_FALSE(rig.network.IsShowing()) << "at " << rig.Now() - started;
        }
        EXPECT_EQ(static_cast<bool>(manager->ad), c.latency < 3);
        rig.Step(); // the frame at which 3 s have passed
        EXPECT_NEAR(rig.Now() - started, 3.0, 1e-6);
        EXPECT_EQ(rig.network.IsShowing(), c.shown);
        rig.Run(5);
        EXPECT_EQ(rig.network.IsShowing(), c.shown) << "no second attempt";
        EXPECT_TRUE(manager->ad) << "an ad that came late waits";
    }
}

TEST(AppOpenAdManager, LoadsFromTheTestUnitOnlyWithTheSwitchInPortraitWithoutKeywords) {
    for (bool isTesst : {true, false}) {
        AdRig rig;
        rig.Load(AppOpenScene(isTesst));
        const std::string unit =
            isTesst ? AdSettings::Get().appOpen.testUnit : "android/app-open-of-the-scene";
        ASSERT_EQ(rig.network.Loads().size(), 1u);
        EXPECT_EQ(rig.network.Loads()[0].unit, unit);
        EXPECT_EQ(manager->AD_UNIT_ID, unit);
        EXPECT_EQ(rig.network.Loads()[0].orientation, engine::ads::ScreenOrientation::Portrait);
        EXPECT_TRUE(rig.network.Loads()[0].request.keywords.empty());
        rig.Step();
        EXPECT_TRUE(rig.log.empty()) << "a load that fills writes nothing";
    }
}

struct AgeCase {
    double seconds; // from the ad's arrival to the attempt
    bool shown;
};

TEST(AppOpenAdManager, AnAdHeldForFourHoursOrMoreIsNeverShown) {
    // Fractional hours: 3 h 59 min 59.95 s is still under four hours.
    const AgeCase cases[] = {{4 * 3600 - 1, true},
                             {4 * 3600 - 0.05, true},
                             {4 * 3600, false},
                             {4 * 3600 + 0.5, false},
                             {30 * 3600, false}};
    for (const AgeCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        AdRig rig;
        rig.network.SetLatency(4); // after the scheduled attempt
        rig.Load(AppOpenScene(true));
        rig.Run(4.1);
        ASSERT_TRUE(manager->ad);
        EXPECT_FALSE(rig.network.IsShowing());
        EXPECT_TRUE(manager->IsAdAvailable());
        rig.clock.AddSeconds(c.seconds);
        EXPECT_EQ(manager->IsAdAvailable(), c.shown);
        manager->ShowAdIfAvailable();
        EXPECT_EQ(rig.network.IsShowing(), c.shown);
    }
}

TEST(AppOpenAdManager, ItsHandlersLogExactlyAndADismissalStartsTheNextLoad) {
    AdRig rig;
    rig.Load(AppOpenScene(true));
    rig.Run(3);
    ASSERT_TRUE(rig.network.IsShowing());
    EXPECT_FALSE(manager->isShowingAd) << "set when the ad is on the screen, not when asked";
    rig.Step();
    EXPECT_TRUE(manager->isShowingAd);
    manager->ShowAdIfAvailable(); // one on the screen: nothing
    rig.network.FinishShownAd(AdEnding::Close);
    rig.Step();
    EXPECT_FALSE(manager->isShowingAd);
    EXPECT_EQ(rig.log, (std::vector<std::string>{
                           "log Displayed app open ad",
                           "log Recorded ad impression",
                           "log Received paid event. (currency: USD, value: 25000",
                           "log Closed app open ad",
                       }));
    EXPECT_EQ(rig.network.Loads().size(), 2u) << "the dismissal asked for the next one";
    rig.Step();
    EXPECT_TRUE(manager->ad) << "it arrived and waits: nothing shows it";
    rig.Run(10);
    EXPECT_FALSE(rig.network.IsShowing());
}

TEST(AppOpenAdManager, AFailedPresentationDropsTheAdAndLoadsAgain) {
    AdRig rig;
    rig.network.SetFill(AdKind::AppOpen, AdFill::FailShow);
    rig.Load(AppOpenScene(true));
    rig.Run(3);
    rig.Step();
    EXPECT_EQ(rig.log,
              std::vector<std::string>{"log Failed to present the ad (reason: The ad could not be shown.)"});
    EXPECT_FALSE(manager->isShowingAd);
    EXPECT_EQ(rig.network.Loads().size(), 2u);
}

TEST(AppOpenAdManager, AFailedLoadIsLoggedAndNeverRetried) {
    AdRig rig;
    rig.network.SetFill(AdKind::AppOpen, AdFill::NoFill);
    rig.Load(AppOpenScene(true));
    rig.Run(120);
    EXPECT_EQ(rig.log, std::vector<std::string>{"log Failed to load the ad. (reason: No fill.)"});
    EXPECT_EQ(rig.network.Loads().size(), 1u);
    EXPECT_FALSE(manager->ad);
}

} // namespace
