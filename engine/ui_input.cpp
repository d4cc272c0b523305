// The input phase of widgets: presses on buttons and sliders (see engine/ui.h).
#include "engine/ui.h"
#include "engine/world.h"

namespace engine::detail {

namespace {

enum class PointerEvent { None, Began, Held, Ended, Cancelled };

// The press in progress. One world is stepped at a time; the state starts over
// when another world is stepped or a frame of this one was not seen.
struct PressState {
    const World* world = nullptr;
    uint64_t lastFrame = 0;
    bool mouseWasDown = false;
    ComponentRef<Button> button;
    ComponentRef<Slider> slider;
};

PressState& StateFor(const World& world) {
    static PressState state;
    const uint64_t frame = world.Time().FrameCount();
    if (state.world != &world || state.lastFrame + 1 != frame) {
        state = PressState{};
        state.world = &world;
    }
    state.lastFrame = frame;
    return state;
}

// Touch 0 when there is a touch, otherwise the mouse button's edges.
PointerEvent ReadPointer(const InputState& input, bool mouseWasDown, Vec2& position) {
    if (!input.touches.empty()) {
        const Touch& touch = input.touches[0];
        position = touch.position;
        switch (touch.phase) {
        case TouchPhase::Began:
            return PointerEvent::Began;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            return PointerEvent::Held;
        case TouchPhase::Ended:
            return PointerEvent::Ended;
        case TouchPhase::Cancelled:
            return PointerEvent::Cancelled;
        }
        return PointerEvent::None;
    }
    position = input.mousePosition;
    if (input.mouseDown) {
        return mouseWasDown ? PointerEvent::Held : PointerEvent::Began;
    }
    return mouseWasDown ? PointerEvent::Ended : PointerEvent::None;
}

// The nearest button or slider at or above the topmost raycast target under the pixel.
Component* PressTargetAt(World& world, Vec2 pixel) {
    RectWidget* top = TopmostWidgetAt(world, pixel);
    for (Object* o = top ? &top->GetObject() : nullptr; o; o = o->Parent()) {
        if (auto* button = o->GetComponent<Button>()) {
            return button;
        }
        if (auto* slider = o->GetComponent<Slider>()) {
            return slider;
        }
        if (o->GetComponent<Canvas>()) {
            break;
        }
    }
    return nullptr;
}

bool CanDrag(const Slider& slider) {
    return slider.interactable && slider.IsActiveAndEnabled();
}

void Drag(PressState& state, Vec2 pixel) {
    Slider* slider = state.slider.Get();
    if (!slider || !CanDrag(*slider)) {
        return;
    }
    Rect r = ScreenRect(*slider);
    if (r.width > 0) {
        slider->SetValue((pixel.x - r.x) / r.width);
    }
}

void Begin(World& world, PressState& state, Vec2 pixel) {
    state.button = {};
    state.slider = {};
    Component* target = PressTargetAt(world, pixel);
    if (auto* button = dynamic_cast<Button*>(target)) {
        if (button->IsClickable()) {
            state.button = button;
        }
    } else if (auto* slider = dynamic_cast<Slider*>(target)) {
        if (CanDrag(*slider)) {
            state.slider = slider;
            Drag(state, pixel);
        }
    }
}

void Release(World& world, PressState& state, Vec2 pixel) {
    Drag(state, pixel);
    Button* button = state.button.Get();
    state.button = {};
    state.slider = {};
    if (button && button->IsClickable() && PressTargetAt(world, pixel) == button) {
        button->Click();
    }
}

} // namespace

void ReadWidgetInput(World& world) {
    PressState& state = StateFor(world);
    const InputState& input = world.Input();
    Vec2 pixel{};
    PointerEvent event = ReadPointer(input, state.mouseWasDown, pixel);
    state.mouseWasDown = input.mouseDown;
    switch (event) {
    case PointerEvent::None:
        return;
    case PointerEvent::Began:
        Begin(world, state, pixel);
        return;
    case PointerEvent::Held:
        Drag(state, pixel);
        return;
    case PointerEvent::Ended:
        Release(world, state, pixel);
        return;
    case PointerEvent::Cancelled:
        state.button = {};
        state.slider = {};
        return;
    }
}

} // namespace engine::detail
