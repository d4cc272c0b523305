/*
 * Requests an app-open ad when the scene starts and tries to show it after a fixed delay. OnLoaded
 * stores the ad with its arrival time, from which IsAdAvailable works out its age.
 * ShowAdIfAvailable attaches the event handlers and shows the ad; the handlers for dismissal and
 * for failure drop the used ad and request the next one.
 */
#include "ads/app_open_ad_manager.h"

#include "ads/ad_settings.h"
#include "ads/main_thread_callback.h"
#include "engine/log.h"
#include "engine/world.h"

#include <string>

namespace ads = engine::ads;

AppOpenAdManager::AppOpenAdManager()
    : idTest(AdSettings::Get().appOpen.testUnit), AD_UNIT_ID_Android(AdSettings::Get().appOpen.testUnit),
      AD_UNIT_ID_Ios(AdSettings::Get().appOpen.iosUnit) {
    RegisterHandler("ShowAdIfAvailable", [this](int) { ShowAdIfAvailable(); });
}

bool AppOpenAdManager::IsAdAvailable() const {
    if (!ad) {
        return false;
    }
    // Fractional hours: an ad 3 h 59 min 59.95 s old is still good.
    const double hours = (GetWorld().Clock().UnixSecondsPrecise() - loadTime) / 3600.0;
    // Strictly less: at 14400 seconds the quotient is exactly 4.0 and the ad no longer counts as
    // available.
    return hours < kAdLifetimeHours;
}

void AppOpenAdManager::Start() {
    LoadAd();
    // The delay runs from the request, not from the ad's arrival. An ad that fills after 5 seconds
    // is stored, but this call has already passed without showing it.
    Invoke([this] { ShowAdIfAvailable(); }, kShowDelaySeconds);
}

void AppOpenAdManager::LoadAd() {
    ads::AdRequest request; // no keywords
    // Chosen again for each load, so scene data set after construction is respected.
    AD_UNIT_ID = isTesst ? idTest : AD_UNIT_ID_Android;
    if (ads::AdNetwork* network = GetWorld().Ads()) {
        network->LoadAppOpen(
            AD_UNIT_ID, ads::ScreenOrientation::Portrait, request,
            OnMainThread(this,
                         [](AppOpenAdManager& self, const std::shared_ptr<ads::AppOpenAd>& loaded,
                            const std::optional<ads::AdError>& error) { self.OnLoaded(loaded, error); }));
    }
}

void AppOpenAdManager::OnLoaded(const std::shared_ptr<ads::AppOpenAd>& loaded,
                                const std::optional<ads::AdError>& error) {
    if (error || !loaded) {
        engine::Log::Info("Failed to load the ad. (reason: " + (error ? error->message : std::string()) +
                          ")");
        return; // the ad held so far stays
    }
    ad = loaded;
    // The age counts from the moment this runs on the main thread, not from the request.
    loadTime = GetWorld().Clock().UnixSecondsPrecise();
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd) {
        return;
    }
    // The handlers go on before Show, so that no event of the showing can come before its handler.
    ad->OnAdFullScreenContentClosed =
        OnMainThread(this, [](AppOpenAdManager& self) { self.HandleAdDidDismissFullScreenContent(); });
    ad->OnAdFullScreenContentFailed = OnMainThread(this, [](AppOpenAdManager& self, const ads::AdError& e) {
        self.HandleAdFailedToPresentFullScreenContent(e);
    });
    ad->OnAdFullScreenContentOpened =
        OnMainThread(this, [](AppOpenAdManager& self) { self.HandleAdDidPresentFullScreenContent(); });
    ad->OnAdImpressionRecorded =
        OnMainThread(this, [](AppOpenAdManager& self) { self.HandleAdDidRecordImpression(); });
    ad->OnAdPaid =
        OnMainThread(this, [](AppOpenAdManager& self, const ads::AdValue& v) { self.HandlePaidEvent(v); });
    ad->Show();
}

void AppOpenAdManager::HandleAdDidDismissFullScreenContent() {
    engine::Log::Info("Closed app open ad");
    // The used ad must go before the new request: LoadAd leaves a held ad in place, and so does a
    // failed load, so IsAdAvailable would go on offering it.
    ad.reset();
    isShowingAd = false;
    LoadAd();
}

void AppOpenAdManager::HandleAdFailedToPresentFullScreenContent(const ads::AdError& error) {
    engine::Log::Info("Failed to present the ad (reason: " + error.message + ")");
    ad.reset();
    LoadAd();
}

void AppOpenAdManager::HandleAdDidPresentFullScreenContent() {
    engine::Log::Info("Displayed app open ad");
    // From here until the dismissal handler clears the flag, ShowAdIfAvailable returns at once,
    // even if a newer ad is held.
    isShowingAd = true;
}

void AppOpenAdManager::HandleAdDidRecordImpression() {
    engine::Log::Info("Recorded ad impression");
}

void AppOpenAdManager::HandlePaidEvent(const ads::AdValue& value) {
    engine::Log::Info("Received paid event. (currency: " + value.currencyCode +
                      ", value: " + std::to_string(value.value));
}
