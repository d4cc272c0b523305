/*
 * Runs the cycle of load, show and reload for one interstitial ad. Awake picks the unit and Start
 * sends the first request. OnLoaded then either stores the ad and attaches its handlers, or
 * schedules RetryLoad to request again after a growing wait. ShowAd keeps the caller's callback in
 * actionClose; a showing that closes or fails to open leads to Closed, which requests the next ad
 * and then runs that callback.
 */
#include "ads/mobile_interstitial_ad.h"

#include "ads/ad_settings.h"
#include "ads/main_thread_callback.h"
#include "engine/log.h"
#include "engine/world.h"

#include <string>
#include <utility>

namespace ads = engine::ads;

MobileInterstitialAd::MobileInterstitialAd()
    : _idtest(AdSettings::Get().interstitial.testUnit),
      _adUnitIdAndroid(AdSettings::Get().interstitial.androidUnit),
      _adUnitIdIos(AdSettings::Get().interstitial.iosUnit) {
    RegisterHandler("ShowAd", [this](int) { ShowAd("", {}); });
    RegisterHandler("LoadInterstitialAd", [this](int) { LoadInterstitialAd(); });
}

void MobileInterstitialAd::Awake() {
    instance = this;
    // Has to be settled before Start, whose load uses Ad_Unit. Changing isTest later does not
    // alter the unit of later loads.
    Ad_Unit = isTest ? _idtest : _adUnitIdAndroid;
}

void MobileInterstitialAd::Start() {
    LoadInterstitialAd();
}

void MobileInterstitialAd::LoadInterstitialAd() {
    // Cancels a retry that is still waiting. Otherwise a load asked for during the wait would be
    // followed by the retry's own load, which would destroy an ad that had just arrived.
    if (retryRoutine) {
        StopRoutine(retryRoutine);
        retryRoutine = {};
    }
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    engine::Log::Info("Loading the interstitial ad.");
    ads::AdRequest request;
    request.keywords.push_back(AdSettings::Get().interstitial.keyword);
    if (ads::AdNetwork* network = GetWorld().Ads()) {
        network->LoadInterstitial(
            Ad_Unit, request,
            OnMainThread(this, [](MobileInterstitialAd& self, const std::shared_ptr<ads::InterstitialAd>& ad,
                                  const std::optional<ads::AdError>& error) { self.OnLoaded(ad, error); }));
    }
}

void MobileInterstitialAd::OnLoaded(const std::shared_ptr<ads::InterstitialAd>& ad,
                                    const std::optional<ads::AdError>& error) {
    if (!ad || error) {
        engine::Log::Error("interstitial ad failed to load an ad with error : " +
                           (error ? error->message : std::string()));
        // NextDelay also counts this failure. The third failure in a row waits 2 * 2 * 2 = 8
        // seconds; the sixth would wait 64 and is held to 60.
        retryRoutine = StartRoutine(RetryLoad(retry.NextDelay()));
        return;
    }
    retry.Reset();
    engine::Log::Info("Interstitial ad loaded with response : " + ad->GetResponseInfo().text);
    interstitialAd = ad;
    RegisterEventHandlers(ad);
}

engine::Routine MobileInterstitialAd::RetryLoad(float seconds) {
    co_await engine::WaitRealSeconds(seconds);
    // The handle is cleared first because LoadInterstitialAd stops whatever routine it names,
    // which here would be the one making the call.
    retryRoutine = {};
    LoadInterstitialAd();
}

bool MobileInterstitialAd::CheckCanShow() const {
    return interstitialAd && interstitialAd->CanShow();
}

void MobileInterstitialAd::ShowAd(const std::string& /*_place*/, std::function<void()> onClose) {
    if (CheckCanShow()) {
        // Stored even when empty, so a callback left from an earlier showing does not run after
        // this one.
        actionClose = std::move(onClose);
        engine::Log::Info("Showing interstitial ad.");
        interstitialAd->Show();
        return;
    }
    // The caller is not left waiting: onClose runs inside this call, before the error is logged,
    // and actionClose keeps its earlier value.
    if (onClose) {
        onClose();
    }
    engine::Log::Error("Interstitial ad is not ready yet.");
}

void MobileInterstitialAd::Closed() {
    LoadInterstitialAd(); // before the callback: one that asks for another ad at once finds none ready
    if (actionClose) {
        // Calling a copy also keeps the running function alive if the callback assigns a new
        // actionClose.
        std::function<void()> callback = actionClose; // kept for the next showing, as it was
        callback();
    }
}

void MobileInterstitialAd::RegisterEventHandlers(const std::shared_ptr<ads::InterstitialAd>& ad) {
    ad->OnAdPaid = OnMainThread(this, [](MobileInterstitialAd&, const ads::AdValue& value) {
        engine::Log::Info("Interstitial ad paid " + std::to_string(value.value) + " " + value.currencyCode +
                          ".");
    });
    ad->OnAdImpressionRecorded = OnMainThread(
        this, [](MobileInterstitialAd&) { engine::Log::Info("Interstitial ad recorded an impression."); });
    ad->OnAdClicked =
        OnMainThread(this, [](MobileInterstitialAd&) { engine::Log::Info("Interstitial ad was clicked."); });
    ad->OnAdFullScreenContentOpened = OnMainThread(this, [](MobileInterstitialAd&) {
        engine::Log::Info("Interstitial ad full screen content opened.");
    });
    ad->OnAdFullScreenContentClosed = OnMainThread(this, [](MobileInterstitialAd& self) {
        engine::Log::Info("Interstitial ad full screen content closed.");
        self.Closed();
    });
    // A failure to open ends the showing just as closing does, so the caller still gets its
    // callback and a new ad is requested.
    ad->OnAdFullScreenContentFailed =
        OnMainThread(this, [](MobileInterstitialAd& self, const ads::AdError& error) {
            engine::Log::Error("Interstitial ad failed to open full screen content with error : " +
                               error.message);
            self.Closed();
        });
}
