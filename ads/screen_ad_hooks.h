// Connects the screens' ad hooks (core/ad_hooks.h) to the controllers of
// this folder: the interstitial goes to MobileInterstitialAd::instance, the
// rewarded ad comes from MobileRewardAd::instance, both looked up at the
// moment of the call (so a scene without a controller shows nothing).
//
//   InstallScreenAdHooks();   // once, when the game starts (game/game_app.cpp)
//
// Lifetime: the hooks are globals for the run; installing again is harmless.
#pragma once

void InstallScreenAdHooks();
