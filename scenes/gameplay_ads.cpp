/*
 * Adds the interstitial controller and the watch-video popup to a scene, then puts a button that
 * opens the popup on each loss panel found. The game-over popups must already exist, because they
 * are searched for once, here.
 */
#include "scenes/gameplay_ads.h"

#include "ads/ad_settings.h"
#include "ads/mobile_interstitial_ad.h"
#include "engine/world.h"
#include "scenes/watch_video_popup.h"
#include "screens/popup_game_over.h"

namespace scenes {

void BuildGamePlayAds(engine::World& world) {
    const AdSettings& settings = AdSettings::Get();
    auto* interstitial = world.CreateObject("MobileInterstitialAd")->AddComponent<MobileInterstitialAd>();
    interstitial->isTest = settings.interstitial.isTest;

    WatchVideoReceiveGold* popup = BuildWatchVideoPopup(world, *CreateWatchVideoCanvas(world));
    for (PopupGameOver* gameOver : world.FindComponents<PopupGameOver>(true)) {
        // A popup without a loss panel gets no button.
        if (engine::Object* lose = gameOver->popupLose.Get()) {
            AddWatchVideoButton(world, *lose, *popup, WatchVideoLayout().openOnLosePanel);
        }
    }
}

} // namespace scenes
