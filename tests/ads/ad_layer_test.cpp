// The simulated ad network behind the advertising layer: when callbacks run
// and on which thread, what each fill setting does to loads and showings, one
// ad on the screen at a time, destroyed ads, what the loads carried, and the
// scripted platform and the simulated services that install the network and
// advance its clock.
#include "engine/ads.h"
#include "engine/main_thread.h"
#include "engine/world.h"
#include "platform/host/scripted_platform.h"
#include "platform/sim/simulated_ad_network.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace engine::ads;
using namespace platform::ads;

// What an ad's handlers heard, with the thread of each call.
struct Heard {
    // Handlers call Add() from the network's thread while the test reads on its own, so the list
    // and the flag are changed only under this lock.
    std::mutex mutex;
    std::vector<std::string> events;
    // Sticky: one call on the main thread sets it for good, and Take() leaves it alone, so it
    // speaks for the whole life of the object and not just for the events since the last Take().
    bool anyOnMainThread = false;

    void Add(const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
        anyOnMainThread = anyOnMainThread || engine::MainThreadQueue::IsMainThread();
    }
    // Swaps the list out, so each call returns only what was heard since the one before. Tests
    // also call it and drop the result to clear the events they don't care about.
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
};

// Writes each event as one word or short phrase, so a test can compare whole lists: a value of
// 25000 in USD becomes "paid 25000 USD". The lambdas hold a reference to `heard`, which must
// therefore outlive the delivery of the ad's last event. Calling it again on the same ad replaces
// the handlers.
void Listen(FullScreenAd& ad, Heard& heard) {
    ad.OnAdPaid = [&heard](const AdValue& v) {
        heard.Add("paid " + std::to_string(v.value) + " " + v.currencyCode);
    };
    ad.OnAdImpressionRecorded = [&heard] { heard.Add("impression"); };
    ad.OnAdClicked = [&heard] { heard.Add("clicked"); };
    ad.OnAdFullScreenContentOpened = [&heard] { heard.Add("opened"); };
    ad.OnAdFullScreenContentClosed = [&heard] { heard.Add("closed"); };
    ad.OnAdFullScreenContentFailed = [&heard](const AdError& e) { heard.Add("failed " + e.message); };
}

class AdLayerTest : public ::testing::Test {
protected:
    // IsMainThread() answers relative to the adopted thread. Without this step the checks that
    // callbacks stay off the main thread would have no defined thread to compare with.
    AdLayerTest() { engine::MainThreadQueue::AdoptCurrentThreadAsMain(); }

    // Loads a rewarded ad and advances until it has arrived.
    std::shared_ptr<RewardedAd> LoadRewarded(const std::string& unit = "unit/rewarded") {
        std::shared_ptr<RewardedAd> loaded;
        network.LoadRewarded(unit, {}, [&loaded](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) {
            loaded = std::move(ad);
        });
        // Moves the clock by exactly the latency, which makes the load due. The callback has
        // finished when AdvanceClock() returns, so `loaded` is filled before it is returned and
        // before the local it refers to goes away. A load without fill returns null.
        network.AdvanceClock(network.Latency());
        return loaded;
    }
    std::shared_ptr<InterstitialAd> LoadInterstitial() {
        std::shared_ptr<InterstitialAd> loaded;
        network.LoadInterstitial("unit/interstitial", {{"game"}},
                                 [&loaded](std::shared_ptr<InterstitialAd> ad, std::optional<AdError>) {
                                     loaded = std::move(ad);
                                 });
        network.AdvanceClock(network.Latency());
        return loaded;
    }

    // Built without a threading argument, so callbacks arrive on a thread other than the caller's.
    // The AdLayerMainThread test below picks the other mode explicitly.
    SimulatedAdNetwork network;
};

TEST_F(AdLayerTest, ALoadCompletesOnTheNetworkThreadWhenItsLatencyHasPassed) {
    // Two steps of 0.25 make up the latency of 0.5: after the first the load is still waiting,
    // after the second it is exactly due. These values are exact in binary, so the sum meets the
    // moment without rounding.
    ASSERT_TRUE(network.SetLatency(0.5));
    std::thread::id calledOn;
    int calls = 0;
    std::shared_ptr<RewardedAd> loaded;
    network.LoadRewarded(
        "unit/rewarded", {}, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
            calledOn = std::this_thread::get_id();
            ++calls;
            loaded = ad;
            EXPECT_FALSE(error.has_value());
            // Shows the way from the network's thread back to the main one: the callback only
            // posts, and the posted check waits in the queue until Drain() is called at the end of
            // the test.
            engine::MainThreadQueue::Post([] { EXPECT_TRUE(engine::MainThreadQueue::IsMainThread()); });
        });
    EXPECT_EQ(calls, 0) << "never inside the call that asked";
    network.AdvanceClock(0.25);
    EXPECT_EQ(calls, 0);
    network.AdvanceClock(0.25);
    ASSERT_EQ(calls, 1) << "done by the time AdvanceClock returns";
    EXPECT_NE(calledOn, std::this_thread::get_id());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->CanShow());
    EXPECT_EQ(loaded->Kind(), AdKind::Rewarded);
    EXPECT_EQ(loaded->GetResponseInfo().text, "simulated rewarded ad 1 from unit/rewarded");
    engine::MainThreadQueue::Drain(); // the posted check runs here, on this thread
    EXPECT_EQ(network.PendingCallbacks(), 0u);
}

TEST_F(AdLayerTest, InitialisationCompletesAtTheNextAdvanceOffTheMainThread) {
    // Starts as true so that only a callback that really ran off the main thread can make the last
    // check pass.
    bool mainThread = true;
    int calls = 0;
    network.Initialize([&](const InitializationStatus& status) {
        mainThread = engine::MainThreadQueue::IsMainThread();
        EXPECT_TRUE(status.ready);
        ++calls;
    });
    EXPECT_EQ(calls, 0);
    // A step of zero seconds is enough: it moves no time but delivers what is already due.
    network.AdvanceClock(0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(mainThread);
    EXPECT_EQ(network.InitializeCount(), 1);
}

// One row of the table below. `onShow` stays empty for a load that brings no ad, because the loop
// never gets as far as showing one.
struct FillCase {
    AdFill fill;
    bool loads;                      // the completion carries an ad
    std::vector<std::string> onShow; // what the handlers hear after Show()
};

TEST_F(AdLayerTest, TheFillOfAKindDecidesItsNextLoadsAndShowings) {
    const FillCase cases[] = {
        {AdFill::Fill, true, {"opened", "impression", "paid 25000 USD"}},
        {AdFill::FailShow, true, {"failed The ad could not be shown."}},
        {AdFill::NoFill, false, {}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fill));
        // The setting goes in before the load, since it decides both the answer to the load and
        // the fate of the ad that the load brings: FailShow passes the load and only spoils the
        // showing.
        network.SetFill(AdKind::Interstitial, c.fill);
        std::optional<AdError> error;
        std::shared_ptr<InterstitialAd> loaded;
        network.LoadInterstitial("unit/interstitial", {},
                                 [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
                                     loaded = std::move(ad);
                                     error = std::move(e);
                                 });
        network.AdvanceClock(0);
        EXPECT_EQ(static_cast<bool>(loaded), c.loads);
        // A completion carries either an ad or an error, never both and never neither, in all
        // three cases.
        EXPECT_EQ(error.has_value(), !c.loads);
        if (!c.loads) {
            EXPECT_EQ(error->code, SimulatedAdNetwork::kNoFillCode);
            EXPECT_EQ(error->message, "No fill.");
            // There is no ad to show here, and the lines below dereference `loaded`.
            continue;
        }
        EXPECT_TRUE(loaded->CanShow()) << "a doomed ad looks fine until it is shown";
        Heard heard;
        Listen(*loaded, heard);
        // Show() only schedules the events. The list is still empty right after it, and the step
        // of zero seconds that follows delivers them.
        loaded->Show();
        EXPECT_TRUE(heard.Take().empty()) << "events come from the network thread, later";
        network.AdvanceClock(0);
        EXPECT_EQ(heard.Take(), c.onShow);
        EXPECT_FALSE(heard.anyOnMainThread);
        EXPECT_FALSE(loaded->CanShow()) << "an ad shows once";
        network.FinishShownAd(AdEnding::Close);
        // The handlers refer to `heard`, which ends with this pass of the loop, so the closing
        // event has to be delivered now. It also leaves an empty screen for the next case.
        network.AdvanceClock(0);
    }
    // The other kinds were not touched.
    EXPECT_EQ(network.Fill(AdKind::Rewarded), AdFill::Fill);
    EXPECT_EQ(network.Fill(AdKind::AppOpen), AdFill::Fill);
}

TEST_F(AdLayerTest, ARewardedAdPaysItsRewardBeforeItClosesOnlyWhenWatchedToTheEnd) {
    // Both endings run on the same network one after the other, so the second pass also shows that
    // a finished ad leaves the screen free for another.
    for (AdEnding ending : {AdEnding::Reward, AdEnding::Close}) {
        std::shared_ptr<RewardedAd> ad = LoadRewarded();
        ASSERT_TRUE(ad);
        Heard heard;
        Listen(*ad, heard);
        // The reward goes into the same list as the other events, which makes its place relative
        // to "closed" visible.
        ad->Show([&heard](const Reward& reward) { heard.Add("reward " + reward.type); });
        network.AdvanceClock(0);
        // Drops the events of the opening, so the lists compared below hold only the click and the
        // ending.
        heard.Take();
        ASSERT_EQ(network.ShowingKind(), AdKind::Rewarded);
        // A click doesn't take the ad down: finishing it on the next line must still succeed.
        EXPECT_TRUE(network.ClickShownAd());
        ASSERT_TRUE(network.FinishShownAd(ending));
        // The screen is free as soon as the ad is finished, while "closed" reaches the handlers
        // only with the next advance.
        EXPECT_FALSE(network.IsShowing());
        network.AdvanceClock(0);
        if (ending == AdEnding::Reward) {
            EXPECT_EQ(heard.Take(), (std::vector<std::string>{"clicked", "reward reward", "closed"}));
        } else {
            EXPECT_EQ(heard.Take(), (std::vector<std::string>{"clicked", "closed"}));
        }
        EXPECT_FALSE(network.FinishShownAd(ending)) << "nothing is on the screen any more";
    }
}

TEST_F(AdLayerTest, OneAdIsOnTheScreenAtATimeAndAnAdShowsOnce) {
    std::shared_ptr<InterstitialAd> first = LoadInterstitial();
    std::shared_ptr<InterstitialAd> second = LoadInterstitial();
    ASSERT_TRUE(first && second);
    Heard heardFirst, heardSecond;
    Listen(*first, heardFirst);
    Listen(*second, heardSecond);
    first->Show();
    // The second ad neither waits nor replaces the first. It fails with an event of its own, and
    // the first stays on the screen.
    second->Show();
    network.AdvanceClock(0);
    EXPECT_EQ(heardSecond.Take(), std::vector<std::string>{"failed Another ad is already showing."});
    EXPECT_EQ(network.ShowingKind(), AdKind::Interstitial);
    ASSERT_TRUE(network.FinishShownAd(AdEnding::Reward)); // not rewarded: it only closes
    // Asked again before "closed" has been delivered, so the refusal queues behind it. The first
    // ad's list isn't taken in between and collects both advances: opened, impression and paid
    // from the first, then closed and the failure from the second.
    first->Show();
    network.AdvanceClock(0);
    EXPECT_EQ(heardFirst.Take(), (std::vector<std::string>{"opened", "impression", "paid 25000 USD", "closed",
                                                           "failed The ad has already been shown."}));
}

TEST_F(AdLayerTest, ADestroyedAdLeavesTheScreenAndIsSilent) {
    std::shared_ptr<RewardedAd> ad = LoadRewarded();
    Heard heard;
    Listen(*ad, heard);
    bool rewarded = false;
    ad->Show([&rewarded](const Reward&) { rewarded = true; });
    // Nothing has been delivered yet, so the events of the opening are still queued. Destroying
    // the ad must silence those as well as clear the screen, and it does the latter without an
    // advance.
    ad->Destroy();
    EXPECT_FALSE(network.IsShowing());
    EXPECT_FALSE(network.FinishShownAd(AdEnding::Reward));
    network.AdvanceClock(0);
    EXPECT_TRUE(heard.Take().empty()) << "not even the events of its opening";
    // With no ad left on the screen FinishShownAd() refuses, so no reward is ever earned.
    EXPECT_FALSE(rewarded);
    EXPECT_FALSE(ad->CanShow());
}

TEST_F(AdLayerTest, TheHandlersInForceAtShowAreTheOnesThatHear) {
    std::shared_ptr<InterstitialAd> ad = LoadInterstitial();
    Heard before, after;
    Listen(*ad, before);
    ad->Show();
    // Replaces the handlers between Show() and the delivery of its events. The showing keeps the
    // set it found when Show() was called, so `after` hears nothing, not even the closing.
    Listen(*ad, after); // too late for this showing
    network.FinishShownAd(AdEnding::Close);
    network.AdvanceClock(0);
    EXPECT_EQ(before.Take().back(), "closed");
    EXPECT_TRUE(after.Take().empty());
}

TEST_F(AdLayerTest, LoadsAreRecordedAndCompleteInTheOrderOfTheirMoments) {
    std::vector<std::string> order;
    // The latency is fixed for each load when it is asked for. The first is due at 2 s and the two
    // after the change at 0.5 s, although all are asked at the same clock time.
    network.SetLatency(2);
    network.LoadRewarded("slow", {}, [&order](std::shared_ptr<RewardedAd>, std::optional<AdError>) {
        order.push_back("slow");
    });
    network.SetLatency(0.5);
    network.LoadAppOpen(
        "fast", ScreenOrientation::Portrait, {{"a", "b"}},
        [&order](std::shared_ptr<AppOpenAd>, std::optional<AdError>) { order.push_back("fast"); });
    network.LoadInterstitial(
        "also-fast", {},
        [&order](std::shared_ptr<InterstitialAd>, std::optional<AdError>) { order.push_back("also-fast"); });
    // One advance passes both moments. Delivery goes by due time first and by order of asking
    // among equals: fast, also-fast, slow.
    network.AdvanceClock(3);
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "also-fast", "slow"}));
    const std::vector<SimulatedLoad> loads = network.Loads();
    ASSERT_EQ(loads.size(), 3u);
    // The record is in the order of asking and not of completion, so the app-open ad is at index 1
    // even though it was answered first.
    EXPECT_EQ(loads[1].kind, AdKind::AppOpen);
    EXPECT_EQ(loads[1].unit, "fast");
    EXPECT_EQ(loads[1].orientation, ScreenOrientation::Portrait);
    EXPECT_EQ(loads[1].request.keywords, (std::vector<std::string>{"a", "b"}));
    // A negative latency is refused and the value set before stays in force.
    EXPECT_FALSE(network.SetLatency(-1));
    EXPECT_EQ(network.Latency(), 0.5);
}

// A long session asks for thousands of ads; the network keeps only the latest requests.
TEST_F(AdLayerTest, AnsweredRequestsAreForgottenSoMemoryStaysBounded) {
    for (int i = 0; i < 1000; ++i) {
        network.LoadInterstitial("unit-" + std::to_string(i), {},
                                 [](std::shared_ptr<InterstitialAd>, std::optional<AdError>) {});
        network.AdvanceClock(0.1);
    }
    // The count covers all requests ever made, while Loads() returns just the latest kKeptLoads of
    // them.
    EXPECT_EQ(network.LoadCount(), 1000u);
    const std::vector<SimulatedLoad> loads = network.Loads();
    ASSERT_EQ(loads.size(), SimulatedAdNetwork::kKeptLoads);
    // Units are numbered 0 to 999, so with N kept the oldest has number 1000 - N and the newest
    // 999.
    EXPECT_EQ(loads.front().unit, "unit-" + std::to_string(1000 - SimulatedAdNetwork::kKeptLoads));
    EXPECT_EQ(loads.back().unit, "unit-999");
}

TEST_F(AdLayerTest, TheObserverHearsLoadsShowsRewardsAndClosesAsTheyHappen) {
    std::vector<std::string> seen;
    SimulatedAdObserver observer;
    observer.loadRequested = [&seen](AdKind kind, const std::string& unit) {
        seen.push_back(std::string("load ") + AdKindName(kind) + " " + unit);
    };
    observer.shown = [&seen](AdKind kind) { seen.push_back(std::string("show ") + AdKindName(kind)); };
    observer.rewarded = [&seen](AdKind kind) { seen.push_back(std::string("reward ") + AdKindName(kind)); };
    observer.closed = [&seen](AdKind kind) { seen.push_back(std::string("close ") + AdKindName(kind)); };
    network.SetObserver(observer);
    std::shared_ptr<RewardedAd> ad = LoadRewarded("u");
    ad->Show({});
    // The clock isn't advanced after Show() or after this call, yet the list is complete: the
    // observer is told at once, unlike the ad's own handlers, which wait for an advance.
    network.FinishShownAd(AdEnding::Reward);
    EXPECT_EQ(seen, (std::vector<std::string>{"load rewarded u", "show rewarded", "reward rewarded",
                                              "close rewarded"}));
}

TEST_F(AdLayerTest, AnAdThatOutlivesItsNetworkCannotBeShown) {
    std::shared_ptr<RewardedAd> ad;
    {
        // Lives only in this block, so the ad held by the test remains after its network has been
        // destroyed. From then on CanShow() is false, and Show() and Destroy() must still be
        // callable.
        SimulatedAdNetwork gone;
        gone.LoadRewarded("u", {},
                          [&ad](std::shared_ptr<RewardedAd> loaded, std::optional<AdError>) { ad = loaded; });
        gone.AdvanceClock(0);
    }
    ASSERT_TRUE(ad);
    EXPECT_FALSE(ad->CanShow());
    ad->Show({}); // does nothing
    ad->Destroy();
}

// Without threads (the web build) the same schedule runs inside AdvanceClock() on
// the caller's thread: never inside the call that asked, in the order of the
// moments, and a callback that advances the clock again changes nothing.
TEST(AdLayerMainThread, DueCallbacksRunInsideAdvanceClockOnTheCallersThreadInOrder) {
    SimulatedAdNetwork network(AdNetworkThreading::MainThread);
    std::vector<std::string> order;
    std::thread::id calledOn;
    network.SetLatency(2);
    network.LoadRewarded("slow", {}, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
        order.push_back("slow");
        calledOn = std::this_thread::get_id();
        EXPECT_TRUE(ad && ad->CanShow());
        EXPECT_FALSE(error.has_value());
        // If this nested step counted, the clock would end at 102 and not at the 2.0 checked
        // below.
        network.AdvanceClock(100); // inside a callback: ignored
    });
    network.SetLatency(0.5);
    network.LoadInterstitial("fast", {}, [&](std::shared_ptr<InterstitialAd>, std::optional<AdError>) {
        order.push_back("fast");
    });
    EXPECT_TRUE(order.empty()) << "never inside the call that asked";
    // The clock goes to 1, past the fast load's 0.5 but short of the slow one's 2. The second step
    // reaches 2 exactly, which counts as due.
    network.AdvanceClock(1);
    EXPECT_EQ(order, (std::vector<std::string>{"fast"}));
    network.AdvanceClock(1);
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_DOUBLE_EQ(network.Now(), 2.0);
    EXPECT_EQ(network.PendingCallbacks(), 0u);
}

TEST(AdLayerHeadless, ThePlatformInstallsTheNetworkAndAdvancesItsClockBeforeEachFrame) {
    platform::SimulatedServices services;
    platform::ScriptedPlatform scripted(services);
    {
        // The inner block ends the world before the services and the platform, which are declared
        // outside it and attached to it.
        engine::World world;
        services.Attach(world);
        scripted.Attach(world);
        EXPECT_EQ(world.Ads(), &services.Ads());
        // A completion that comes due with a frame's step is handled in that very frame.
        bool handledInFrame = false;
        // Due exactly at the second step. The first leaves the clock one step short. The second
        // advances the clock before the world's frame, so the posted work is drained in that same
        // frame; with the opposite order it would wait for the third.
        services.Ads().SetLatency(2 * scripted.FrameStep());
        services.Ads().LoadRewarded("u", {}, [&](std::shared_ptr<engine::ads::RewardedAd>, auto) {
            // Drained at the start of the second frame, when one frame has been counted.
            engine::MainThreadQueue::Post([&] { handledInFrame = world.Time().FrameCount() == 1; });
        });
        scripted.StepFrame();
        EXPECT_FALSE(handledInFrame);
        scripted.StepFrame();
        EXPECT_TRUE(handledInFrame) << "posted before the world's second frame began";
        EXPECT_DOUBLE_EQ(services.Ads().Now(), 2 * scripted.FrameStep());
        // Takes the network out of the world again, so the world no longer points at it.
        services.Detach();
        EXPECT_EQ(world.Ads(), nullptr);
    }
}

} // namespace
