#include "engine/ui.h"

#include "engine/log.h"
#include "engine/text_metrics.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Every enabled canvas on an active object, of every world, kept sorted by
// sorting order (equal orders: the one enabled first is below).
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void SortCanvases() {
    // Insertion sort: stable, allocation-free and linear when already sorted.
    std::vector<Canvas*>& list = Canvases();
    for (size_t i = 1; i < list.size(); ++i) {
        Canvas* c = list[i];
        size_t j = i;
        // Strictly greater, so equal orders never pass each other: 2, 5, 2 becomes 2, 2, 5 with
        // the two 2s in their old order.
        while (j > 0 && list[j - 1]->sortingOrder > c->sortingOrder) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = c;
    }
}

void Unregister(Canvas* canvas) {
    std::vector<Canvas*>& list = Canvases();
    list.erase(std::remove(list.begin(), list.end(), canvas), list.end());
}

// Kept in 0..1; NaN reads as 0.
float Clamp01(float v) {
    return v >= 0 ? std::min(v, 1.0f) : 0.0f;
}

bool HasCanvasAbove(const Object& object) {
    for (const Object* p = object.Parent(); p; p = p->Parent()) {
        // The component counts even when disabled, so a canvas below it is never taken for a root.
        if (p->GetComponent<Canvas>()) {
            return true;
        }
    }
    return false;
}

// Depth first, parents before children: the draw order. fn returns true to stop.
template <class Fn> bool VisitObject(Object& object, Fn& fn) {
    if (!object.ActiveInHierarchy()) {
        return false;
    }
    for (const auto& c : object.Components()) {
        // A disabled widget is passed over alone; its children are still visited below.
        if (auto* widget = dynamic_cast<RectWidget*>(c.get()); widget && widget->Enabled()) {
            if (fn(*widget)) {
                return true;
            }
        }
    }
    for (Object* child : object.Children()) {
        if (VisitObject(*child, fn)) {
            return true;
        }
    }
    return false;
}

// Widgets of the world's root canvases, back to front. Nested canvases are
// visited as part of the canvas above them.
template <class Fn> void VisitWidgets(World& world, Fn fn) {
    // A canvas's sortingOrder can change without the list being told, so the order is restored
    // before every walk.
    SortCanvases();
    std::vector<Canvas*>& list = Canvases();
    // An index checked against the current size stays valid when fn enables a canvas and the
    // vector reallocates.
    for (size_t i = 0; i < list.size(); ++i) {
        Canvas* canvas = list[i];
        Object& object = canvas->GetObject();
        if (&object.GetWorld() != &world || !canvas->IsActiveAndEnabled() || HasCanvasAbove(object)) {
            continue;
        }
        if (VisitObject(object, fn)) {
            return;
        }
    }
}

} // namespace

// --- Canvas ----------------------------------------------------------------------

float Canvas::ScaleFactor() const {
    // The safe height decides the scale unless that would leave fewer than minimumWidth units
    // across. A safe area of 1800 x 1080 with a reference height of 540 gives 2; a minimumWidth of
    // 1200 lowers it to 1800 / 1200 = 1.5.
    if (referenceSize.y <= 0) {
        return 1;
    }
    const Rect safe = SafeAreaRect(GetWorld().Input());
    float scale = safe.height / referenceSize.y;
    if (minimumWidth > 0) {
        scale = std::min(scale, safe.width / minimumWidth);
    }
    // Callers divide by the factor, so it must stay above zero.
    return scale > 0 ? scale : 1;
}

Vec2 Canvas::Size() const {
    const float scale = ScaleFactor();
    const InputState& input = GetWorld().Input();
    return {static_cast<float>(input.screenWidth) / scale, static_cast<float>(input.screenHeight) / scale};
}

Vec2 Canvas::SafeSize() const {
    const float scale = ScaleFactor();
    const Rect safe = SafeAreaRect(GetWorld().Input());
    return {safe.width / scale, safe.height / scale};
}

void Canvas::OnEnable() {
    std::vector<Canvas*>& list = Canvases();
    // A canvas listed twice would have its widgets visited twice in one walk.
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        list.push_back(this);
    }
}

void Canvas::OnDisable() {
    Unregister(this);
}

// The list holds raw pointers, so a canvas must not outlive its entry there. Removing one that has
// already left changes nothing.
Canvas::~Canvas() {
    Unregister(this);
}

// --- Widgets ---------------------------------------------------------------------

Canvas* RectWidget::GetCanvas() const {
    for (const Object* o = &GetObject(); o; o = o->Parent()) {
        if (auto* canvas = o->GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

void RectWidget::AnchorAt(Vec2 corner, Vec2 offset) {
    anchorMin = anchorMax = pivot = corner;
    anchoredPosition = offset;
}

// The cache is keyed on everything the fit depends on, including the box. The box is laid out on
// each call, so a resized parent leads to a new fit without anyone clearing the cache.
const Text::FitCache& Text::Fit() const {
    const Vec2 box = LayoutSize(*this);
    if (cache.text != text || cache.fontSize != fontSize || cache.minFontSize != minFontSize ||
        !(cache.box == box)) {
        // The lower bound never exceeds fontSize: with fontSize 12 and minFontSize 16, only 12 is
        // tried.
        const TextFit fit = FitText(text, fontSize, box, std::min(minFontSize, fontSize));
        cache = {text, fontSize, minFontSize, box, fit.fontSize, fit.fits};
    }
    return cache;
}

float Text::FittedFontSize() const {
    return Fit().fitted;
}

bool Text::Fits() const {
    return Fit().fits;
}

void Image::SetFillAmount(float value) {
    fillAmount = Clamp01(value);
}

void Image::SetNativeSize() {
    if (sprite) {
        size = {sprite->width, sprite->height};
    }
}

void Slider::SetValue(float newValue) {
    newValue = Clamp01(newValue);
    // Ends the recursion when a listener sets the same value again. The comparison comes after
    // clamping, so 1.5 on a full slider notifies nobody.
    if (newValue == value) {
        return;
    }
    value = newValue;
    // Index loops and copies: a listener may add listeners or set the value again.
    for (size_t i = 0; i < listeners.size(); ++i) {
        std::function<void(float)> listener = listeners[i];
        listener(newValue);
    }
    for (size_t i = 0; i < bindings.size(); ++i) {
        // A binding whose target is gone is skipped. Bound handlers run after all listeners and
        // are not passed the value.
        if (Component* target = bindings[i].target.Get()) {
            std::string handler = bindings[i].handler;
            target->CallHandler(handler);
        }
    }
}

void Slider::AddValueChangedListener(std::function<void(float)> listener) {
    if (listener) {
        listeners.push_back(std::move(listener));
    }
}

void Slider::BindValueChanged(Component* target, std::string handler) {
    bindings.push_back({target, std::move(handler)});
}

void Button::Bind(Component* target, std::string handler, int argument) {
    bindings.push_back({target, std::move(handler), argument});
}

void Button::Click() {
    // Index loop and copies: a handler may bind more or destroy this button's object.
    for (size_t i = 0; i < bindings.size(); ++i) {
        Component* target = bindings[i].target.Get();
        if (!target) {
            continue;
        }
        std::string handler = bindings[i].handler;
        // An unknown handler name is logged and the remaining bindings still run.
        if (!target->CallHandler(handler, bindings[i].argument)) {
            Log::Error("button \"" + GetObject().Name() + "\": " + target->ClassName() +
                       " has no handler \"" + handler + "\"");
        }
    }
}

// --- Geometry and queries ----------------------------------------------------------

namespace {

// The rectangle an object's children are placed in, in canvas units: its
// centre from the screen's centre (y up), its size before scales, and the
// scale of the objects above it and its own.
struct LayoutFrame {
    Vec2 centre;
    Vec2 size;
    Vec2 scale{1, 1};
};

Vec2 Multiply(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The whole screen, or its safe area, as the canvas's frame.
LayoutFrame ScreenFrame(const Canvas& canvas, bool safeArea) {
    const float factor = canvas.ScaleFactor();
    const InputState& input = canvas.GetWorld().Input();
    const Vec2 screen{static_cast<float>(input.screenWidth), static_cast<float>(input.screenHeight)};
    if (!safeArea) {
        return {{0, 0}, screen * (1 / factor)};
    }
    const Rect safe = SafeAreaRect(input);
    // The safe rectangle counts y down from the top, the frame counts it up from the centre. With
    // a factor of 1, a top inset of 100 alone gives a centre y of -50.
    const Vec2 centre{(safe.x + safe.width * 0.5f - screen.x * 0.5f) / factor,
                      (screen.y * 0.5f - safe.y - safe.height * 0.5f) / factor};
    return {centre, Vec2{safe.width, safe.height} * (1 / factor)};
}

struct Box {
    Vec2 centre; // in the parent's frame, before the parent's scale
    Vec2 size;
};

// The widget's box in a parent rectangle of `parent` size centred on the origin.
Box Place(const RectWidget& w, Vec2 parent) {
    Vec2 size = w.size;
    Vec2 anchorMin = w.anchorMin, anchorMax = w.anchorMax;
    // Cover takes the larger ratio and fills the parent, the other mode the smaller and stays
    // inside: 200 x 100 in 400 x 400 becomes 800 x 400 or 400 x 200. A zero size would divide by
    // zero here, so it takes the other branch.
    if (w.aspect != AspectMode::None && size.x > 0 && size.y > 0) {
        const float sx = parent.x / size.x, sy = parent.y / size.y;
        size = size * (w.aspect == AspectMode::Cover ? std::max(sx, sy) : std::min(sx, sy));
        anchorMin = anchorMax = {Lerp(anchorMin.x, anchorMax.x, 0.5f), Lerp(anchorMin.y, anchorMax.y, 0.5f)};
    } else {
        // The size is added to the span between the anchors: anchors 0 and 1 in a parent 400 wide
        // with size.x -40 give 360. Equal anchors leave the size as it is.
        size.x += (anchorMax.x - anchorMin.x) * parent.x;
        size.y += (anchorMax.y - anchorMin.y) * parent.y;
    }
    const Vec2 anchor{(Lerp(anchorMin.x, anchorMax.x, w.pivot.x) - 0.5f) * parent.x,
                      (Lerp(anchorMin.y, anchorMax.y, w.pivot.y) - 0.5f) * parent.y};
    const Vec2 pivotPoint = anchor + w.anchoredPosition;
    // Moves from the pivot to the centre. With anchors and pivot at 1, a parent 400 wide, position
    // -10 and width 100, the pivot lies at 190 and the centre at 140, so the right edge is 10
    // inside the parent's.
    return {{pivotPoint.x + (0.5f - w.pivot.x) * size.x, pivotPoint.y + (0.5f - w.pivot.y) * size.y}, size};
}

// The frame `object` gives its children (and, through `box`, the box of its own
// first widget before its own scale). False without a canvas above.
bool FrameOf(const Object& object, LayoutFrame& frame, Box* box, const Canvas*& canvas) {
    const Transform& t = object.GetTransform();
    const Vec2 ownScale{t.LocalScale().x, t.LocalScale().y};
    if (const Canvas* c = object.GetComponent<Canvas>()) {
        canvas = c;
        // The climb ends at the nearest canvas, so a nested one also gets the whole safe area, not
        // its parent's box.
        frame = ScreenFrame(*c, true);
        if (box) {
            *box = {frame.centre, frame.size};
        }
        return true; // the canvas object's own scale and position are not used
    }
    const Object* parent = object.Parent();
    if (!parent) {
        return false;
    }
    LayoutFrame above;
    // The recursion also sets `canvas`, which the ignoreSafeArea case below relies on.
    if (!FrameOf(*parent, above, nullptr, canvas)) {
        return false;
    }
    const Vec2 localPosition{t.LocalPosition().x, t.LocalPosition().y};
    const auto* widget = object.GetComponent<RectWidget>();
    // An object without a widget hands its parent's size on, so a plain grouping object does not
    // disturb the layout of its children.
    Box own{{0, 0}, above.size};
    if (widget) {
        if (widget->ignoreSafeArea) {
            // Replaces the parent's frame altogether, so the positions and scales of the objects
            // in between no longer count.
            above = ScreenFrame(*canvas, false);
        }
        own = Place(*widget, above.size);
    }
    // Offsets are in the parent's units: under a scale of 2, an offset of 10 moves the centre by
    // 20. The object's own scale affects only its size and its children.
    const Vec2 centre = above.centre + Multiply(above.scale, own.centre + localPosition);
    frame = {centre, own.size, Multiply(above.scale, ownScale)};
    if (box) {
        *box = {centre, Multiply(above.scale, own.size)};
    }
    return true;
}

// A box of `size` canvas units centred on the frame's centre, on the screen.
Rect FrameOnScreen(const LayoutFrame& frame, const Canvas& canvas, Vec2 size) {
    const float factor = canvas.ScaleFactor();
    const InputState& input = canvas.GetWorld().Input();
    const float width = std::fabs(size.x * frame.scale.x) * factor;
    const float height = std::fabs(size.y * frame.scale.y) * factor;
    const float centerX = static_cast<float>(input.screenWidth) * 0.5f + frame.centre.x * factor;
    const float centerY = static_cast<float>(input.screenHeight) * 0.5f - frame.centre.y * factor;
    return {centerX - width * 0.5f, centerY - height * 0.5f, width, height};
}

} // namespace

Rect SafeAreaRect(const InputState& input) {
    const SafeAreaInsets& s = input.safeArea;
    // At least one pixel remains even when the insets cover the screen, which keeps the canvas
    // scale positive.
    const float width = std::max(1.0f, static_cast<float>(input.screenWidth) - s.left - s.right);
    const float height = std::max(1.0f, static_cast<float>(input.screenHeight) - s.top - s.bottom);
    return {s.left, s.top, width, height};
}

// The size before any scale, which Text fits its font to; zero without a canvas above.
Vec2 LayoutSize(const RectWidget& widget) {
    const Canvas* canvas = nullptr;
    LayoutFrame frame;
    if (!FrameOf(widget.GetObject(), frame, nullptr, canvas)) {
        return {};
    }
    return frame.size;
}

namespace {

// The widget's frame as the screen sees it (a canvas is never scaled), and its canvas; false without one.
bool ScreenFrameOf(const RectWidget& widget, LayoutFrame& frame, const Canvas*& canvas) {
    if (!FrameOf(widget.GetObject(), frame, nullptr, canvas)) {
        return false;
    }
    if (widget.GetObject().GetComponent<Canvas>()) {
        frame.scale = {1, 1};
    }
    return true;
}

} // namespace

Rect ScreenRect(const RectWidget& widget) {
    const Canvas* canvas = nullptr;
    LayoutFrame frame;
    return ScreenFrameOf(widget, frame, canvas) ? FrameOnScreen(frame, *canvas, frame.size) : Rect{};
}

Rect HitRect(const RectWidget& widget) {
    const Canvas* canvas = nullptr;
    LayoutFrame frame;
    if (!ScreenFrameOf(widget, frame, canvas)) {
        return {};
    }
    const Vec2 size{std::max(frame.size.x, widget.hitSize.x), std::max(frame.size.y, widget.hitSize.y)};
    return FrameOnScreen(frame, *canvas, size);
}

bool IsPointerOverWidget(World& world, Vec2 pixel) {
    return TopmostWidgetAt(world, pixel) != nullptr;
}

RectWidget* TopmostWidgetAt(World& world, Vec2 pixel) {
    RectWidget* top = nullptr;
    VisitWidgets(world, [&](RectWidget& w) {
        if (w.raycastTarget && HitRect(w).Contains(pixel)) {
            top = &w;
        }
        return false;
    });
    return top;
}

void VisitWidgetsInDrawOrder(World& world, const std::function<void(RectWidget&)>& fn) {
    VisitWidgets(world, [&](RectWidget& w) {
        fn(w);
        return false;
    });
}

} // namespace engine
