/*
 * Turns entries of the data files into plain layout structs, and those structs into widgets. The
 * Read functions check an entry through its DataObject and return a Placement, TextLayout or
 * FadeLayout. The Add functions create a named object under a parent, give it its component and
 * copy the placement onto it through Place. The structs hold no world objects, so a layout read
 * once can serve many builds.
 */
#include "scenes/screen_widgets.h"

#include "engine/animator.h"
#include "engine/assets.h"
#include "engine/world.h"
#include "scenes/sprite_names.h"

#include <vector>

namespace scenes::widgets {

namespace {

struct NamedAnchor {
    const char* name;
    engine::Vec2 point;
};

// Points are fractions of the parent, x to the right and y up: {0, 0} is its bottom left corner
// and {1, 1} its top right.
constexpr NamedAnchor kAnchors[] = {
    {"center", {0.5f, 0.5f}}, {"top", {0.5f, 1}},     {"bottom", {0.5f, 0}},
    {"left", {0, 0.5f}},      {"right", {1, 0.5f}},   {"topLeft", {0, 1}},
    {"topRight", {1, 1}},     {"bottomLeft", {0, 0}}, {"bottomRight", {1, 0}},
};

void ReadAnchor(engine::DataObject& o, Placement& placement) {
    if (!o.Has("anchor")) {
        return;
    }
    const std::string name = o.String("anchor");
    // Both names span the parent from corner to corner and leave the pivot at the centre; they
    // differ only in whether the safe area is ignored.
    if (name == "stretch" || name == "screen") {
        placement.anchorMin = {0, 0};
        placement.anchorMax = {1, 1};
        placement.ignoreSafeArea = name == "screen";
        return;
    }
    for (const NamedAnchor& anchor : kAnchors) {
        if (name == anchor.name) {
            // Equal anchors mean no stretching. With the pivot on the same point, "topRight" and a
            // position of [-20, -20] put the widget's top right corner 20 units inside the
            // parent's.
            placement.anchorMin = placement.anchorMax = placement.pivot = anchor.point;
            return;
        }
    }
    o.Fail("anchor", "must be center, top, bottom, left, right, topLeft, topRight, bottomLeft, "
                     "bottomRight, stretch or screen");
}

} // namespace

Placement ReadPlacementOf(engine::DataObject& o) {
    Placement placement{ReadVec2(o, "position"), ReadVec2(o, "size")};
    ReadAnchor(o, placement);
    if (o.Has("aspect")) {
        const std::string aspect = o.String("aspect");
        o.Require(aspect == "cover" || aspect == "fit", "aspect", "must be cover or fit");
        placement.aspect = aspect == "cover" ? engine::AspectMode::Cover : engine::AspectMode::Fit;
        // "cover" turns the safe area off, but "fit" does not turn it back on, so a "screen"
        // anchor keeps its effect with either.
        placement.ignoreSafeArea = placement.ignoreSafeArea || aspect == "cover";
    }
    // Has to come after ReadAnchor, which writes the pivot too; read earlier, an explicit pivot
    // would be lost to the one of a named anchor point.
    if (o.Has("pivot")) {
        placement.pivot = ReadVec2(o, "pivot");
    }
    if (o.Has("hitSize")) {
        placement.hitSize = ReadVec2(o, "hitSize");
        o.Require(placement.hitSize.x > 0 && placement.hitSize.y > 0, "hitSize", "must be positive");
    }
    // An axis is stretched when its two anchors differ. Its size is then added to the span, so
    // zero or a negative inset is valid there: [0, 0] passes with "stretch" but fails with
    // "center".
    const bool stretchedX = placement.anchorMin.x != placement.anchorMax.x;
    const bool stretchedY = placement.anchorMin.y != placement.anchorMax.y;
    o.Require((stretchedX || placement.size.x > 0) && (stretchedY || placement.size.y > 0), "size",
              "must be positive");
    return placement;
}

Placement ReadPlacement(engine::DataObject& parent, const char* field) {
    engine::DataObject o = parent.Object(field);
    return ReadPlacementOf(o);
}

// Copies the placement field by field, so a field added to Placement has no effect on widgets
// until it is copied here as well.
void Place(engine::RectWidget& widget, const Placement& placement) {
    widget.anchorMin = placement.anchorMin;
    widget.anchorMax = placement.anchorMax;
    widget.pivot = placement.pivot;
    widget.anchoredPosition = placement.position;
    widget.size = placement.size;
    widget.aspect = placement.aspect;
    widget.ignoreSafeArea = placement.ignoreSafeArea;
    widget.hitSize = placement.hitSize;
}

TextLayout ReadTextObject(engine::DataObject& o, bool withText) {
    TextLayout layout;
    layout.placement = ReadPlacementOf(o);
    layout.fontSize = o.PositiveFloat("fontSize");
    if (withText) {
        layout.text = o.NonEmptyString("text");
    }
    return layout;
}

TextLayout ReadText(engine::DataObject& parent, const char* field, bool withText) {
    engine::DataObject o = parent.Object(field);
    return ReadTextObject(o, withText);
}

engine::Text* AddText(engine::World& world, engine::Object& parent, const std::string& name,
                      const TextLayout& layout) {
    auto* label = world.CreateObject(name, &parent)->AddComponent<engine::Text>();
    Place(*label, layout.placement);
    label->fontSize = layout.fontSize;
    label->text = layout.text;
    return label;
}

FadeLayout ReadFade(engine::DataObject& parent, const char* field) {
    engine::DataObject o = parent.Object(field);
    FadeLayout layout;
    layout.size = ReadVec2(o, "size");
    o.Require(layout.size.x > 0 && layout.size.y > 0, "size", "must be positive");
    // The lengths must be positive because FadeKeys spreads its keys over them; a length of zero
    // would put all the keys at time 0.
    layout.hideLength = o.PositiveFloat("hideLength");
    layout.showLength = o.PositiveFloat("showLength");
    return layout;
}

engine::Object* CreateCanvas(engine::World& world) {
    // Created without a parent and named "Canvas"; a caller that adds a second canvas can rename
    // it, as the replay controls do.
    engine::Object* canvas = world.CreateObject("Canvas").Get();
    canvas->AddComponent<engine::Canvas>();
    return canvas;
}

engine::Image* AddPicture(engine::World& world, engine::Object& parent, const std::string& name,
                          const std::string& sprite, const Placement& placement) {
    auto* image = world.CreateObject(name, &parent)->AddComponent<engine::Image>();
    image->sprite = SpriteNamed(sprite);
    Place(*image, placement);
    // A picture may lie over a button, and the fade layer made from one covers the screen, so it
    // must let presses through.
    image->raycastTarget = false;
    return image;
}

engine::Button* AddButton(engine::World& world, engine::Object& parent, const std::string& name,
                          const std::string& sprite, const Placement& placement, engine::Component* target,
                          const std::string& handler) {
    auto* button = world.CreateObject(name, &parent)->AddComponent<engine::Button>();
    button->sprite = SpriteNamed(sprite);
    Place(*button, placement);
    button->Bind(target, handler);
    return button;
}

namespace {

// An alpha fade from `from` to `to` over the length, eased in and out (smoothstep, in eight steps).
std::vector<engine::AnimationKey> FadeKeys(float length, float from, float to) {
    constexpr int kSteps = 8;
    std::vector<engine::AnimationKey> keys;
    // The bound is inclusive: eight steps need nine keys, so that the first holds exactly `from`
    // at time 0 and the last exactly `to` at the full length.
    for (int i = 0; i <= kSteps; ++i) {
        const float u = static_cast<float>(i) / kSteps;
        // Slow at both ends and fastest in the middle. For a fade from 1 to 0 over a length of 2,
        // key 2 has u = 0.25 and eased = 0.15625, which gives the value 0.84375 at time 0.5.
        const float eased = u * u * (3 - 2 * u);
        keys.push_back({length * u, from + (to - from) * eased});
    }
    return keys;
}

} // namespace

engine::Object* AddFadeLayer(engine::World& world, engine::Object& canvas, const std::string& name,
                             const FadeLayout& layout) {
    Placement screen;
    screen.size = layout.size;
    screen.aspect = engine::AspectMode::Cover; // whatever the screen's shape
    screen.ignoreSafeArea = true;
    engine::Image* image = AddPicture(world, canvas, name, "fade_black", screen);
    auto* animator = image->GetObject().AddComponent<engine::Animator>();
    // Each clip starts at the alpha where the other ends, so playing them in turn makes no jump.
    animator->clips.push_back({"hide", layout.hideLength, {}, FadeKeys(layout.hideLength, 1, 0)});
    animator->clips.push_back({"show", layout.showLength, {}, FadeKeys(layout.showLength, 0, 1)});
    return &image->GetObject();
}

} // namespace scenes::widgets
