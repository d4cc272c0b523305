// How the battle, the end-of-battle popup and the watch-video reward reach
// each other without including each other (battle/, screens/ and ads/ sit side
// by side and include only core/ and engine/).
//
// The popup (screens/popup_game_over.h) fills its three hooks and the fighter
// (battle/main_character_controller.h) fills its one, each when the first of
// its kind is made, with a function that finds the live component at the
// moment of the call:
//
//   GameOverHooks::openRevivalDialog = [] {
//       if (PopupGameOver* popup = PopupGameOver::Instance()) popup->OpenDialogRes();
//   };
//
// Callers test a hook before calling it. An empty hook, or one whose component
// is gone, does nothing: a battle without a popup (tests) still ends.
//
// Lifetime: plain globals for the whole run; main thread only.
#pragma once

#include <functional>

namespace engine {
class World;
}

namespace GameOverHooks {

// The fighter's death routine opens the revival dialog.
inline std::function<void()> openRevivalDialog;
// The last boss's death shows the win panel.
inline std::function<void()> showWin;
// The watch-video popup hides the loss panel while it is open, and shows it again.
inline std::function<void(bool active)> setLosePanelActive;
// A watched video revives the fighter of `world`.
inline std::function<void(engine::World& world)> reviveFighter;

} // namespace GameOverHooks
