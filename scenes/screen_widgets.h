// Small builders shared by the screen scenes: pictures, buttons bound to a
// handler by name, the full-screen fade layer, and layout fields read from a
// scene's data file.
//
//   engine::Object* canvas = scenes::widgets::CreateCanvas(world);
//   scenes::widgets::AddButton(world, *canvas, "btnPlay", "btn_play", {0, -200}, {320, 150}, menu,
//   "ClickBtnPlay"); engine::Object* fade = scenes::widgets::AddFadeLayer(world, *canvas, "shadowGame",
//   fadeLayout);
//
// Widgets that only show something do not take the pointer; neither does the
// fade layer or an overlay, so what guards a transition is the screen's own
// logic, not a widget in the way.
//
// Lifetime: the objects belong to the scene being built.
#pragma once

#include "engine/data_reader.h"
#include "engine/math.h"
#include "engine/ui.h"
#include "scenes/data_fields.h"

#include <string>

namespace engine {
class World;
class Object;
class Component;
} // namespace engine

namespace scenes::widgets {

// Where a widget sits in its parent (engine/ui.h): "position" is the offset
// from the anchor point to the pivot, "size" its size (on a stretched axis,
// added to the stretched span). In the data, "anchor" names the point of the
// parent it holds to ("center" when left out, "top", "bottom", "left",
// "right", "topLeft", "topRight", "bottomLeft", "bottomRight"), and the pivot
// is that same point of the widget; "stretch" fills the parent and "screen"
// the whole screen past the safe area (sizes are then insets, 0 for none);
// "aspect": "cover" or "fit" keeps the size's aspect and covers or fits the
// parent ("cover" covers the whole screen). "pivot": [x, y] overrides the pivot.
// "hitSize": [w, h] is the least size of a control's touch area (engine::HitRect),
// for a picture smaller than a thumb's target.
struct Placement {
    engine::Vec2 position;
    engine::Vec2 size;
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::AspectMode aspect = engine::AspectMode::None;
    bool ignoreSafeArea = false;
    engine::Vec2 hitSize{};
};

// A label: where it stands, its font size and (for fixed labels) its text.
struct TextLayout {
    Placement placement;
    float fontSize = 0;
    std::string text;
};

// Gives the widget the placement's anchors, pivot, offset, size and aspect.
void Place(engine::RectWidget& widget, const Placement& placement);

// The fade layer: its size (larger than any screen) and its two animations.
struct FadeLayout {
    engine::Vec2 size;
    float hideLength = 0; // "hide": fades the scene in
    float showLength = 0; // "show": covers the screen
};

using scenes::ReadVec2; // scenes/data_fields.h
// {"position": [x, y], "size": [w, h]} with a positive size (but on stretched
// axes), and the optional "anchor", "aspect", "pivot" and "hitSize".
Placement ReadPlacement(engine::DataObject& parent, const char* field);
// The same, read from the object itself.
Placement ReadPlacementOf(engine::DataObject& o);
// {"size": [w, h], "hideLength": s, "showLength": s}.
FadeLayout ReadFade(engine::DataObject& parent, const char* field);
// {"position", "size", "fontSize"}, and "text" when withText: the object itself, or its field.
TextLayout ReadTextObject(engine::DataObject& o, bool withText);
TextLayout ReadText(engine::DataObject& parent, const char* field, bool withText);

engine::Object* CreateCanvas(engine::World& world);
// An image that does not take the pointer.
engine::Image* AddPicture(engine::World& world, engine::Object& parent, const std::string& name,
                          const std::string& sprite, const Placement& placement);
engine::Button* AddButton(engine::World& world, engine::Object& parent, const std::string& name,
                          const std::string& sprite, const Placement& placement, engine::Component* target,
                          const std::string& handler);
// A label as laid out; it does not take the pointer.
engine::Text* AddText(engine::World& world, engine::Object& parent, const std::string& name,
                      const TextLayout& layout);
// A full-screen "fade_black" image with an Animator holding the clips "hide"
// (the black fades out over hideLength) and "show" (it fades in over
// showLength), both eased in and out; active and black until a clip plays.
engine::Object* AddFadeLayer(engine::World& world, engine::Object& canvas, const std::string& name,
                             const FadeLayout& layout);

} // namespace scenes::widgets
