/*
 * Sets up the ad network and keeps a rewarded ad ready for callers that show it themselves. Awake
 * settles which controller is `instance`, and that one's Start initialises the network, whose
 * answer triggers the first request. OnLoaded stores the ad or schedules RetryLoad, and the end of
 * a showing leads back to RequestRewardedVideo.
 */
#include "ads/mobile_reward_ad.h"

#include "ads/ad_settings.h"
#include "ads/main_thread_callback.h"
#include "engine/log.h"
#include "engine/world.h"

#include <string>

namespace ads = engine::ads;

MobileRewardAd::MobileRewardAd() : IdRewardedVideoAndroid(AdSettings::Get().rewarded.androidUnit) {
    RegisterHandler("RequestRewardedVideo", [this](int) { RequestRewardedVideo(); });
}

void MobileRewardAd::Awake() {
    // The first controller to wake claims the empty reference; one that finds another controller
    // there has its own object destroyed.
    if (!instance) {
        instance = this;
    } else if (instance.Get() != this) {
        GetWorld().Destroy(ObjectHandle());
    }
    GetObject().KeepAcrossScenes();
}

void MobileRewardAd::Start() {
    if (instance.Get() != this) {
        return; // a second controller, on its way out
    }
    // Without a network nothing is requested, and callers find rewardBasedVideoAd empty.
    if (ads::AdNetwork* network = GetWorld().Ads()) {
        // The status is not looked at: the first load follows in any case.
        network->Initialize(OnMainThread(this, [](MobileRewardAd& self, const ads::InitializationStatus&) {
            self.RequestRewardedVideo();
        }));
    }
}

void MobileRewardAd::RequestRewardedVideo() {
    // A waiting retry is dropped, so that it cannot fire later and destroy the ad this request
    // brings.
    if (retryRoutine) {
        StopRoutine(retryRoutine);
        retryRoutine = {};
    }
    if (rewardBasedVideoAd) {
        // Destroy is called explicitly because reset gives up just this reference, and another
        // holder could keep the ad object alive.
        rewardBasedVideoAd->Destroy();
        rewardBasedVideoAd.reset();
    }
    engine::Log::Info("Loading the rewarded ad.");
    ads::AdRequest request; // no keywords, no extras
    if (ads::AdNetwork* network = GetWorld().Ads()) {
        network->LoadRewarded(
            IdRewardedVideoAndroid, request,
            OnMainThread(this, [](MobileRewardAd& self, const std::shared_ptr<ads::RewardedAd>& ad,
                                  const std::optional<ads::AdError>& error) { self.OnLoaded(ad, error); }));
    }
}

void MobileRewardAd::OnLoaded(const std::shared_ptr<ads::RewardedAd>& ad,
                              const std::optional<ads::AdError>& error) {
    // An ad that comes with an error counts as a failure and is not stored; the message stays
    // empty if there is no error object.
    if (!ad || error) {
        engine::Log::Error("Rewarded ad failed to load an ad with error : " +
                           (error ? error->message : std::string()));
        retryRoutine = StartRoutine(RetryLoad(retry.NextDelay()));
        return;
    }
    retry.Reset();
    engine::Log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().text);
    rewardBasedVideoAd = ad;
    RegisterEventHandlers(ad);
}

engine::Routine MobileRewardAd::RetryLoad(float seconds) {
    co_await engine::WaitRealSeconds(seconds);
    // Cleared before the request, which would otherwise stop the routine it is being called from.
    retryRoutine = {};
    RequestRewardedVideo();
}

// Attached at load time because callers call Show on the ad directly, leaving this class no later
// point to do it.
void MobileRewardAd::RegisterEventHandlers(const std::shared_ptr<ads::RewardedAd>& ad) {
    ad->OnAdPaid = OnMainThread(this, [](MobileRewardAd&, const ads::AdValue& value) {
        engine::Log::Info("Rewarded ad paid " + std::to_string(value.value) + " " + value.currencyCode + ".");
    });
    ad->OnAdImpressionRecorded =
        OnMainThread(this, [](MobileRewardAd&) { engine::Log::Info("Rewarded ad recorded an impression."); });
    ad->OnAdClicked =
        OnMainThread(this, [](MobileRewardAd&) { engine::Log::Info("Rewarded ad was clicked."); });
    ad->OnAdFullScreenContentOpened = OnMainThread(
        this, [](MobileRewardAd&) { engine::Log::Info("Rewarded ad full screen content opened."); });
    // The reload follows any closing, whether or not the reward was earned.
    ad->OnAdFullScreenContentClosed = OnMainThread(this, [](MobileRewardAd& self) {
        engine::Log::Info("Rewarded ad full screen content closed.");
        self.RequestRewardedVideo();
    });
    ad->OnAdFullScreenContentFailed =
        OnMainThread(this, [](MobileRewardAd& self, const ads::AdError&) { self.RequestRewardedVideo(); });
}
