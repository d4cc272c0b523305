/*
 * Adds two advertising objects to the world: the rewarded one is left as constructed, while the
 * app-open one receives its test switch and both platforms' unit ids from the ad settings.
 */
#include "scenes/menu_ads.h"

#include "ads/ad_settings.h"
#include "ads/app_open_ad_manager.h"
#include "ads/mobile_reward_ad.h"
#include "engine/world.h"

namespace scenes {

void BuildMenuAds(engine::World& world) {
    const AdSettings& settings = AdSettings::Get();
    (void)world.CreateObject("MobileRewardAd")->AddComponent<MobileRewardAd>();

    auto* appOpen = world.CreateObject("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
    appOpen->isTesst = settings.appOpen.isTest;
    appOpen->AD_UNIT_ID_Android = settings.appOpen.androidUnit;
    appOpen->AD_UNIT_ID_Ios = settings.appOpen.iosUnit;
}

} // namespace scenes
