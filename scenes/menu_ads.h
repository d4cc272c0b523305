// The advertising controllers of the "Menu" scene: the rewarded-video
// controller, which survives every later scene load (a Menu loaded again
// brings a second one that removes itself), and the app-open manager, with
// its units and test switch from data/ads.json.
//
//   void BuildMenuScene(engine::World& world) {
//       ...
//       BuildMenuAds(world);
//   }
//
// Objects it adds (roots): MobileRewardAd, AppOpenAdManager.
//
// Lifetime: the objects belong to the scene being built (the rewarded
// controller then keeps itself across scenes).
#pragma once

namespace engine {
class World;
}

namespace scenes {

void BuildMenuAds(engine::World& world);

} // namespace scenes
