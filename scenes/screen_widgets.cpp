#include "scenes/screen_widgets.h"

#include "engine/animator.h"
#include "engine/assets.h"
#include "engine/world.h"

namespace scenes::widgets {

Placement ReadPlacement(engine::DataObject& parent, const char* field) {
    engine::DataObject o = parent.Object(field);
    Placement placement{ReadVec2(o, "position"), ReadVec2(o, "size")};
    o.Require(placement.size.x > 0 && placement.size.y > 0, "size", "must be positive");
    return placement;
}

TextLayout ReadTextObject(engine::DataObject& o, bool withText) {
    TextLayout layout;
    layout.placement = {ReadVec2(o, "position"), ReadVec2(o, "size")};
    o.Require(layout.placement.size.x > 0 && layout.placement.size.y > 0, "size", "must be positive");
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
    label->anchoredPosition = layout.placement.position;
    label->size = layout.placement.size;
    label->fontSize = layout.fontSize;
    label->text = layout.text;
    return label;
}

FadeLayout ReadFade(engine::DataObject& parent, const char* field) {
    engine::DataObject o = parent.Object(field);
    FadeLayout layout;
    layout.size = ReadVec2(o, "size");
    o.Require(layout.size.x > 0 && layout.size.y > 0, "size", "must be positive");
    layout.hideLength = o.PositiveFloat("hideLength");
    layout.showLength = o.PositiveFloat("showLength");
    return layout;
}

engine::Object* CreateCanvas(engine::World& world) {
    engine::Object* canvas = world.CreateObject("Canvas").Get();
    canvas->AddComponent<engine::Canvas>();
    return canvas;
}

engine::Image* AddPicture(engine::World& world, engine::Object& parent, const std::string& name,
                          const std::string& sprite, const Placement& placement) {
    auto* image = world.CreateObject(name, &parent)->AddComponent<engine::Image>();
    image->sprite = engine::Sprites::Get(sprite);
    image->anchoredPosition = placement.position;
    image->size = placement.size;
    image->raycastTarget = false;
    return image;
}

engine::Button* AddButton(engine::World& world, engine::Object& parent, const std::string& name,
                          const std::string& sprite, const Placement& placement, engine::Component* target,
                          const std::string& handler) {
    auto* button = world.CreateObject(name, &parent)->AddComponent<engine::Button>();
    button->sprite = engine::Sprites::Get(sprite);
    button->anchoredPosition = placement.position;
    button->size = placement.size;
    button->Bind(target, handler);
    return button;
}

engine::Object* AddFadeLayer(engine::World& world, engine::Object& canvas, const std::string& name,
                             const FadeLayout& layout) {
    engine::Image* image = AddPicture(world, canvas, name, "fade_black", {{0, 0}, layout.size});
    auto* animator = image->GetObject().AddComponent<engine::Animator>();
    animator->clips.push_back({"hide", layout.hideLength, {}});
    animator->clips.push_back({"show", layout.showLength, {}});
    return &image->GetObject();
}

} // namespace scenes::widgets
