/*
 * Puts the watch-video popup and the button that opens it together on one canvas.
 */
#include "scenes/shop_ads.h"

#include "ads/watch_video_receive_gold.h"
#include "engine/world.h"
#include "scenes/watch_video_popup.h"

namespace scenes {

void BuildShopAds(engine::World& world) {
    engine::Object* canvas = CreateWatchVideoCanvas(world);
    // Only the empty holder is made here, since the button itself needs the popup built next.
    engine::Object* button = world.CreateObject("WatchVideoButton", canvas).Get(); // under the popup
    WatchVideoReceiveGold* popup = BuildWatchVideoPopup(world, *canvas);
    AddWatchVideoButton(world, *button, *popup, WatchVideoLayout().openInShop);
}

} // namespace scenes
