// The simulated services handed to a world and taken back.
#include "platform/sim/simulated_services.h"

namespace platform {

// A run may last long; the observer sees every clip, so no record is kept.
SimulatedServices::SimulatedServices() {
    audio.SetKeepRecord(false);
}

void SimulatedServices::Attach(engine::World& target) {
    Detach();
    world = &target;
    world->SetClock(&clock);
    world->SetAudio(&audio);
    world->SetAds(&ads);
}

void SimulatedServices::Detach() {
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
    if (world->Ads() == &ads) {
        world->SetAds(nullptr);
    }
    world = nullptr;
}

} // namespace platform
