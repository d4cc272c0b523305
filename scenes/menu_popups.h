// The popups of the main menu, laid out from data/scenes/menu_popups.json: the
// settings button and panel (PopupSettingController, with the scene's sound
// manager's music and sound buttons and sliders) and the quit confirmation
// (PopupExitController, isGamePlay false, opened by the back key on Android).
//
//   (void)BuildSoundManager(world, "Menu");   // first: the settings bind to it
//   scenes::BuildMenuPopups(world, *canvas);
//   // then the loading overlay and the fade layer, which stay on top
//
// Objects it adds: the root "PopupSettingController"; under the canvas
// btnSetting, shadowSetting, popupSetting, shadowExit and PopupExit/popupExit.
// The quit confirmation hides and restores the settings panel. A scene
// without a SoundManager gets one with the "Menu" clips.
//
// Lifetime: the objects belong to the scene being built.
#pragma once

namespace engine {
class World;
class Object;
} // namespace engine

namespace scenes {

void BuildMenuPopups(engine::World& world, engine::Object& canvas);

} // namespace scenes
