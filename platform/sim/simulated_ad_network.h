// A simulated ad network behind the advertising layer (engine/ads.h), for the
// headless platform, the scenario runner and the tests. What it does is set
// from outside: per kind of ad whether loads fill, fail, or fill with an ad
// that then fails to show; how long a load takes; and how the ad on the
// screen ends (reward earned, or closed without it).
//
//   platform::ads::SimulatedAdNetwork network;
//   world.SetAds(&network);                    // the game's ad controllers use the world's
//   network.SetFill(engine::ads::AdKind::Rewarded, platform::ads::AdFill::NoFill);
//   network.SetLatency(0.5);                   // loads complete 0.5 s of network time later
//   // every frame, before the world's frame (the platform does this):
//   network.AdvanceClock(frameSeconds);
//   world.Step(frameSeconds);
//   // the player watches to the end:
//   network.FinishShownAd(platform::ads::AdEnding::Reward);
//
// Time and threads. The network keeps its own clock, which only
// AdvanceClock() moves. Every callback (initialisation, load completion, ad
// events, reward) is scheduled for a moment of that clock: a load for its
// request time plus the latency, everything else for "now". AdvanceClock()
// moves the clock on, hands every callback that has come due to the network's
// worker thread, which runs them in order of their moments (and of their
// scheduling, for equal moments), and returns once it has run them. So the
// callbacks really run on another thread, yet a run is deterministic: a
// callback that posts to MainThreadQueue is queued before the world's next
// frame begins, and its work runs at the start of exactly that frame.
// Callbacks scheduled while a batch runs wait for the next AdvanceClock(),
// so nothing completes inside the call that asked for it.
//
// Without threads (a web page without cross-origin isolation cannot start
// one), AdNetworkThreading::MainThread runs each batch inside AdvanceClock() on
// the calling thread instead, in the same order and at the same moments. The
// callbacks still post to MainThreadQueue, so the game sees the same frames.
// That is the default of a build without thread support.
//
// Showing: one ad is on the screen at a time. Show() of an ad that can be
// shown puts it on the screen (opened, impression and paid events follow),
// unless its load was made under AdFill::FailShow or another ad is on the
// screen: then it reports failed-to-open. It stays on the screen until
// FinishShownAd() ends it (the reward first for a rewarded ad, then closed) or
// it is destroyed (no events). An ad can be shown once.
//
// Everything here but the callbacks is called on the main thread; the
// observer's functions run inside the calls that report to it.
//
// Lifetime: the network must outlive its use as the current network;
// destroying it stops its worker thread and drops what has not come due. Ads
// that outlive it can no longer be shown.
#pragma once

#include "engine/ads.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ads {

// The advertising layer's types read unqualified here.
using namespace engine::ads;

// How the loads of one kind turn out, from the next request on.
enum class AdFill { Fill, NoFill, FailShow };

// How the ad on the screen ends.
enum class AdEnding { Reward, Close };

// Where due callbacks run: on the network's worker thread, or inside
// AdvanceClock() on the caller's thread (builds without threads).
enum class AdNetworkThreading { Worker, MainThread };

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr AdNetworkThreading kDefaultAdNetworkThreading = AdNetworkThreading::MainThread;
#else
inline constexpr AdNetworkThreading kDefaultAdNetworkThreading = AdNetworkThreading::Worker;
#endif

// What the network tells a watcher (the scenario runner's trace), on the main
// thread, at the moment it happens.
struct SimulatedAdObserver {
    std::function<void(AdKind, const std::string& unit)> loadRequested;
    std::function<void(AdKind)> shown; // Show() of an ad that could be shown
    std::function<void(AdKind)> rewarded;
    std::function<void(AdKind)> closed;
};

// One load request as the network received it.
struct SimulatedLoad {
    AdKind kind = AdKind::Interstitial;
    std::string unit;
    AdRequest request;
    ScreenOrientation orientation = ScreenOrientation::Landscape; // app-open ads only
    double requestedAt = 0;                                       // network time
};

namespace detail {
struct SimulatedCore;
}

class SimulatedAdNetwork final : public AdNetwork {
public:
    // The errors the network reports.
    static constexpr int kNoFillCode = 3;
    static constexpr const char* kNoFillMessage = "No fill.";
    static constexpr int kShowFailedCode = 1;
    static constexpr const char* kShowFailedMessage = "The ad could not be shown.";
    static constexpr const char* kAnotherAdShowingMessage = "Another ad is already showing.";
    static constexpr const char* kAlreadyShownMessage = "The ad has already been shown.";

    explicit SimulatedAdNetwork(AdNetworkThreading threading = kDefaultAdNetworkThreading);
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // Settings (every kind fills, latency 0, paid 25000 "USD" at first).
    void SetFill(AdKind kind, AdFill fill);
    AdFill Fill(AdKind kind) const;
    // Seconds of network time from a load request to its completion; false (no change) unless 0 or more.
    bool SetLatency(double seconds);
    double Latency() const;
    void SetPaidValue(AdValue value);
    void SetObserver(SimulatedAdObserver observer);

    // Moves the network clock on and runs what has come due on the worker
    // thread (see above). Called on the worker thread, or from a callback it
    // is running, it does nothing.
    void AdvanceClock(double seconds);
    double Now() const;
    // Callbacks scheduled and not yet run.
    size_t PendingCallbacks() const;

    // The ad on the screen, if any.
    bool IsShowing() const;
    std::optional<AdKind> ShowingKind() const;
    // Ends the ad on the screen: with AdEnding::Reward a rewarded ad first
    // pays its reward; then it closes. False when no ad is on the screen.
    bool FinishShownAd(AdEnding ending);
    // How many shown ads have ended so far, and how the last one ended (a
    // replay notes each ending with the frame it came before).
    struct Endings {
        uint64_t count = 0;
        AdEnding last = AdEnding::Close;
    };
    Endings EndingsSoFar() const;
    // The viewer taps the ad on the screen (a clicked event); false when none is.
    bool ClickShownAd();

    // The most recent load requests (at most kKeptLoads, oldest first), how many
    // there were in all, and how often Initialize() was called. Older requests
    // are forgotten, so a long session's memory stays bounded.
    static constexpr size_t kKeptLoads = 64;
    std::vector<SimulatedLoad> Loads() const;
    uint64_t LoadCount() const;
    int InitializeCount() const;

    // AdNetwork.
    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                          LoadCallback<InterstitialAd> onLoaded) override;
    void LoadRewarded(const std::string& unitId, const AdRequest& request,
                      LoadCallback<RewardedAd> onLoaded) override;
    void LoadAppOpen(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback<AppOpenAd> onLoaded) override;

private:
    std::shared_ptr<detail::SimulatedCore> core;
};

} // namespace platform::ads
