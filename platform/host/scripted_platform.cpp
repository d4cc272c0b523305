// Headless platform: fixed-step frames with scripted input, clock and audio.
#include "platform/host/scripted_platform.h"

#include <cmath>

namespace platform {

// A run may last long; the observer sees every clip, so no record is kept.
HeadlessPlatform::HeadlessPlatform() {
    audio.SetKeepRecord(false);
}

HeadlessPlatform::~HeadlessPlatform() {
    if (engine::ads::Network() == &ads) {
        engine::ads::SetNetwork(nullptr);
    }
}

void HeadlessPlatform::Attach(engine::World& target) {
    Detach();
    world = &target;
    world->SetClock(&clock);
    world->SetAudio(&audio);
    engine::InputState& input = world->Input();
    input.platform = platformKind;
    input.screenWidth = screenWidth;
    input.screenHeight = screenHeight;
    input.safeArea = safeArea;
    engine::ads::SetNetwork(&ads);
}

void HeadlessPlatform::Detach() {
    if (world == nullptr) {
        return;
    }
    // Only take back what is still ours; the world may have been given others since.
    if (&world->Clock() == &clock) {
        world->SetClock(nullptr);
    }
    if (world->Audio() == &audio) {
        world->SetAudio(nullptr);
    }
    if (engine::ads::Network() == &ads) {
        engine::ads::SetNetwork(nullptr);
    }
    world = nullptr;
}

bool HeadlessPlatform::SetFrameStep(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        return false;
    }
    frameStep = seconds;
    return true;
}

void HeadlessPlatform::SetPlatform(engine::PlatformKind kind) {
    platformKind = kind;
    if (world != nullptr) {
        world->Input().platform = kind;
    }
}

bool HeadlessPlatform::SetScreenSize(int width, int height) {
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

bool HeadlessPlatform::SetSafeArea(engine::SafeAreaInsets insets) {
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

void HeadlessPlatform::QueueTouch(engine::TouchPhase phase, engine::Vec2 pixel, int finger) {
    queuedTouches.push_back({phase, pixel, finger});
}

void HeadlessPlatform::QueueKeyPressed(engine::Key key) {
    if (key < engine::Key::Count) {
        queuedKeys.push_back({key, true});
    }
}

void HeadlessPlatform::QueueKeyReleased(engine::Key key) {
    if (key < engine::Key::Count) {
        queuedKeys.push_back({key, false});
    }
}

void HeadlessPlatform::ApplyInput(engine::InputState& input) {
    ApplyTouches(input);
    ApplyKeys(input);
}

void HeadlessPlatform::ApplyTouches(engine::InputState& input) {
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
    if (nextTouch == queuedTouches.size()) {
        queuedTouches.clear(); // keeps the capacity: no allocation in later frames
        nextTouch = 0;
    }
}

void HeadlessPlatform::ApplyKeys(engine::InputState& input) {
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

void HeadlessPlatform::AgeTouches(engine::InputState& input) {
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

void HeadlessPlatform::StepFrame() {
    if (world == nullptr) {
        return;
    }
    ApplyInput(world->Input());
    clock.Advance(frameStep);
    ads.AdvanceClock(frameStep);
    world->Step(frameStep);
    AgeTouches(world->Input());
}

} // namespace platform
