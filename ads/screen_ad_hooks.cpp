/*
 * Fills two global hooks with lambdas that look up the current controller on each call, so a
 * controller that appears or goes later needs no new installation.
 */
#include "ads/screen_ad_hooks.h"

#include "ads/mobile_interstitial_ad.h"
#include "ads/mobile_reward_ad.h"
#include "core/ad_hooks.h"

#include <utility>

void InstallScreenAdHooks() {
    AdHooks::showInterstitial = [](const std::string& place, std::function<void()> onClose) {
        if (MobileInterstitialAd* interstitial = MobileInterstitialAd::instance.Get()) {
            interstitial->ShowAd(place, std::move(onClose));
        }
    };
    AdHooks::rewardedAd = []() -> std::shared_ptr<engine::ads::RewardedAd> {
        MobileRewardAd* rewards = MobileRewardAd::instance.Get();
        // Null means either no controller or no loaded ad.
        return rewards ? rewards->rewardBasedVideoAd : nullptr;
    };
}
