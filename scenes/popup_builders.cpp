/*
 * Turns sections of a scene's popup data into layout structs, and those structs into the object
 * trees of the settings panel and the quit confirmation. Range checks happen while reading; the
 * builders take the numbers as they come. Shades and panels start inactive, and the controllers
 * receive handles to them. Slider listeners keep the fill, the knob and the button pictures in
 * step with the value, and each one is also run once by hand so that the first picture matches the
 * starting value.
 */
#include "scenes/popup_builders.h"

#include "engine/assets.h"
#include "engine/world.h"
#include "scenes/sprite_names.h"
#include "screens/popup_exit_controller.h"
#include "screens/popup_setting_controller.h"
#include "screens/sound_manager.h"

namespace scenes::popups {

namespace w = widgets;

ShadowLayout ReadShadow(engine::DataObject& parent, const char* field) {
    engine::DataObject o = parent.Object(field);
    ShadowLayout layout;
    layout.placement = w::ReadPlacementOf(o);
    layout.alpha = o.FloatAtLeast("alpha", 0);
    // With the lower bound of the line before, this keeps alpha in 0..1: 0 and 1 both pass, 1.2 is
    // reported against the field.
    o.Require(layout.alpha <= 1, "alpha", "must be at most 1");
    return layout;
}

namespace {

SliderLayout ReadSlider(engine::DataObject& parent, const char* field) {
    engine::DataObject o = parent.Object(field);
    SliderLayout layout;
    layout.placement = w::ReadPlacementOf(o);
    layout.knobSize = w::ReadVec2(o, "knobSize");
    // Both sides must be above zero; AddSlider uses x a second time, as the slider's knobWidth.
    o.Require(layout.knobSize.x > 0 && layout.knobSize.y > 0, "knobSize", "must be positive");
    return layout;
}

// The panel's own placement stands directly in the section's object, beside the entries of its
// children, so there is no field name to pass.
w::Placement ReadPanel(engine::DataObject& o) {
    return w::ReadPlacementOf(o);
}

} // namespace

SettingsLayout ReadSettings(engine::DataObject& parent, const char* field) {
    engine::DataObject o = parent.Object(field);
    SettingsLayout layout;
    layout.panel = ReadPanel(o);
    layout.btnMusic = w::ReadPlacement(o, "btnMusic");
    layout.sliderMusic = ReadSlider(o, "sliderMusic");
    layout.btnSound = w::ReadPlacement(o, "btnSound");
    layout.sliderSound = ReadSlider(o, "sliderSound");
    layout.btnClose = w::ReadPlacement(o, "btnClose");
    layout.ribbon = ReadRibbon(o);
    return layout;
}

TextLayout ReadRibbon(engine::DataObject& panel) {
    return ReadText(panel, "ribbon", true);
}

engine::Text* AddRibbon(engine::World& world, engine::Object& panel, const TextLayout& layout) {
    engine::Text* ribbon = AddText(world, panel, "txtRibbon", layout);
    // Set after AddText, so that white wins over whatever colour the label was built with.
    ribbon->color = engine::Color::White();
    return ribbon;
}

ExitLayout ReadExit(engine::DataObject& parent, const char* field) {
    engine::DataObject o = parent.Object(field);
    ExitLayout layout;
    layout.panel = ReadPanel(o);
    layout.title = ReadText(o, "txtTitle", true);
    layout.btnYes = w::ReadPlacement(o, "btnYes");
    layout.btnNo = w::ReadPlacement(o, "btnNo");
    layout.farewell = w::ReadPlacement(o, "farewell");
    layout.ribbon = ReadRibbon(o);
    return layout;
}

engine::Object* AddShadow(engine::World& world, engine::Object& parent, const std::string& name,
                          const ShadowLayout& layout) {
    engine::Image* image = w::AddPicture(world, parent, name, "fade_black", layout.placement);
    image->raycastTarget = true;
    // Only the alpha of the tint changes, so the same picture gives a light or a dark shade as the
    // scene's data asks.
    image->color.a = layout.alpha;
    image->GetObject().SetActive(false);
    return &image->GetObject();
}

engine::Object* AddPanel(engine::World& world, engine::Object& parent, const std::string& name,
                         const widgets::Placement& placement, float startScale) {
    engine::Image* panel = w::AddPicture(world, parent, name, "panel_popup", placement);
    panel->raycastTarget = true; // a press on the panel stays on it
    engine::Object& object = panel->GetObject();
    // At the default scale of 0 an activated panel still shows nothing until something grows it; a
    // caller without an opening tween has to pass 1.
    object.GetTransform().SetLocalScale({startScale, startScale, startScale});
    object.SetActive(false);
    return &object;
}

engine::Slider* AddSlider(engine::World& world, engine::Object& parent, const std::string& name,
                          const SliderLayout& layout) {
    auto* slider = world.CreateObject(name, &parent)->AddComponent<engine::Slider>();
    w::Place(*slider, layout.placement);
    // Its touch area (hitSize, from the layout) holds the whole knob at either end and a
    // finger's reach around the track; a press on the knob grabs it where it is.
    slider->knobWidth = layout.knobSize.x;
    // Set before any listener is added, so this first value reaches no handler; BuildSettings
    // binds the sound manager only after this function has returned.
    slider->SetValue(1); // the default volume, so that a fresh start stores nothing

    engine::Object& object = slider->GetObject();
    // Track and fill share the slider's full size at offset 0, so a full fill covers the track
    // exactly.
    const w::Placement bar{{0, 0}, layout.placement.size};
    (void)w::AddPicture(world, object, name + "Track", "slider_track", bar);
    // Held as references that can turn null, not as raw pointers: the listener below outlives this
    // call and skips a picture that is gone.
    engine::ComponentRef<engine::Image> fill =
        w::AddPicture(world, object, name + "Fill", "slider_fill", bar);
    engine::ComponentRef<engine::Image> knob =
        w::AddPicture(world, object, name + "Knob", "slider_knob", {{0, 0}, layout.knobSize});
    const float width = layout.placement.size.x;
    auto follow = [fill, knob, width](float value) {
        if (engine::Image* f = fill.Get()) {
            f->SetFillAmount(value);
        }
        if (engine::Image* k = knob.Get()) {
            // Offset 0 is the middle of the track, hence the 0.5. With a width of 400, value 0
            // puts the knob at -200, 0.25 at -100 and 1 at 200.
            k->anchoredPosition.x = (value - 0.5f) * width;
        }
    };
    // The value was set before the listener existed, so without this call the knob would stay at
    // offset 0, in the middle, while the slider stands at 1.
    follow(slider->Value());
    slider->AddValueChangedListener(follow);
    return slider;
}

namespace {

// The button shows its "off" picture while the slider's volume is 0 (muted by
// the button or slid down), its "on" picture otherwise.
void ShowMutedOnButton(engine::Slider& slider, engine::Button& button, const char* on, const char* off) {
    engine::ComponentRef<engine::Button> target = &button;
    // Both sprites are looked up once here, not at each step of a drag.
    const engine::Sprite* onSprite = SpriteNamed(on);
    const engine::Sprite* offSprite = SpriteNamed(off);
    auto show = [target, onSprite, offSprite](float value) {
        if (engine::Button* b = target.Get()) {
            // Only 0 or less counts as muted: 0.01 still shows the "on" picture.
            b->sprite = value <= 0 ? offSprite : onSprite;
        }
    };
    show(slider.Value());
    slider.AddValueChangedListener(show);
}

} // namespace

PopupSettingController* BuildSettings(engine::World& world, engine::Object& canvas,
                                      const SettingsLayout& layout, engine::ObjectRef shadow,
                                      SoundManager& sound) {
    // The controller sits on a root object of its own, so hiding the panel does not switch it off.
    auto* controller = world.CreateObject("PopupSettingController")->AddComponent<PopupSettingController>();
    engine::Object* panel = AddPanel(world, canvas, "popupSetting", layout.panel);

    engine::Button* musicButton =
        w::AddButton(world, *panel, "btnMusic", "btn_music_on", layout.btnMusic, &sound, "BtnMusic");
    engine::Slider* music = AddSlider(world, *panel, "sliderMusic", layout.sliderMusic);
    music->BindValueChanged(&sound, "SliderMusic");
    ShowMutedOnButton(*music, *musicButton, "btn_music_on", "btn_music_off");
    // The link goes both ways: the slider calls the manager's handler by name, and the manager is
    // given the slider. The same pair of steps follows for the sound effects.
    sound.sliderMusic = music;
    engine::Button* soundButton =
        w::AddButton(world, *panel, "btnSound", "btn_sound_on", layout.btnSound, &sound, "BtnSound");
    engine::Slider* effects = AddSlider(world, *panel, "sliderSound", layout.sliderSound);
    effects->BindValueChanged(&sound, "SliderSound");
    ShowMutedOnButton(*effects, *soundButton, "btn_sound_on", "btn_sound_off");
    sound.sliderSound = effects;
    w::AddButton(world, *panel, "btnClose", "btn_close", layout.btnClose, controller, "ClickBtnExit");
    (void)AddRibbon(world, *panel, layout.ribbon);

    // The controller opens and closes these two objects, so both must be set before its handlers
    // run. The shade comes from the caller, which has to create it before the panel to keep it
    // underneath.
    controller->popupSetting = panel->Handle();
    controller->shadowPopup = shadow;
    return controller;
}

PopupExitController* BuildExit(engine::World& world, engine::Object& canvas, const ExitLayout& layout,
                               const ShadowLayout& shadow, std::vector<engine::ObjectRef> listPopup,
                               bool isGamePlay) {
    engine::Object* shade = AddShadow(world, canvas, "shadowExit", shadow);
    // This holder stays active while the panel inside it is hidden, so the controller keeps
    // working when the dialog is closed.
    engine::Object* holder = world.CreateObject("PopupExit", &canvas).Get();
    auto* controller = holder->AddComponent<PopupExitController>();
    engine::Object* panel = AddPanel(world, *holder, "popupExit", layout.panel); // child 0

    (void)AddText(world, *panel, "txtTitle", layout.title);
    w::AddButton(world, *panel, "btnYes", "btn_yes", layout.btnYes, controller, "ClickBtnYes");
    w::AddButton(world, *panel, "btnNo", "btn_no", layout.btnNo, controller, "ClickBtnNo");
    // Position counts among the panel's children: title 0, btnYes 1, btnNo 2, farewell 3. Adding a
    // child above this line would shift the farewell picture, and the ribbon has to come after it.
    engine::Image* farewell = w::AddPicture(world, *panel, "farewell", "loading_overlay", layout.farewell);
    farewell->GetObject().SetActive(false); // child 3: shown while the game quits
    (void)AddRibbon(world, *panel, layout.ribbon);

    controller->objShadow = shade->Handle();
    controller->popupExit = panel->Handle();
    controller->listPopup = std::move(listPopup);
    controller->isGamePlay = isGamePlay;
    return controller;
}

} // namespace scenes::popups
