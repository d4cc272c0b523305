// Shows a full-screen app-open ad shortly after its scene starts. When it
// starts it requests an ad and, 3 seconds of game time later, shows it if it
// has arrived by then. A loaded ad is usable for less than 4 hours after it
// arrived. After an ad is dismissed, or fails to present, the next one is
// requested; a failed load is logged and not retried. Nothing else shows its
// ads: a return from the background does not.
//
//   auto* appOpen = object->AddComponent<AppOpenAdManager>();
//   appOpen->isTesst = true;                   // scene data: load from idTest
//   appOpen->AD_UNIT_ID_Android = "...";       // scene data
//
// Debug log: "Failed to load the ad. (reason: <message>)", "Displayed app open
// ad", "Recorded ad impression", "Received paid event. (currency: <code>,
// value: <value>" (no closing parenthesis), "Closed app open ad", "Failed to
// present the ad (reason: <message>)". A load that fills writes nothing.
//
// Threads: every callback of the network is brought to the main thread
// (ads/main_thread_callback.h) before it touches the manager.
//
// Lifetime: a plain component of its scene; each start of a scene that holds
// one begins again with a new manager and a new load. Named handler:
// "ShowAdIfAvailable".
#pragma once

#include "engine/ads.h"
#include "engine/clock.h"
#include "engine/component.h"

#include <memory>
#include <optional>
#include <string>

class AppOpenAdManager : public engine::Component {
public:
    BOSSFALL_COMPONENT(AppOpenAdManager)

    static constexpr float kShowDelaySeconds = 3.0f;
    static constexpr double kAdLifetimeHours = 4.0;

    AppOpenAdManager();

    bool isTesst = false; // (spelled so) load from idTest
    const std::string idTest;
    std::string AD_UNIT_ID_Android; // defaults to the test unit
    std::string AD_UNIT_ID_Ios;     // no path of this manager selects it
    std::string AD_UNIT_ID;         // the unit of the latest load
    std::shared_ptr<engine::ads::AppOpenAd> ad;
    bool isShowingAd = false;
    double loadTime = 0; // when the current ad arrived: UTC seconds since 1970, with the fraction

    // An ad is held and arrived less than 4 hours ago.
    bool IsAdAvailable() const;

    void Start() override;
    // Requests a new app-open ad; the one held is neither destroyed nor cleared.
    void LoadAd();
    // Shows the held ad unless it is not available or one is on the screen.
    void ShowAdIfAvailable();

    // The handlers attached to an ad when it is shown.
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const engine::ads::AdError& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(const engine::ads::AdValue& value);

private:
    void OnLoaded(const std::shared_ptr<engine::ads::AppOpenAd>& loaded,
                  const std::optional<engine::ads::AdError>& error);
};
