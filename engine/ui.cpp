#include "engine/ui.h"

#include "engine/log.h"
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
    SortCanvases();
    std::vector<Canvas*>& list = Canvases();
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
    if (referenceSize.y <= 0) {
        return 1;
    }
    return static_cast<float>(GetWorld().Input().screenHeight) / referenceSize.y;
}

Vec2 Canvas::Size() const {
    float scale = ScaleFactor();
    if (scale <= 0) {
        return referenceSize;
    }
    const InputState& input = GetWorld().Input();
    return {static_cast<float>(input.screenWidth) / scale, static_cast<float>(input.screenHeight) / scale};
}

void Canvas::OnEnable() {
    std::vector<Canvas*>& list = Canvases();
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        list.push_back(this);
    }
}

void Canvas::OnDisable() {
    Unregister(this);
}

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
        if (!target->CallHandler(handler, bindings[i].argument)) {
            Log::Error("button \"" + GetObject().Name() + "\": " + target->ClassName() +
                       " has no handler \"" + handler + "\"");
        }
    }
}

// --- Geometry and queries ----------------------------------------------------------

Rect ScreenRect(const RectWidget& widget) {
    // Walk up to the canvas: pos and scale end as the widget's centre and scale
    // in canvas units, relative to the canvas centre.
    // A widget's centre is its anchoredPosition plus its transform's local
    // position, so moving or tweening the transform moves the widget too.
    const Object* object = &widget.GetObject();
    Vec3 ownPosition = object->GetTransform().LocalPosition();
    Vec2 pos = widget.anchoredPosition + Vec2{ownPosition.x, ownPosition.y};
    Vec3 own = object->GetTransform().LocalScale();
    Vec2 scale{own.x, own.y};
    const Canvas* canvas = object->GetComponent<Canvas>();
    if (canvas) {
        scale = {1, 1}; // the canvas object's own scale is not used
    }
    while (!canvas) {
        const Object* parent = object->Parent();
        if (!parent) {
            return {};
        }
        canvas = parent->GetComponent<Canvas>();
        if (canvas) {
            break;
        }
        Vec3 s = parent->GetTransform().LocalScale();
        pos = {pos.x * s.x, pos.y * s.y};
        Vec3 parentPosition = parent->GetTransform().LocalPosition();
        pos = pos + Vec2{parentPosition.x, parentPosition.y};
        if (const auto* parentWidget = parent->GetComponent<RectWidget>()) {
            pos = pos + parentWidget->anchoredPosition;
        }
        scale = {scale.x * s.x, scale.y * s.y};
        object = parent;
    }
    const float factor = canvas->ScaleFactor();
    const InputState& input = canvas->GetWorld().Input();
    const float width = std::fabs(widget.size.x * scale.x) * factor;
    const float height = std::fabs(widget.size.y * scale.y) * factor;
    const float centerX = static_cast<float>(input.screenWidth) * 0.5f + pos.x * factor;
    const float centerY = static_cast<float>(input.screenHeight) * 0.5f - pos.y * factor;
    return {centerX - width * 0.5f, centerY - height * 0.5f, width, height};
}

bool IsPointerOverWidget(World& world, Vec2 pixel) {
    return TopmostWidgetAt(world, pixel) != nullptr;
}

RectWidget* TopmostWidgetAt(World& world, Vec2 pixel) {
    RectWidget* top = nullptr;
    VisitWidgets(world, [&](RectWidget& w) {
        if (w.raycastTarget && ScreenRect(w).Contains(pixel)) {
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
