// Builders of the dialogs that several scenes share: the dimming shade, text
// labels, the settings panel with its sound controls and the quit
// confirmation, laid out from a scene's popup data file.
//
//   popups::SettingsLayout layout = popups::ReadSettings(root, "settings");
//   PopupSettingController* settings =
//       popups::BuildSettings(world, *canvas, layout, shade->Handle(), soundManager);
//   PopupExitController* exit =
//       popups::BuildExit(world, *canvas, exitLayout, shadowLayout, {settingsPanel}, false);
//
// Panels are built inactive at scale 0 (their opening tween grows them); the
// shades take the pointer, so nothing below a dialog can be pressed.
//
// Lifetime: the objects belong to the scene being built.
#pragma once

#include "engine/data_reader.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "scenes/screen_widgets.h"

#include <string>
#include <vector>

class PopupExitController;
class PopupSettingController;
class SoundManager;

namespace scenes::popups {

struct ShadowLayout {
    widgets::Placement placement;
    float alpha = 1;
};

// Labels are laid out and built as on every screen (scenes/screen_widgets.h).
using widgets::AddText;
using widgets::ReadText;
using widgets::TextLayout;

struct SliderLayout {
    widgets::Placement placement;
    engine::Vec2 knobSize;
};

struct SettingsLayout {
    widgets::Placement panel, btnMusic, btnSound, btnClose;
    SliderLayout sliderMusic, sliderSound;
    TextLayout ribbon;
};

struct ExitLayout {
    widgets::Placement panel, btnYes, btnNo, farewell;
    TextLayout title, ribbon;
};

// {"position", "size", "alpha"} with alpha in 0..1.
ShadowLayout ReadShadow(engine::DataObject& parent, const char* field);
SettingsLayout ReadSettings(engine::DataObject& parent, const char* field);
// A panel's "ribbon": the title written on the ribbon at its top.
TextLayout ReadRibbon(engine::DataObject& panel);
ExitLayout ReadExit(engine::DataObject& parent, const char* field);

// A full-screen "fade_black" shade that takes the pointer; inactive.
engine::Object* AddShadow(engine::World& world, engine::Object& parent, const std::string& name,
                          const ShadowLayout& layout);
// The panel's title on its ribbon: the text "txtRibbon", its last child.
engine::Text* AddRibbon(engine::World& world, engine::Object& panel, const TextLayout& layout);
// A "panel_popup" image, inactive; at scale 0 unless `startScale` says otherwise.
engine::Object* AddPanel(engine::World& world, engine::Object& parent, const std::string& name,
                         const widgets::Placement& placement, float startScale = 0);
// A slider at value 1 over a track, with a fill and a knob that follow its value.
engine::Slider* AddSlider(engine::World& world, engine::Object& parent, const std::string& name,
                          const SliderLayout& layout);

// The settings panel "popupSetting" (music and sound buttons and sliders bound
// to `sound`'s handlers by name, a close button) and its controller on the root
// object "PopupSettingController". `shadow` is the shade the controller shows
// and hides.
PopupSettingController* BuildSettings(engine::World& world, engine::Object& canvas,
                                      const SettingsLayout& layout, engine::ObjectRef shadow,
                                      SoundManager& sound);

// The quit confirmation: a shade "shadowExit", then the object "PopupExit"
// under the canvas carrying the controller, whose child 0 is the panel
// "popupExit" with the children title, btnYes, btnNo and "farewell" (child 3,
// shown while the game quits).
PopupExitController* BuildExit(engine::World& world, engine::Object& canvas, const ExitLayout& layout,
                               const ShadowLayout& shadow, std::vector<engine::ObjectRef> listPopup,
                               bool isGamePlay);

} // namespace scenes::popups
