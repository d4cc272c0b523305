// The one frame sequence every host runs.
#include "platform/host/frame_host.h"

namespace platform {

// Runs one frame around a single world step, skipping the optional parts that are not set; when
// the input part returns false, the frame ends before any clock or the world has moved.
bool FrameHost::RunFrame(engine::World& world) {
    engine::InputState& input = world.Input();
    if (parts.input && !parts.input(input)) {
        return false;
    }
    const double seconds = parts.realSeconds ? parts.realSeconds() : parts.fixedStep;
    if (parts.adScreen != nullptr && parts.ads != nullptr) {
        parts.adScreen->BeforeFrame(input, *parts.ads, seconds);
    }
    if (parts.clock != nullptr) {
        parts.clock->Advance(seconds);
    }
    if (parts.ads != nullptr) {
        parts.ads->AdvanceClock(seconds);
    }
    world.Step(seconds);
    if (parts.afterStep) {
        parts.afterStep(input);
    }
    if (parts.present) {
        // Without an ad network the notice is an empty string, not null.
        parts.present(world, parts.ads != nullptr ? SimulatedAdScreen::Notice(*parts.ads) : "");
    }
    return true;
}

} // namespace platform
