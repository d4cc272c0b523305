// The headless platform: no window and no audio device. It runs the world at
// a fixed frame step, feeds it scripted input, and gives it a scripted UTC
// clock, an audio backend that only reports what would play, and the simulated
// ad network (platform/sim/simulated_ad_network.h) as the game's ad network. Tests
// and the scenario runner drive the game through it.
//
//   platform::HeadlessPlatform headless;       // before the world: it must outlive it
//   engine::World world;
//   headless.Attach(world);                    // clock, audio, screen and platform kind
//   headless.QueueTouch(engine::TouchPhase::Began, {300, 500});
//   headless.StepFrame();                      // the frame sees touch 0 in phase began
//   headless.StepFrame();                      // ... and now stationary, until it ends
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
// Lifetime: owns nothing of the game. Attach() hands the world pointers to the
// platform's clock and audio backend and installs the ad network as
// engine::ads::Network(), so the platform must outlive the world
// (components may still stop sounds while the world is destroyed). Its
// destructor does not touch the world; Detach() does, so call it only while
// the world is alive.
#pragma once

#include "engine/input.h"
#include "engine/world.h"
#include "platform/sim/recording_audio_backend.h"
#include "platform/sim/scripted_utc_clock.h"
#include "platform/sim/simulated_ad_network.h"

#include <cstddef>
#include <vector>

namespace platform {

class HeadlessPlatform {
public:
    static constexpr double kDefaultFrameStep = 1.0 / 60;

    HeadlessPlatform();
    // Leaves the world alone; only stops being the current ad network.
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    // Gives `world` the clock, the audio backend, the screen size and the
    // platform kind, and makes the ad network the current one.
    void Attach(engine::World& world);
    // Takes them back (the world returns to its system clock and no audio, the
    // game to no ad network). The world must be alive.
    void Detach();
    engine::World* AttachedWorld() const { return world; }

    // Real seconds per frame; false (and no change) unless positive and finite.
    bool SetFrameStep(double seconds);
    double FrameStep() const { return frameStep; }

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
    // clock by the frame step, steps the world, then ages the touch. Does
    // nothing without a world.
    void StepFrame();

    ScriptedUtcClock& Clock() { return clock; }
    RecordingAudioBackend& Audio() { return audio; }
    platform::ads::SimulatedAdNetwork& Ads() { return ads; }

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
    ScriptedUtcClock clock;
    RecordingAudioBackend audio;
    platform::ads::SimulatedAdNetwork ads;
    double frameStep = kDefaultFrameStep;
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
