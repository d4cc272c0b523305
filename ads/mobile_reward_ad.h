// The game's one rewarded-video controller. It initialises the ad network,
// keeps at most one loaded rewarded ad in `rewardBasedVideoAd` and loads a
// fresh one after every showing. Callers (the revival button of the
// game-over popup, the watch button of the watch-video popup) reach it
// through `instance`, ask the loaded ad whether it can be shown and show it
// with their own reward handler:
//
//   MobileRewardAd* rewards = MobileRewardAd::instance.Get();
//   if (rewards && rewards->rewardBasedVideoAd && rewards->rewardBasedVideoAd->CanShow()) {
//       rewards->rewardBasedVideoAd->Show(OnMainThread(this, [](Caller& self, const engine::ads::Reward&) {
//           self.Reward();
//       }));
//   }
//
// A failed load is retried after 2, 4, 8 ... seconds of real time (at most
// 60 apart, see ads/load_retry.h), so one network hiccup does not take the
// videos away for the rest of the run; every retry logs "Loading the
// rewarded ad." again.
//
// Debug log: "Loading the rewarded ad.", "Rewarded ad loaded with response :
// <response>", the error "Rewarded ad failed to load an ad with error :
// <message>", "Rewarded ad paid <value> <currency>.", "Rewarded ad recorded an
// impression.", "Rewarded ad was clicked.", "Rewarded ad full screen content
// opened.", "Rewarded ad full screen content closed."; a failure to open is
// not logged.
//
// Threads: every callback of the network is brought to the main thread
// (ads/main_thread_callback.h) before it touches the controller.
//
// Lifetime: the first controller that wakes becomes `instance` and is kept
// across scene loads (its object must be a root); a later one destroys its
// own object at once and does nothing else. Named handler:
// "RequestRewardedVideo".
#pragma once

#include "ads/load_retry.h"
#include "engine/ads.h"
#include "engine/component.h"
#include "engine/routine.h"

#include <memory>
#include <optional>
#include <string>

class MobileRewardAd : public engine::Component {
public:
    BOSSFALL_COMPONENT(MobileRewardAd)

    MobileRewardAd();

    // The one live controller.
    static inline engine::ComponentRef<MobileRewardAd> instance;
    // The rewarded unit (the build's production unit, data/ads.json); fixed at construction.
    std::string IdRewardedVideoAndroid;
    // The loaded ad; empty while a load is pending and after a failed load.
    std::shared_ptr<engine::ads::RewardedAd> rewardBasedVideoAd;

    void Awake() override;
    void Start() override;

    // Destroys the current ad and loads a new one.
    void RequestRewardedVideo();
    // Attaches the six event handlers to a freshly loaded ad.
    void RegisterEventHandlers(const std::shared_ptr<engine::ads::RewardedAd>& ad);

    // Failed loads since the last one that filled.
    int FailedLoads() const { return retry.Failures(); }

private:
    void OnLoaded(const std::shared_ptr<engine::ads::RewardedAd>& ad,
                  const std::optional<engine::ads::AdError>& error);
    engine::Routine RetryLoad(float seconds);

    LoadRetry retry;
    engine::RoutineHandle retryRoutine;
};
