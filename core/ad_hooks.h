// How the screens reach the advertising controllers without including them.
//
// The game-over popup asks the interstitial controller for an ad after a win
// and the rewarded controller for the video that revives the fighter. The ad
// controllers (ads/) fill these two hooks once, with functions that go through
// their static `instance` at the time of the call:
//
//   AdHooks::showInterstitial = [](const std::string& place, std::function<void()> onClose) {
//       if (MobileInterstitialAd::instance) MobileInterstitialAd::instance->ShowAd(place, onClose);
//   };
//   AdHooks::rewardedAd = [] {
//       return MobileRewardAd::instance ? MobileRewardAd::instance->rewardBasedVideoAd : nullptr;
//   };
//
// An empty hook counts as "no controller in this scene": no interstitial is
// shown, and no rewarded ad can be shown. Tests set the hooks to fakes and
// clear them again.
//
// Lifetime: plain globals for the whole run. Main thread only (set them and
// call them from the main thread; what a shown ad calls back may come from
// another thread and is handed to engine::MainThreadQueue by the caller).
#pragma once

#include "engine/ads.h"

#include <functional>
#include <memory>
#include <string>

namespace AdHooks {

// The interstitial controller's ShowAd(place, onClose); onClose may be empty.
inline std::function<void(const std::string& place, std::function<void()> onClose)> showInterstitial;

// The rewarded ad the rewarded controller holds now, or nullptr.
inline std::function<std::shared_ptr<engine::ads::RewardedAd>()> rewardedAd;

} // namespace AdHooks
