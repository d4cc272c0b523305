// The popups of the "GamePlay" scene, laid out from data/scenes/gameplay_popups.json:
// the game-over popup (win and loss panels, shade, revival dialog, notice,
// loading overlay), the pause button and popup, the settings panel, the quit
// confirmation (isGamePlay set) and the wallet with its label.
//
//   BuildHud(...);                                        // the HUD canvas exists
//   scenes::BuildGamePlayPopups(world, *world.Find("Canvas"));
//
// Objects it adds (roots unless under the canvas):
//   PopupGameOver, CoinManager, PopupPause, PopupSettingController   the components
//   SoundManager           only when the scene has none yet (clips of "GamePlay")
//   canvas: walletBackground, walletIcon, txtWallet                     the wallet
//           btnPause                                                    ClickBtnPause
//           shadowPopup, popupWin, popupLose, dialogResu, txtThongBao  the game over
//           shadowPause, popupPause, popupSetting                      pause and settings
//           shadowExit, PopupExit/popupExit                            the quit confirmation
//           popupLoadScene                                             on top of everything
// The quit confirmation hides and restores the pause panel and the settings
// panel. The settings' shade is the pause shade: the settings open from the
// pause panel, and closing them clears both.
//
// Lifetime: the objects belong to the scene being built.
#pragma once

namespace engine {
class World;
class Object;
} // namespace engine

namespace scenes {

void BuildGamePlayPopups(engine::World& world, engine::Object& canvas);

} // namespace scenes
