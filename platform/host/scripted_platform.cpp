// The scripted platform: fixed-step frames with scripted input, through the frame host.
#include "platform/host/scripted_platform.h"

#include <cmath>

namespace platform {

// Turns queued touches and keys into the input of fixed-step frames. The constructor hooks the
// queues and the services' clocks into the frame host, so one StepFrame takes input, advances the
// clocks, steps the world and then ages the touches. The input part captures this object, which
// therefore has to stay in place. Screen, safe area and platform kind are stored here and copied
// to the world on Attach, so they can be set before or after it.
ScriptedPlatform::ScriptedPlatform(SimulatedServices& services) {
    FrameParts& parts = host.Parts();
    parts.input = [this](engine::InputState& input) {
        // Host events come first: when they report closing, no queued touch or key is used up.
        if (hostEvents && !hostEvents()) {
            return false;
        }
        ApplyInput(input);
        return true;
    };
    parts.clock = &services.Clock();
    parts.ads = &services.Ads();
    parts.afterStep = AgeTouches;
}

void ScriptedPlatform::Attach(engine::World& target) {
    world = &target;
    engine::InputState& input = world->Input();
    input.platform = platformKind;
    input.screenWidth = screenWidth;
    input.screenHeight = screenHeight;
    input.safeArea = safeArea;
}

void ScriptedPlatform::SetPresenter(std::function<void(engine::World&, const char* notice)> present) {
    host.Parts().present = std::move(present);
}

bool ScriptedPlatform::SetFrameStep(double seconds) {
    // The negated comparison also refuses NaN, which compares false with everything; infinity is
    // left to isfinite.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        return false;
    }
    // Used for each frame's seconds, since no realSeconds part is set here.
    host.Parts().fixedStep = seconds;
    return true;
}

void ScriptedPlatform::SetPlatform(engine::PlatformKind kind) {
    platformKind = kind;
    if (world != nullptr) {
        world->Input().platform = kind;
    }
}

bool ScriptedPlatform::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    screenWidth = width;
    screenHeight = height;
    if (world != nullptr) {
        world->Input().screenWidth = width;
        world->Input().screenHeight = height;
    }
    return true;
}

bool ScriptedPlatform::SetSafeArea(engine::SafeAreaInsets insets) {
    // All four insets are checked before any is stored, so one bad value leaves the old safe area
    // whole.
    for (float inset : {insets.left, insets.top, insets.right, insets.bottom}) {
        if (!(inset >= 0) || !std::isfinite(inset)) {
            return false;
        }
    }
    safeArea = insets;
    if (world != nullptr) {
        world->Input().safeArea = insets;
    }
    return true;
}

void ScriptedPlatform::QueueTouch(engine::TouchPhase phase, engine::Vec2 pixel, int finger) {
    queuedTouches.push_back({phase, pixel, finger});
}

void ScriptedPlatform::QueueKeyPressed(engine::Key key) {
    // ApplyKeys uses the key as an array index, so Count and above are dropped here.
    if (key < engine::Key::Count) {
        queuedKeys.push_back({key, true});
    }
}

void ScriptedPlatform::QueueKeyReleased(engine::Key key) {
    if (key < engine::Key::Count) {
        queuedKeys.push_back({key, false});
    }
}

void ScriptedPlatform::ApplyInput(engine::InputState& input) {
    ApplyTouches(input);
    ApplyKeys(input);
}

void ScriptedPlatform::ApplyTouches(engine::InputState& input) {
    // Entries from first up to nextTouch are those this frame has taken. With finger 0 began,
    // finger 1 began, finger 0 ended in the queue, the first two are taken and the third waits.
    const size_t first = nextTouch;
    while (nextTouch < queuedTouches.size()) {
        const QueuedTouch& next = queuedTouches[nextTouch];
        bool fingerTaken = false;
        for (size_t i = first; i < nextTouch; ++i) {
            fingerTaken = fingerTaken || queuedTouches[i].finger == next.finger;
        }
        if (fingerTaken) {
            break; // that finger's next phase belongs to the next frame
        }
        ++nextTouch;
        // The new phase replaces the finger's touch held so far; fingers stay ordered by id.
        auto at = input.touches.begin();
        while (at != input.touches.end() && at->fingerId < next.finger) {
            ++at;
        }
        if (at != input.touches.end() && at->fingerId == next.finger) {
            *at = {next.finger, next.pixel, next.phase};
        } else {
            input.touches.insert(at, {next.finger, next.pixel, next.phase});
        }
    }
    // A queue that is not drained keeps its taken entries, and nextTouch marks where the next
    // frame resumes.
    if (nextTouch == queuedTouches.size()) {
        queuedTouches.clear(); // keeps the capacity: no allocation in later frames
        nextTouch = 0;
    }
}

// A press and release of the same key queued together span two frames: the first sets pressed and
// held, the second sets released and clears held.
void ScriptedPlatform::ApplyKeys(engine::InputState& input) {
    const size_t first = nextKey;
    while (nextKey < queuedKeys.size()) {
        const QueuedKey& next = queuedKeys[nextKey];
        bool keyTaken = false;
        for (size_t i = first; i < nextKey; ++i) {
            keyTaken = keyTaken || queuedKeys[i].key == next.key;
        }
        if (keyTaken) {
            break;
        }
        ++nextKey;
        const auto k = static_cast<size_t>(next.key);
        if (next.pressed) {
            input.keysPressed[k] = true;
            input.keysHeld[k] = true;
        } else {
            input.keysReleased[k] = true;
            input.keysHeld[k] = false;
        }
    }
    if (nextKey == queuedKeys.size()) {
        queuedKeys.clear();
        nextKey = 0;
    }
}

// Compacts the list in place: kept never passes i, so no unread touch is overwritten and the
// finger order stays. Began, ended, moved becomes two stationary touches.
void ScriptedPlatform::AgeTouches(engine::InputState& input) {
    size_t kept = 0;
    for (size_t i = 0; i < input.touches.size(); ++i) {
        engine::Touch touch = input.touches[i];
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Cancelled) {
            continue;
        }
        touch.phase = engine::TouchPhase::Stationary;
        input.touches[kept++] = touch;
    }
    input.touches.resize(kept);
}

// Without a world the host is not run at all, so the queues and clocks stay as they are.
void ScriptedPlatform::StepFrame() {
    if (world != nullptr && !host.RunFrame(*world)) {
        world->Quit(); // the host is closing (the window was closed)
    }
}

} // namespace platform
