// User-interface widgets: components on objects under a Canvas object.
//
//   ObjectRef ui = world.CreateObject("Canvas");
//   ui->AddComponent<Canvas>();
//   ObjectRef bar = world.CreateObject("barHpMC", ui.Get());
//   auto* hp = bar->AddComponent<Image>();
//   hp->anchorMin = hp->anchorMax = hp->pivot = {0, 1}; // the top-left corner of the safe area
//   hp->anchoredPosition = {40, -40};            // canvas units from that corner, y up
//   hp->size = {400, 40};
//   hp->SetFillAmount(0.5f);                     // kept in 0..1
//   ObjectRef play = world.CreateObject("btnPlay", ui.Get());
//   play->AddComponent<Button>()->Bind(menu, "ClickBtnPlay");
//
// Units and layout:
// - Canvas units are pixels of the 1920 x 1080 reference screen. The canvas is
//   the screen's safe area (InputState::safeArea): its scale factor follows the
//   safe area's height (height / 1080), floored so that the canvas is never
//   narrower than `minimumWidth` canvas units (4:3), so layouts authored for
//   4:3 never overlap. Canvas::SafeSize() is its size in canvas units.
// - Anchors place a widget in its parent's rectangle (the parent widget's, or
//   the canvas's safe area for a widget with none between it and the canvas;
//   the whole screen with `ignoreSafeArea`). anchorMin and anchorMax are shares
//   of the parent's width and height from its bottom-left corner: equal on an
//   axis, they are a point (a corner, an edge's middle, the centre) and `size`
//   is the widget's full size on that axis; apart, the widget stretches between
//   them and `size` is added to that span (negative: inset). `pivot` is the
//   widget's own point (shares of its size) that sits at the anchor point
//   (between the anchors, at the pivot's share) plus anchoredPosition, in canvas
//   units with y up. The defaults (all 0.5) place the widget's centre at
//   anchoredPosition from the parent's centre.
//   `aspect` Cover or Fit keeps size's aspect and scales it to cover (cropping
//   the overflow) or fit the parent's rectangle: backgrounds cover the screen.
// - The transform's local position adds to anchoredPosition (so transform moves
//   and tweens move widgets). The local scale of every object between the
//   canvas and the widget, and the widget's own, scales it about its centre (a
//   popup opened by a scale tween grows on the screen and in hit tests).
//   Objects without a widget pass their parent's rectangle on, moved by their
//   local position.
// - An object carries one widget, its rectangle; children are placed from the
//   first widget of their parent object. A button is an image that clicks, so
//   its picture and its hit area are one rectangle.
// - ScreenRect gives the widget's rectangle in screen pixels: origin top-left,
//   y down, like engine/input.h.
// - A text shrinks to fit its box (engine/text_metrics.h): FittedFontSize().
//
// Input (the world's input phase, detail::ReadWidgetInput): every touch, or the
// mouse when there is no touch (button pressed this frame = began, released =
// ended), presses widgets, each finger on its own: two thumbs press two
// buttons, or one holds a slider while the other taps. A press goes to the
// topmost raycast target under the pointer (canvases by sorting order, then
// depth first in child order: later is on top); the nearest Button or Slider
// at or above that widget takes it. So a full-screen shade with raycastTarget
// blocks the buttons below it. Widgets are hit on their HitRect (the
// rectangle, grown to hitSize). A button clicks when the press that began on
// it ends over it while it is still active, enabled and interactable; a
// cancelled touch, or a finger that vanishes without ending, clicks nothing. A
// pressed slider follows its finger along its width while the press lasts (a
// press on its knob grabs it where it is). Fingers are handled in finger order
// within a frame.
//
// Lifetime: widgets are components and go with their objects. A button keeps
// its targets as handles: a destroyed target is skipped quietly. Main thread only.
#pragma once

#include "engine/assets.h"
#include "engine/color.h"
#include "engine/component.h"
#include "engine/input.h"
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
    float minimumWidth = 1440; // canvas units: the narrowest shape layouts are authored for (4:3)
    int sortingOrder = 0;      // canvases of higher order are drawn and hit over lower ones

    // Screen pixels per canvas unit: the safe area's height / referenceSize.y, at
    // most its width / minimumWidth.
    float ScaleFactor() const;
    // The whole screen in canvas units: the screen's size divided by the scale factor.
    Vec2 Size() const;
    // The safe area in canvas units.
    Vec2 SafeSize() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;
};

// The rectangle every widget has. On its own it is a layout box (a panel that
// only groups and offsets its children).
enum class AspectMode { None, Cover, Fit };

class RectWidget : public Component {
public:
    BOSSFALL_COMPONENT(RectWidget)

    Vec2 anchorMin{0.5f, 0.5f}; // shares of the parent's rectangle, from its bottom-left corner
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};  // the widget's point placed at the anchor point
    Vec2 anchoredPosition{}; // canvas units from the anchor point to the pivot, y up
    Vec2 size{100, 100};     // canvas units; on a stretched axis, added to the span
    AspectMode aspect = AspectMode::None;
    bool ignoreSafeArea = false; // placed in the whole screen, not the safe area
    bool raycastTarget = false;
    // The least size of its touch area, canvas units (0: the rectangle). A
    // small picture keeps a thumb-sized target: the touch area grows about the
    // rectangle's centre (scaled like it) where the rectangle is smaller.
    Vec2 hitSize{};

    // Anchors, pivot and offset in one call: min = max = pivot = `corner`.
    void AnchorAt(Vec2 corner, Vec2 offset);

    // The canvas among this object and its parents, or nullptr.
    Canvas* GetCanvas() const;
};

// How an image's fill amount shows: a share of its width from the left, or a
// sweep clockwise from twelve o'clock (a cooldown shade).
enum class FillMethod { Horizontal, Radial };

class Image : public RectWidget {
public:
    BOSSFALL_COMPONENT(Image)
    Image() { raycastTarget = true; }

    const Sprite* sprite = nullptr;
    Color color{};
    FillMethod fillMethod = FillMethod::Horizontal;

    // Drawn up to this share of its width, or of a full turn (FillMethod).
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
    float fontSize = 36;    // canvas units
    float minFontSize = 14; // a text too long for its box shrinks down to this size
    Color color{};
    TextAlignment alignment = TextAlignment::Center;

    // The size it is drawn at: the largest from fontSize down to minFontSize at
    // which it fits its box.
    float FittedFontSize() const;
    // Whether it fits its box at FittedFontSize().
    bool Fits() const;

private:
    struct FitCache {
        std::string text;
        float fontSize = -1, minFontSize = -1;
        Vec2 box{};
        float fitted = 0;
        bool fits = false;
    };
    const FitCache& Fit() const;
    mutable FitCache cache;
};

// A horizontal slider from 0 (left end) to 1 (right end).
class Slider : public RectWidget {
public:
    BOSSFALL_COMPONENT(Slider)
    Slider() { raycastTarget = true; }

    bool interactable = true;
    // The knob's width in canvas units: a press that lands on the knob grabs it
    // where it is (the value follows the finger's moves, it does not jump to the
    // finger); a press elsewhere sets the value under the finger.
    float knobWidth = 0;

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

// An image that clicks: its picture, grown to hitSize, is its hit area. A label is a Text child.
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

// The widget's touch area on the screen: its ScreenRect, grown about its
// centre to `hitSize` where it is smaller. Presses and raycasts use it.
Rect HitRect(const RectWidget& widget);

// The widget's size in canvas units after layout, before any local scale.
Vec2 LayoutSize(const RectWidget& widget);

// The safe area in screen pixels.
Rect SafeAreaRect(const InputState& input);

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
