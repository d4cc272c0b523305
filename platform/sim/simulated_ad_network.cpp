// The simulated ad network: a clock, a schedule of callbacks, a worker thread
// that runs what has come due, and the ads it hands out.
#include "platform/sim/simulated_ad_network.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace platform::ads {

namespace detail {

namespace {
// Absorbs rounding in the summed clock: ten steps of 0.1 add up to 0.9999999999999999, and a
// callback due at 1 must still run on the tenth step.
constexpr double kDueEpsilon = 1e-9;

// Index into SimulatedCore::fills, so a kind's numeric value has to stay below that array's size
// of 3.
size_t KindIndex(AdKind kind) {
    return static_cast<size_t>(kind);
}
} // namespace

// The event handlers of an ad as they were when it was shown.
struct Handlers {
    std::function<void(const AdValue&)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdError&)> failed;

    // The order here must match the field order above: opened, closed, clicked and impression
    // share one type, so a swapped pair would still compile.
    static Handlers Of(const FullScreenAd& ad) {
        return {ad.OnAdPaid,
                ad.OnAdImpressionRecorded,
                ad.OnAdClicked,
                ad.OnAdFullScreenContentOpened,
                ad.OnAdFullScreenContentClosed,
                ad.OnAdFullScreenContentFailed};
    }
};

struct SimulatedCore;

// What every simulated ad keeps besides its interface.
struct AdState {
    AdKind kind = AdKind::Interstitial;
    std::string unit;
    uint64_t id = 0;
    // Fixed when the load is requested; a later SetFill() does not change an ad already handed
    // out.
    bool failShow = false;
    // Weak because the core itself holds ads, in `showing` and in scheduled callbacks; a strong
    // pointer back would form a cycle. It also lets an ad outlive the network.
    std::weak_ptr<SimulatedCore> core;
    std::atomic<bool> destroyed{false}; // read by the worker before each event
    bool shown = false;                 // main thread only
};

struct OnScreen {
    std::shared_ptr<FullScreenAd> ad;
    // Points into the object `ad` owns, so it is valid only as long as `ad` is held. Code that
    // copies this pointer into a callback captures the ad with it.
    const AdState* state = nullptr;
    Handlers handlers;
    std::function<void(const Reward&)> onReward;
};

struct SimulatedCore {
    // Guards the schedule, the batch and its counters, the settings and the ad on the screen.
    // Callbacks and observer functions run with it released, because they may call back into the
    // network and a std::mutex cannot be locked twice by one thread.
    mutable std::mutex mutex;
    std::condition_variable workReady;
    std::condition_variable workDone;
    std::multimap<double, std::function<void()>> pending; // equal moments keep their order
    // Due work on its way from AdvanceClock() to whoever runs it; the runner swaps it out whole,
    // leaving it empty for the next batch.
    std::vector<std::function<void()>> batch;
    // Number of the last batch handed to the worker; AdvanceClock() waits until batchesDone
    // reaches it. Neither counter moves for batches run inline.
    uint64_t batchesSent = 0;
    uint64_t batchesDone = 0;
    bool stopping = false;

    double now = 0;
    double latency = 0;
    std::array<AdFill, 3> fills{AdFill::Fill, AdFill::Fill, AdFill::Fill};
    AdValue paid{25000, "USD"};
    std::deque<SimulatedLoad> loads; // the most recent kKeptLoads
    uint64_t loadCount = 0;
    int initializeCount = 0;
    uint64_t nextAdId = 0;
    std::optional<OnScreen> showing;
    uint64_t endings = 0;
    AdEnding lastEnding = AdEnding::Close;

    SimulatedAdObserver observer; // main thread only
    std::thread worker;           // not started with AdNetworkThreading::MainThread
    bool runningInline = false;   // a batch runs inside AdvanceClock() (no worker)

    // Call with the mutex held.
    void Schedule(double due, std::function<void()> work) { pending.emplace(due, std::move(work)); }

    // Sleeps until there is a batch or a stop request, runs the batch unlocked, then reports it
    // done. A batch already handed over is still run when stopping is set, since the loop ends
    // only on an empty one.
    void WorkerLoop() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            workReady.wait(lock, [this] { return stopping || !batch.empty(); });
            if (batch.empty()) {
                return; // stopping
            }
            std::vector<std::function<void()>> work;
            work.swap(batch);
            // Unlocked so that jobs can use the network; what they schedule goes to `pending`, not
            // into the batch being run.
            lock.unlock();
            for (auto& job : work) {
                job();
            }
            work.clear(); // what the callbacks captured goes on this thread too
            lock.lock();
            // Counted only after the jobs and their captures are gone, so that the waiting
            // AdvanceClock() returns with nothing of the batch left on this thread.
            ++batchesDone;
            workDone.notify_all();
        }
    }
};

namespace {

// Whether the ad can still reach a running network: false once the network is gone or stopping, or
// the ad is destroyed. On success `core` holds a strong reference, which keeps the core alive
// while the caller works with it.
bool Usable(const AdState& state, std::shared_ptr<SimulatedCore>& core) {
    core = state.core.lock();
    if (!core || state.destroyed.load()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(core->mutex);
    return !core->stopping;
}

// Queues a failed-to-open event for the next AdvanceClock(). The caller holds the mutex. The job
// captures `ad` because `state` points into it, and checks `destroyed` when it runs, so an ad
// destroyed in the meantime stays silent.
void ScheduleFailed(SimulatedCore& core, std::shared_ptr<FullScreenAd> ad, const AdState* state,
                    std::function<void(const AdError&)> failed, AdError error) {
    if (!failed) {
        return;
    }
    core.Schedule(core.now,
                  [ad = std::move(ad), state, failed = std::move(failed), error = std::move(error)] {
                      if (!state->destroyed.load()) {
                          failed(error);
                      }
                  });
}

// Show() of every kind: on the screen, or a failed-to-open event.
void ShowAd(std::shared_ptr<FullScreenAd> self, AdState& state, std::function<void(const Reward&)> onReward) {
    std::shared_ptr<SimulatedCore> core;
    if (!Usable(state, core)) {
        return;
    }
    // Copied now, so handlers the game replaces after Show() do not affect this showing.
    Handlers handlers = Handlers::Of(*self);
    if (state.shown) {
        std::lock_guard<std::mutex> lock(core->mutex);
        ScheduleFailed(*core, self, &state, handlers.failed,
                       {SimulatedAdNetwork::kShowFailedCode, SimulatedAdNetwork::kAlreadyShownMessage});
        return;
    }
    // Set before the failure checks below, so a failed attempt uses the ad up as well: a second
    // Show() then reports kAlreadyShownMessage.
    state.shown = true;
    // Reported before the lock is taken, so the observer can query the network; it is told even
    // when the show goes on to fail.
    if (core->observer.shown) {
        core->observer.shown(state.kind);
    }
    std::lock_guard<std::mutex> lock(core->mutex);
    // When both reasons apply, the ad's own failure decides the message.
    if (state.failShow || core->showing) {
        ScheduleFailed(*core, self, &state, handlers.failed,
                       {SimulatedAdNetwork::kShowFailedCode,
                        state.failShow ? SimulatedAdNetwork::kShowFailedMessage
                                       : SimulatedAdNetwork::kAnotherAdShowingMessage});
        return;
    }
    const AdState* s = &state;
    // One job delivers the three events in order. `destroyed` is read again before each, so an
    // opened handler that destroys the ad suppresses impression and paid. The paid value is the
    // one set at the time of Show().
    core->Schedule(core->now, [self, s, opened = handlers.opened, impression = handlers.impression,
                               paid = handlers.paid, value = core->paid] {
        if (!s->destroyed.load() && opened) {
            opened();
        }
        if (!s->destroyed.load() && impression) {
            impression();
        }
        if (!s->destroyed.load() && paid) {
            paid(value);
        }
    });
    core->showing = OnScreen{std::move(self), s, std::move(handlers), std::move(onReward)};
}

// Marks the ad first, which silences events already scheduled, then takes it off the screen if it
// is the one showing. This does not count as an ending, and neither the observer nor the closed
// handler is told.
void DestroyAd(AdState& state) {
    state.destroyed.store(true);
    std::shared_ptr<SimulatedCore> core = state.core.lock();
    if (!core) {
        return;
    }
    std::optional<OnScreen> leaving; // released after the lock, maybe with this ad
    {
        std::lock_guard<std::mutex> lock(core->mutex);
        if (core->showing && core->showing->state == &state) {
            leaving = std::move(core->showing);
            core->showing.reset();
        }
    }
}

std::string ResponseText(const AdState& state) {
    return std::string("simulated ") + AdKindName(state.kind) + " ad " + std::to_string(state.id) + " from " +
           state.unit;
}

// Adds the shared state and behaviour to one ad interface; the subclasses below differ only in the
// signature of Show(). Instances must be owned by a shared_ptr, as Load() creates them, or
// shared_from_this() in ShowThis() throws.
template <class Interface>
class SimulatedAd : public Interface, public std::enable_shared_from_this<SimulatedAd<Interface>> {
public:
    AdState state;

    // Does not reveal a coming failure: an ad loaded under AdFill::FailShow, or one asked while
    // another ad is showing, still answers true.
    bool CanShow() const override {
        std::shared_ptr<SimulatedCore> core;
        return Usable(state, core) && !state.shown;
    }
    void Destroy() override { DestroyAd(state); }
    ResponseInfo GetResponseInfo() const override { return {ResponseText(state)}; }

protected:
    void ShowThis(std::function<void(const Reward&)> onReward) {
        ShowAd(this->shared_from_this(), state, std::move(onReward));
    }
};

class SimulatedInterstitial final : public SimulatedAd<InterstitialAd> {
public:
    void Show() override { ShowThis({}); }
};

class SimulatedRewarded final : public SimulatedAd<RewardedAd> {
public:
    void Show(std::function<void(const Reward&)> onReward) override { ShowThis(std::move(onReward)); }
};

class SimulatedAppOpen final : public SimulatedAd<AppOpenAd> {
public:
    void Show() override { ShowThis({}); }
};

// Records the request, then schedules its completion at now + latency: requested at 2 with latency
// 0.5, it is due at 2.5. Fill and latency are read here, so later changes leave this load alone.
// Without a completion function the request is still recorded, but no ad is made.
template <class Ad, class Simulated>
void Load(const std::shared_ptr<SimulatedCore>& core, AdKind kind, const std::string& unit,
          ScreenOrientation orientation, const AdRequest& request, LoadCallback<Ad> onLoaded) {
    if (core->observer.loadRequested) {
        core->observer.loadRequested(kind, unit);
    }
    std::lock_guard<std::mutex> lock(core->mutex);
    core->loads.push_back({kind, unit, request, orientation, core->now});
    ++core->loadCount;
    // The 65th request pushes out the first; loadCount goes on counting.
    if (core->loads.size() > SimulatedAdNetwork::kKeptLoads) {
        core->loads.pop_front();
    }
    const double due = core->now + core->latency;
    const AdFill fill = core->fills[KindIndex(kind)];
    if (!onLoaded) {
        return;
    }
    if (fill == AdFill::NoFill) {
        core->Schedule(due, [onLoaded = std::move(onLoaded)] {
            onLoaded(nullptr, AdError{SimulatedAdNetwork::kNoFillCode, SimulatedAdNetwork::kNoFillMessage});
        });
        return;
    }
    auto ad = std::make_shared<Simulated>();
    ad->state.kind = kind;
    ad->state.unit = unit;
    // The first ad gets id 1; loads that end in no fill use up no id.
    ad->state.id = ++core->nextAdId;
    ad->state.failShow = fill == AdFill::FailShow;
    ad->state.core = core;
    // The job holds the ad until it has run; afterwards the ad lives only if the completion
    // function kept the pointer.
    core->Schedule(due, [onLoaded = std::move(onLoaded), ad = std::move(ad)] { onLoaded(ad, std::nullopt); });
}

} // namespace

} // namespace detail

SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkThreading threading)
    : core(std::make_shared<detail::SimulatedCore>()) {
    if (threading == AdNetworkThreading::Worker) {
        // The thread gets a plain pointer, which stays valid because the destructor joins the
        // thread before it lets go of the core.
        core->worker = std::thread([c = core.get()] { c->WorkerLoop(); });
    }
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    {
        std::lock_guard<std::mutex> lock(core->mutex);
        core->stopping = true;
        core->showing.reset();
    }
    core->workReady.notify_all();
    // Joined with the mutex released, since the worker needs it to wake up and see `stopping`.
    if (core->worker.joinable()) {
        core->worker.join();
    }
    std::lock_guard<std::mutex> lock(core->mutex);
    // Dropped unrun, once no worker can touch the schedule any more.
    core->pending.clear();
}

void SimulatedAdNetwork::SetFill(AdKind kind, AdFill fill) {
    std::lock_guard<std::mutex> lock(core->mutex);
    core->fills[detail::KindIndex(kind)] = fill;
}

AdFill SimulatedAdNetwork::Fill(AdKind kind) const {
    std::lock_guard<std::mutex> lock(core->mutex);
    return core->fills[detail::KindIndex(kind)];
}

bool SimulatedAdNetwork::SetLatency(double seconds) {
    // Written as a negated comparison so that NaN is refused too. With 0 a load still completes
    // only in the next AdvanceClock().
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(core->mutex);
    core->latency = seconds;
    return true;
}

double SimulatedAdNetwork::Latency() const {
    std::lock_guard<std::mutex> lock(core->mutex);
    return core->latency;
}

void SimulatedAdNetwork::SetPaidValue(AdValue value) {
    std::lock_guard<std::mutex> lock(core->mutex);
    core->paid = std::move(value);
}

void SimulatedAdNetwork::SetObserver(SimulatedAdObserver observer) {
    core->observer = std::move(observer);
}

// Moves the due callbacks into a batch and has it run, by the worker or right here, before
// returning. Zero, negative or non-finite seconds leave the clock where it is but still run what
// is already due.
void SimulatedAdNetwork::AdvanceClock(double seconds) {
    // The worker would otherwise wait below for a batch that it is itself still running. Without a
    // worker its id matches no running thread, and runningInline does this job.
    if (std::this_thread::get_id() == core->worker.get_id()) {
        return;
    }
    std::unique_lock<std::mutex> lock(core->mutex);
    if (core->runningInline) {
        return; // called from a callback that AdvanceClock() is running
    }
    if (seconds > 0 && std::isfinite(seconds)) {
        core->now += seconds;
    }
    // The first callback later than now, so those due exactly now are included. Walking from
    // begin() keeps the order of moments.
    auto end = core->pending.upper_bound(core->now + detail::kDueEpsilon);
    for (auto it = core->pending.begin(); it != end; ++it) {
        core->batch.push_back(std::move(it->second));
    }
    core->pending.erase(core->pending.begin(), end);
    if (core->batch.empty()) {
        return;
    }
    if (!core->worker.joinable()) {
        // No worker: the batch runs here, unlocked, as the worker would run it.
        std::vector<std::function<void()>> work;
        work.swap(core->batch);
        core->runningInline = true;
        lock.unlock();
        for (auto& job : work) {
            job();
        }
        work.clear();
        lock.lock();
        core->runningInline = false;
        return;
    }
    const uint64_t ticket = ++core->batchesSent;
    core->workReady.notify_one();
    // Waiting releases the mutex, which lets the worker pick up the batch. The ticket comparison
    // also guards against spurious wake-ups.
    core->workDone.wait(lock, [this, ticket] { return core->batchesDone >= ticket; });
}

double SimulatedAdNetwork::Now() const {
    std::lock_guard<std::mutex> lock(core->mutex);
    return core->now;
}

size_t SimulatedAdNetwork::PendingCallbacks() const {
    std::lock_guard<std::mutex> lock(core->mutex);
    return core->pending.size();
}

bool SimulatedAdNetwork::IsShowing() const {
    return ShowingKind().has_value();
}

std::optional<AdKind> SimulatedAdNetwork::ShowingKind() const {
    std::lock_guard<std::mutex> lock(core->mutex);
    if (!core->showing) {
        return std::nullopt;
    }
    return core->showing->state->kind;
}

SimulatedAdNetwork::Endings SimulatedAdNetwork::EndingsSoFar() const {
    std::lock_guard<std::mutex> lock(core->mutex);
    return {core->endings, core->lastEnding};
}

// Takes the ad off the screen under the lock, tells the observer unlocked, then locks again to
// schedule the ad's own events. The observer therefore already finds the screen free.
bool SimulatedAdNetwork::FinishShownAd(AdEnding ending) {
    std::optional<detail::OnScreen> leaving;
    {
        std::lock_guard<std::mutex> lock(core->mutex);
        if (!core->showing) {
            return false;
        }
        leaving = std::move(core->showing);
        // Needed because a moved-from optional still counts as holding a value; without it
        // IsShowing() would stay true.
        core->showing.reset();
        ++core->endings;
        // Stored as requested, even if the ad was not a rewarded one and paid nothing.
        core->lastEnding = ending;
    }
    const AdKind kind = leaving->state->kind;
    const bool rewarded = ending == AdEnding::Reward && kind == AdKind::Rewarded;
    if (rewarded && core->observer.rewarded) {
        core->observer.rewarded(kind);
    }
    if (core->observer.closed) {
        core->observer.closed(kind);
    }
    std::lock_guard<std::mutex> lock(core->mutex);
    const detail::AdState* state = leaving->state;
    if (rewarded && leaving->onReward) {
        // Reward and closed share the moment `now`, so scheduling the reward first makes it run
        // first. A reward handler that destroys the ad thereby suppresses closed.
        core->Schedule(core->now, [ad = leaving->ad, state, onReward = leaving->onReward] {
            if (!state->destroyed.load()) {
                onReward(Reward{"reward", 1});
            }
        });
    }
    if (leaving->handlers.closed) {
        core->Schedule(core->now, [ad = leaving->ad, state, closed = leaving->handlers.closed] {
            if (!state->destroyed.load()) {
                closed();
            }
        });
    }
    return true;
}

bool SimulatedAdNetwork::ClickShownAd() {
    std::lock_guard<std::mutex> lock(core->mutex);
    if (!core->showing) {
        return false;
    }
    // The ad stays on the screen and can be clicked again. With no clicked handler nothing is
    // scheduled, yet the result is still true.
    if (core->showing->handlers.clicked) {
        core->Schedule(core->now, [ad = core->showing->ad, state = core->showing->state,
                                   clicked = core->showing->handlers.clicked] {
            if (!state->destroyed.load()) {
                clicked();
            }
        });
    }
    return true;
}

std::vector<SimulatedLoad> SimulatedAdNetwork::Loads() const {
    std::lock_guard<std::mutex> lock(core->mutex);
    // A copy, so later requests do not alter the caller's list.
    return std::vector<SimulatedLoad>(core->loads.begin(), core->loads.end());
}

uint64_t SimulatedAdNetwork::LoadCount() const {
    std::lock_guard<std::mutex> lock(core->mutex);
    return core->loadCount;
}

int SimulatedAdNetwork::InitializeCount() const {
    std::lock_guard<std::mutex> lock(core->mutex);
    return core->initializeCount;
}

void SimulatedAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    std::lock_guard<std::mutex> lock(core->mutex);
    // Every call counts, with or without a completion function.
    ++core->initializeCount;
    if (onComplete) {
        core->Schedule(core->now, [onComplete = std::move(onComplete)] {
            onComplete(InitializationStatus{true, "simulated ad network ready"});
        });
    }
}

void SimulatedAdNetwork::LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                          LoadCallback<InterstitialAd> onLoaded) {
    detail::Load<InterstitialAd, detail::SimulatedInterstitial>(
        core, AdKind::Interstitial, unitId, ScreenOrientation::Landscape, request, std::move(onLoaded));
}

void SimulatedAdNetwork::LoadRewarded(const std::string& unitId, const AdRequest& request,
                                      LoadCallback<RewardedAd> onLoaded) {
    detail::Load<RewardedAd, detail::SimulatedRewarded>(
        core, AdKind::Rewarded, unitId, ScreenOrientation::Landscape, request, std::move(onLoaded));
}

void SimulatedAdNetwork::LoadAppOpen(const std::string& unitId, ScreenOrientation orientation,
                                     const AdRequest& request, LoadCallback<AppOpenAd> onLoaded) {
    detail::Load<AppOpenAd, detail::SimulatedAppOpen>(core, AdKind::AppOpen, unitId, orientation, request,
                                                      std::move(onLoaded));
}

} // namespace platform::ads
