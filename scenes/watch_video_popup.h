// The watch-video gold popup (WatchVideoReceiveGold) and the buttons that open
// it, laid out from data/scenes/watch_video.json.
//
//   engine::Object* canvas = scenes::CreateWatchVideoCanvas(world);
//   WatchVideoReceiveGold* popup = scenes::BuildWatchVideoPopup(world, *canvas);
//   scenes::AddWatchVideoButton(world, *losePanel, *popup, scenes::WatchVideoLayout().openOnLosePanel);
//
// Objects it adds (roots unless indented):
//   WatchVideoCanvas         Canvas over the scene's own (sortingOrder from the data)
//     WatchVideoReceiveGold  the component (BuildWatchVideoPopup); its three children, all inactive:
//       popupWatchVideo      child 0, the frame: a shade that takes the pointer, and the panel
//       offerWatchVideo      child 1: txtOffer, btnXemNhanVang, btnClose, noticeWatchVideo (the notice,
//       inactive) rewardWatchVideo     child 2: txtReward, btnNhanVang
//
// Lifetime: the objects belong to the scene being built.
#pragma once

#include "scenes/screen_widgets.h"

namespace engine {
class World;
class Object;
class Button;
} // namespace engine

class WatchVideoReceiveGold;

namespace scenes {

struct WatchVideoPlacements {
    widgets::Placement openOnLosePanel; // the open button on the battle's loss panel
    widgets::Placement openInShop;      // the open button in the shop
};

// The open buttons' places (the file is read once).
const WatchVideoPlacements& WatchVideoLayout();

// The root canvas "WatchVideoCanvas", drawn over the scene's other canvases.
engine::Object* CreateWatchVideoCanvas(engine::World& world);
// The popup as the last child of `canvas` (on top of what it holds so far).
WatchVideoReceiveGold* BuildWatchVideoPopup(engine::World& world, engine::Object& canvas);

// A "btn_video" button "btnWatchVideo" under `parent` bound to the popup's "Open".
engine::Button* AddWatchVideoButton(engine::World& world, engine::Object& parent,
                                    WatchVideoReceiveGold& popup, const widgets::Placement& placement);

} // namespace scenes
