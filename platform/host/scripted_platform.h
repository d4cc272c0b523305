// The platform a script drives: no window of its own and no audio device. It
// runs the world at a fixed frame step through the frame host
// (platform/host/frame_host.h), feeds it scripted input and the screen a
// script sets, and steps the simulated services' clocks (the scripted UTC clock
// and the ad network's, platform/sim/simulated_services.h). Tests, the scenario
// runner and the autoplay player drive the game through it; a window may show
// its frames (SetPresenter), which does not change what they do.
//
//   platform::SimulatedServices services;      // before the world: it must outlive it
//   platform::ScriptedPlatform scripted(services);
//   engine::World world;
//   services.Attach(world);                    // clock, audio, ad network
//   scripted.Attach(world);                    // screen and platform kind
//   scripted.QueueTouch(engine::TouchPhase::Began, {300, 500});
//   scripted.StepFrame();                      // the frame sees touch 0 in phase began
//   scripted.StepFrame();                      // ... and now stationary, until it ends
//
// Scripted input: queued touches are applied before the frames in queue order,
// at most one per finger and frame: a frame takes touches from the queue until
// one is for a finger it already took (that one waits for the next frame), so
// touches of several fingers queued together reach one frame. A touch that
// began or moved stays down as stationary in the frames after it until an
// ended (or cancelled) one is applied; that one is seen by its frame and is
// gone after it. The frame's touches are ordered by finger id. Queued key
// presses and releases work the same way, one per key and frame: a pressed key
// is held until its release is applied; a release is seen by its frame only.
//
// Frames: StepFrame() first applies the input and advances the UTC clock and
// the ad network's clock by the frame step (ad callbacks that come due run on
// the network's thread then, so what they post reaches this very frame), and
// then steps the world.
//
// Lifetime: owns nothing of the game; keeps the services it was given, which
// must outlive it. Detach() only forgets the world.
#pragma once

#include "engine/input.h"
#include "engine/world.h"
#include "platform/host/frame_host.h"
#include "platform/sim/simulated_services.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace platform {

class ScriptedPlatform {
public:
    static constexpr double kDefaultFrameStep = FrameParts::kDefaultFixedStep;

    explicit ScriptedPlatform(SimulatedServices& services);
    ScriptedPlatform(const ScriptedPlatform&) = delete;
    ScriptedPlatform& operator=(const ScriptedPlatform&) = delete;

    // Gives `world` the screen size, the safe area and the platform kind; the
    // frames step it from now on.
    void Attach(engine::World& world);
    void Detach() { world = nullptr; }
    engine::World* AttachedWorld() const { return world; }

    // Real seconds per frame; false (and no change) unless positive and finite.
    bool SetFrameStep(double seconds);
    double FrameStep() const { return host.Parts().fixedStep; }

    void SetPlatform(engine::PlatformKind kind);
    engine::PlatformKind Platform() const { return platformKind; }
    // False (and no change) unless both are positive.
    bool SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }
    // The safe area's insets in pixels (zero at first, like a desktop); false
    // (and no change) when one is negative or not finite.
    bool SetSafeArea(engine::SafeAreaInsets insets);
    engine::SafeAreaInsets SafeArea() const { return safeArea; }

    // Finger `finger` at `pixel` (origin top-left, y down) in `phase`, for a coming frame.
    void QueueTouch(engine::TouchPhase phase, engine::Vec2 pixel, int finger = 0);
    // The key is pressed in a coming frame (and held until its release).
    void QueueKeyPressed(engine::Key key);
    // The key is released in a coming frame.
    void QueueKeyReleased(engine::Key key);
    size_t QueuedTouchCount() const { return queuedTouches.size() - nextTouch; }

    // Runs one frame of the attached world: applies the input, advances the
    // clocks by the frame step, steps the world, ages the touches and shows the
    // frame to the presenter, if any. Does nothing without a world.
    void StepFrame();
    // Who shows the frames (a window, or the WAV writer that pulls their sound), with
    // the ad screen's notice; empty: nobody.
    void SetPresenter(std::function<void(engine::World&, const char* notice)> present);
    // The host's own events, read before each frame's scripted input (a window
    // showing the frames); false when the host is closing: then no frame runs and
    // the world is asked to quit, as if the game had. Empty: none.
    void SetHostEvents(std::function<bool()> poll) { hostEvents = std::move(poll); }

private:
    struct QueuedTouch {
        engine::TouchPhase phase;
        engine::Vec2 pixel;
        int finger;
    };
    struct QueuedKey {
        engine::Key key;
        bool pressed;
    };

    void ApplyInput(engine::InputState& input);
    void ApplyTouches(engine::InputState& input);
    void ApplyKeys(engine::InputState& input);
    static void AgeTouches(engine::InputState& input);

    engine::World* world = nullptr;
    FrameHost host;
    std::function<bool()> hostEvents;
    engine::PlatformKind platformKind = engine::PlatformKind::Desktop;
    int screenWidth = 1920;
    int screenHeight = 1080;
    engine::SafeAreaInsets safeArea{};
    std::vector<QueuedTouch> queuedTouches;
    size_t nextTouch = 0;
    std::vector<QueuedKey> queuedKeys;
    size_t nextKey = 0;
};

} // namespace platform
