// User-interface widgets: components on objects under a Canvas object.
//
//   ObjectRef ui = world.CreateObject("Canvas");
//   ui->AddComponent<Canvas>();
//   ObjectRef bar = world.CreateObject("barHpMC", ui.Get());
//   auto* hp = bar->AddComponent<Image>();
//   hp->anchoredPosition = {-600, 450};          // canvas units from the canvas centre, y up
//   hp->size = {400, 40};
//   hp->SetFillAmount(0.5f);                     // kept in 0..1
//   ObjectRef play = world.CreateObject("btnPlay", ui.Get());
//   play->AddComponent<Button>()->Bind(menu, "ClickBtnPlay");
//
// Units and layout:
// - Canvas units are pixels of the 1920 x 1080 reference screen. The canvas
//   matches the screen's height: its scale factor is screen height / 1080 and
//   its width in canvas units follows the screen's aspect (Canvas::Size()).
// - A widget's centre is its anchoredPosition plus its transform's local
//   position (so transform moves and tweens move widgets); the sum is the offset of its centre from its
//   parent widget's centre (from the canvas centre for a widget with none between it and the canvas), in
//   canvas units with y up; `size` is its full width and height. The local scale of every object between the
//   canvas and the widget, and the widget's own, scales it about that centre (a popup opened by a scale tween
//   grows on the screen and in hit tests). Objects without a widget add no offset. Transform positions are
//   not used by widgets.
// - An object carries one widget, its rectangle; children are placed from the
//   first widget of their parent object. A button is an image that clicks, so
//   its picture and its hit area are one rectangle.
// - ScreenRect gives the widget's rectangle in screen pixels: origin top-left,
//   y down, like engine/input.h.
//
// Input (the world's input phase, detail::ReadWidgetInput): every touch, or the
// mouse when there is no touch (button pressed this frame = began, released =
// ended), presses widgets, each finger on its own: two thumbs press two
// buttons, or one holds a slider while the other taps. A press goes to the
// topmost raycast target under the pointer (canvases by sorting order, then
// depth first in child order: later is on top); the nearest Button or Slider
// at or above that widget takes it. So a full-screen shade with raycastTarget
// blocks the buttons below it. A button clicks when the press that began on it
// ends over it while it is still active, enabled and interactable; a cancelled
// touch, or a finger that vanishes without ending, clicks nothing. A pressed
// slider follows its finger along its width while the press lasts. Fingers
// are handled in finger order within a frame.
//
// Lifetime: widgets are components and go with their objects. A button keeps
// its targets as handles: a destroyed target is skipped quietly. Main thread only.
#pragma once

#include "engine/assets.h"
#include "engine/color.h"
#include "engine/component.h"
#include "engine/math.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;

// A rectangle in screen pixels, top-left origin, y down.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // Left and top edges inside, right and bottom edges outside.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// The root of a user-interface tree. It covers the whole screen.
class Canvas final : public Component {
public:
    BOSSFALL_COMPONENT(Canvas)

    Vec2 referenceSize{1920, 1080};
    int sortingOrder = 0; // canvases of higher order are drawn and hit over lower ones

    // Screen pixels per canvas unit: screen height / referenceSize.y (the canvas matches height).
    float ScaleFactor() const;
    // The canvas's own rectangle in canvas units: the screen's size divided by the scale factor.
    Vec2 Size() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;
};

// The rectangle every widget has. On its own it is a layout box (a panel that
// only groups and offsets its children).
class RectWidget : public Component {
public:
    BOSSFALL_COMPONENT(RectWidget)

    Vec2 anchoredPosition{}; // canvas units from the parent widget's centre, y up
    Vec2 size{100, 100};     // canvas units
    bool raycastTarget = false;

    // The canvas among this object and its parents, or nullptr.
    Canvas* GetCanvas() const;
};

class Image : public RectWidget {
public:
    BOSSFALL_COMPONENT(Image)
    Image() { raycastTarget = true; }

    const Sprite* sprite = nullptr;
    Color color{};

    // Drawn from the left up to this share of its width.
    float FillAmount() const { return fillAmount; }
    // Kept in 0..1 (NaN reads as 0).
    void SetFillAmount(float value);
    // Size becomes the sprite's native size; nothing without a sprite.
    void SetNativeSize();

private:
    float fillAmount = 1;
};

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public RectWidget {
public:
    BOSSFALL_COMPONENT(Text)

    std::string text;
    float fontSize = 36; // canvas units
    Color color{};
    TextAlignment alignment = TextAlignment::Center;
};

// A horizontal slider from 0 (left end) to 1 (right end).
class Slider : public RectWidget {
public:
    BOSSFALL_COMPONENT(Slider)
    Slider() { raycastTarget = true; }

    bool interactable = true;

    float Value() const { return value; }
    // Kept in 0..1 (NaN reads as 0). When the value changes, every listener is
    // told, in the order added, also when code (not the pointer) set it.
    void SetValue(float newValue);
    // Called with the new value.
    void AddValueChangedListener(std::function<void(float)> listener);
    // Calls target's handler (argument 0) on every change; the handler reads Value().
    void BindValueChanged(Component* target, std::string handler);

private:
    struct Binding {
        ComponentRef<Component> target;
        std::string handler;
    };
    float value = 0;
    std::vector<std::function<void(float)>> listeners;
    std::vector<Binding> bindings;
};

// An image that clicks: its picture is its hit area. A label is a Text child.
class Button : public Image {
public:
    BOSSFALL_COMPONENT(Button)

    bool interactable = true;

    // Adds a binding: a click calls target->CallHandler(handler, argument).
    void Bind(Component* target, std::string handler, int argument = 0);
    void ClearBindings() { bindings.clear(); }
    size_t BindingCount() const { return bindings.size(); }
    // Calls every bound handler in binding order; targets that are gone are
    // skipped. Does not look at `interactable` (the pointer path does).
    void Click();
    // What a pointer needs to click it: active, enabled and interactable.
    bool IsClickable() const { return interactable && IsActiveAndEnabled(); }

private:
    struct Binding {
        ComponentRef<Component> target;
        std::string handler;
        int argument;
    };
    std::vector<Binding> bindings;
};

// The widget's rectangle on the screen; empty (no size) when it has no canvas.
Rect ScreenRect(const RectWidget& widget);

// True when any active, enabled raycast-target widget of the world contains the pixel.
bool IsPointerOverWidget(World& world, Vec2 pixel);

// True while the finger's current touch began over a raycast-target widget (it
// landed on a button, a slider or a panel). Valid in the frame's updates, after
// the input phase; false for a finger that is not down.
bool TouchBeganOverWidget(const World& world, int fingerId);

// The Button or Slider a press at the pixel goes to (the nearest one at or
// above the topmost raycast target there), or nullptr.
Component* PressTargetAt(World& world, Vec2 pixel);

// The topmost active, enabled raycast-target widget under the pixel, or nullptr.
RectWidget* TopmostWidgetAt(World& world, Vec2 pixel);

// Calls fn for every active, enabled widget of the world, back to front
// (the order they are drawn and hit in).
void VisitWidgetsInDrawOrder(World& world, const std::function<void(RectWidget&)>& fn);

namespace detail {
// The frame's input phase for widgets (called by the world).
void ReadWidgetInput(World& world);
} // namespace detail

} // namespace engine
