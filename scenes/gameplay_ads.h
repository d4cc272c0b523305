// The advertising parts of the "GamePlay" scene: the interstitial controller
// that the win routine asks for an ad, with its test switch from
// data/ads.json, and the watch-video gold popup with its open button on the
// game-over popup's loss panel.
//
//   void BuildGamePlayScene(engine::World& world) {
//       ...
//       BuildGamePlayPopups(world, canvas);   // the loss panel exists
//       BuildGamePlayAds(world);
//   }
//
// Objects it adds: the root MobileInterstitialAd, the popup of
// scenes/watch_video_popup.h, and btnWatchVideo on the loss panel (only when
// the scene has a game-over popup with a loss panel).
//
// Lifetime: the objects belong to the scene being built.
#pragma once

namespace engine {
class World;
}

namespace scenes {

void BuildGamePlayAds(engine::World& world);

} // namespace scenes
