// One frame of the world, the same on every host: the desktop window, the web
// page and a script's fixed-step run each describe their parts once, and the
// frame host runs them in this order:
//
//   1  input        the host fills the world's input (false: the host is closing, no frame runs)
//   2  seconds      the frame's real seconds: the fixed step, or the host's real frame time
//   3  ad screen    when someone watches: an ad on the screen takes the input and ends by itself
//   4  clocks       the scripted UTC clock (when there is one) and the ad network's clock advance
//   5  the world    engine::World::Step(seconds)
//   6  after step   the host's follow-up on the input (a scripted touch becomes stationary)
//   7  present      the host shows the frame, with the ad screen's notice ("" when no ad is on)
//
//   platform::FrameParts parts;
//   parts.input = [&](engine::InputState& input) { return window.PollEvents(&input); };
//   parts.realSeconds = [&] { return window.FrameSeconds(); };
//   parts.ads = &adNetwork;
//   parts.adScreen = &adScreen;
//   parts.present = [&](engine::World& world, const char* notice) { ... };
//   platform::FrameHost host(std::move(parts));
//   while (!world.QuitRequested() && host.RunFrame(world)) {}
//
// Ad callbacks that come due in step 4 run on the ad network's thread then, so
// what they post reaches this very frame's step 5.
//
// Lifetime: holds pointers to the clock, the ad network and the ad screen, which
// must outlive it. Main thread only.
#pragma once

#include "engine/input.h"
#include "engine/world.h"
#include "platform/sim/scripted_utc_clock.h"
#include "platform/sim/simulated_ad_network.h"
#include "platform/sim/simulated_ad_screen.h"

#include <functional>

namespace platform {

struct FrameParts {
    static constexpr double kDefaultFixedStep = 1.0 / 60;

    // Fills the frame's input; false when the host is closing (the window was closed).
    std::function<bool(engine::InputState&)> input;
    // The host's real frame time; the fixed step when empty.
    std::function<double()> realSeconds;
    double fixedStep = kDefaultFixedStep;
    ScriptedUtcClock* clock = nullptr; // advanced by each frame's seconds; none: the host's own clock
    platform::ads::SimulatedAdNetwork* ads = nullptr; // its clock advances by each frame's seconds
    SimulatedAdScreen* adScreen = nullptr;            // someone watches: see SimulatedAdScreen
    std::function<void(engine::InputState&)> afterStep;
    std::function<void(engine::World&, const char* notice)> present;
};

class FrameHost {
public:
    FrameHost() = default;
    explicit FrameHost(FrameParts hostParts) : parts(std::move(hostParts)) {}

    // The parts, to change between frames.
    FrameParts& Parts() { return parts; }
    const FrameParts& Parts() const { return parts; }

    // Runs one frame of `world`; false (and no frame) when the input says the host is closing.
    bool RunFrame(engine::World& world);

private:
    FrameParts parts;
};

} // namespace platform
