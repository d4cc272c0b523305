// Keeps one full-screen interstitial ad loaded and shows it on request. The
// last controller that woke is `instance`; the win routine of the game-over
// popup asks it for an ad:
//
//   if (MobileInterstitialAd* ads = MobileInterstitialAd::instance.Get()) {
//       ads->ShowAd("", {});                  // place label, optional close callback
//   }
//
// It loads its first ad when it starts and the next one after every showing
// (closed or failed to open), always before the close callback runs. Every
// request carries the build's keyword (data/ads.json). A failed load is
// retried after 2, 4, 8 ... seconds of real time (at most 60 apart, see
// ads/load_retry.h); every retry logs "Loading the interstitial ad." again.
//
// Debug log: "Loading the interstitial ad.", "Interstitial ad loaded with
// response : <response>", "Showing interstitial ad.", "Interstitial ad paid
// <value> <currency>.", "Interstitial ad recorded an impression.",
// "Interstitial ad was clicked.", "Interstitial ad full screen content
// opened.", "Interstitial ad full screen content closed."; as errors
// "interstitial ad failed to load an ad with error : <message>" (lower case),
// "Interstitial ad is not ready yet." and "Interstitial ad failed to open full
// screen content with error : <message>".
//
// Threads: every callback of the network is brought to the main thread
// (ads/main_thread_callback.h) before it touches the controller; the close
// callback runs there too.
//
// Lifetime: a plain component of its scene; `isTest` is scene data, read when
// it wakes. Named handlers: "ShowAd" (no place, no callback), "LoadInterstitialAd".
#pragma once

#include "ads/load_retry.h"
#include "engine/ads.h"
#include "engine/component.h"
#include "engine/routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class MobileInterstitialAd : public engine::Component {
public:
    BOSSFALL_COMPONENT(MobileInterstitialAd)

    MobileInterstitialAd();

    // The last controller that woke.
    static inline engine::ComponentRef<MobileInterstitialAd> instance;
    bool isTest = false; // load from the test unit
    const std::string _idtest;
    std::string _adUnitIdAndroid;
    std::string _adUnitIdIos; // no path of this controller selects it
    std::shared_ptr<engine::ads::InterstitialAd> interstitialAd;
    std::string Ad_Unit; // set when it wakes
    std::function<void()> actionClose;

    void Awake() override;
    void Start() override;

    // Destroys the current ad and loads a new one.
    void LoadInterstitialAd();
    // True when an ad is loaded and can be shown now.
    bool CheckCanShow() const;
    // Shows the loaded ad, or runs onClose at once (if given) when none can be shown.
    void ShowAd(const std::string& _place, std::function<void()> onClose);
    // Attaches the six event handlers to a freshly loaded ad.
    void RegisterEventHandlers(const std::shared_ptr<engine::ads::InterstitialAd>& ad);

    // Failed loads since the last one that filled.
    int FailedLoads() const { return retry.Failures(); }

private:
    void OnLoaded(const std::shared_ptr<engine::ads::InterstitialAd>& ad,
                  const std::optional<engine::ads::AdError>& error);
    void Closed();
    engine::Routine RetryLoad(float seconds);

    LoadRetry retry;
    engine::RoutineHandle retryRoutine;
};
