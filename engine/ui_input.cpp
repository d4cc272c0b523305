// The input phase of widgets: presses on buttons and sliders (see engine/ui.h).
#include "engine/ui.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::detail {

namespace {

enum class PointerEvent { None, Began, Held, Ended, Cancelled };

constexpr int64_t kMousePointer = -1; // finger ids are 0 or more

// One pointer's press in progress: what it presses and whether it landed on a widget.
struct Press {
    int64_t pointer = 0;
    ComponentRef<Button> button;
    ComponentRef<Slider> slider;
    float grabOffset = 0; // pixels from the finger to the knob's centre, when it grabbed the knob
    bool beganOverWidget = false;
    bool seen = false; // the pointer is still there in this frame
};

// The presses in progress, one per finger (or the mouse). One world is stepped
// at a time; the state starts over when another world is stepped or a frame of
// this one was not seen.
struct PressState {
    const World* world = nullptr;
    uint64_t lastFrame = 0;
    bool mouseWasDown = false;
    std::vector<Press> presses; // keeps its capacity: no allocation once the fingers were counted

    Press* Find(int64_t pointer) {
        for (Press& p : presses) {
            if (p.pointer == pointer) {
                return &p;
            }
        }
        return nullptr;
    }
    void Drop(int64_t pointer) {
        presses.erase(std::remove_if(presses.begin(), presses.end(),
                                     [pointer](const Press& p) { return p.pointer == pointer; }),
                      presses.end());
    }
};

PressState& State() {
    static PressState state;
    return state;
}

PressState& StateFor(const World& world) {
    PressState& state = State();
    const uint64_t frame = world.Time().FrameCount();
    if (state.world != &world || state.lastFrame + 1 != frame) {
        state.world = &world;
        state.mouseWasDown = false;
        state.presses.clear();
    }
    state.lastFrame = frame;
    return state;
}

PointerEvent EventOf(TouchPhase phase) {
    switch (phase) {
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

// The mouse button's edges, for frames without a touch.
PointerEvent MouseEvent(const InputState& input, bool mouseWasDown) {
    if (input.mouseDown) {
        return mouseWasDown ? PointerEvent::Held : PointerEvent::Began;
    }
    return mouseWasDown ? PointerEvent::Ended : PointerEvent::None;
}

bool CanDrag(const Slider& slider) {
    return slider.interactable && slider.IsActiveAndEnabled();
}

void Drag(Press& press, Vec2 pixel) {
    Slider* slider = press.slider.Get();
    if (!slider || !CanDrag(*slider)) {
        return;
    }
    Rect r = ScreenRect(*slider);
    if (r.width > 0) {
        slider->SetValue((pixel.x + press.grabOffset - r.x) / r.width);
    }
}

// Where on the knob the finger landed, or 0 when it landed beside the knob.
float GrabOffset(const Slider& slider, Vec2 pixel) {
    const Rect r = ScreenRect(slider);
    const Vec2 size = LayoutSize(slider);
    if (size.x == 0 || r.width <= 0) {
        return 0;
    }
    const float knobCentre = r.x + r.width * slider.Value();
    const float halfKnob = 0.5f * slider.knobWidth * r.width / std::fabs(size.x);
    const float offset = knobCentre - pixel.x;
    return std::fabs(offset) <= halfKnob ? offset : 0;
}

void Begin(World& world, Press& press, Vec2 pixel) {
    press.button = {};
    press.slider = {};
    press.grabOffset = 0;
    press.beganOverWidget = TopmostWidgetAt(world, pixel) != nullptr;
    Component* target = PressTargetAt(world, pixel);
    if (auto* button = dynamic_cast<Button*>(target)) {
        if (button->IsClickable()) {
            press.button = button;
        }
    } else if (auto* slider = dynamic_cast<Slider*>(target)) {
        if (CanDrag(*slider)) {
            press.slider = slider;
            press.grabOffset = GrabOffset(*slider, pixel);
            Drag(press, pixel);
        }
    }
}

void Release(World& world, Press& press, Vec2 pixel) {
    Drag(press, pixel);
    Button* button = press.button.Get();
    press.button = {};
    press.slider = {};
    if (button && button->IsClickable() && PressTargetAt(world, pixel) == button) {
        button->Click();
    }
}

// One pointer's event of this frame. A press whose begin was not seen (the
// state started over) is held or ended without pressing anything.
void Handle(World& world, PressState& state, int64_t pointer, PointerEvent event, Vec2 pixel) {
    if (event == PointerEvent::None) {
        return;
    }
    Press* press = state.Find(pointer);
    if (event == PointerEvent::Began) {
        if (press == nullptr) {
            state.presses.push_back(Press{});
            press = &state.presses.back();
            press->pointer = pointer;
        }
        press->seen = true;
        Begin(world, *press, pixel);
        return;
    }
    if (press == nullptr) {
        return;
    }
    press->seen = true;
    switch (event) {
    case PointerEvent::Held:
        Drag(*press, pixel);
        return;
    case PointerEvent::Ended:
        Release(world, *press, pixel);
        state.Drop(pointer);
        return;
    case PointerEvent::Cancelled:
        state.Drop(pointer);
        return;
    default:
        return;
    }
}

} // namespace

void ReadWidgetInput(World& world) {
    PressState& state = StateFor(world);
    const InputState& input = world.Input();
    for (Press& p : state.presses) {
        p.seen = false;
    }
    // Every finger presses on its own, in finger order. A click's handler may
    // change the world (open a popup): the fingers after it see the new one.
    if (!input.touches.empty()) {
        for (const Touch& touch : input.touches) {
            Handle(world, state, touch.fingerId, EventOf(touch.phase), touch.position);
        }
    } else {
        Handle(world, state, kMousePointer, MouseEvent(input, state.mouseWasDown), input.mousePosition);
    }
    state.mouseWasDown = input.mouseDown;
    // A finger gone without an end is cancelled: it clicks nothing.
    state.presses.erase(
        std::remove_if(state.presses.begin(), state.presses.end(), [](const Press& p) { return !p.seen; }),
        state.presses.end());
}

} // namespace engine::detail

namespace engine {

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

bool TouchBeganOverWidget(const World& world, int fingerId) {
    const detail::PressState& state = detail::State();
    if (state.world != &world || state.lastFrame != world.Time().FrameCount()) {
        return false;
    }
    for (const detail::Press& p : state.presses) {
        if (p.pointer == fingerId) {
            return p.beganOverWidget;
        }
    }
    return false;
}

} // namespace engine
