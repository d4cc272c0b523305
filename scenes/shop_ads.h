// The advertising parts of the "Shop" scene: the watch-video gold popup and
// the button that opens it (its place from data/scenes/watch_video.json).
// The 100 coins go to the shop's wallet through OnChangeCoin.
//
//   void BuildShopScene(engine::World& world) {
//       ...
//       BuildShopAds(world);
//   }
//
// Objects it adds: the canvas and popup of scenes/watch_video_popup.h, and
// WatchVideoButton/btnWatchVideo on that canvas, below the popup.
//
// Lifetime: the objects belong to the scene being built.
#pragma once

namespace engine {
class World;
}

namespace scenes {

void BuildShopAds(engine::World& world);

} // namespace scenes
