// The simulated services handed to a world and taken back.
#include "platform/sim/simulated_services.h"

namespace platform {

// A run may last long; the observer sees every clip, so no record is kept.
SimulatedServices::SimulatedServices() {
    audio.SetKeepRecord(false);
}

SimulatedServices::~SimulatedServices() {
    if (engine::ads::Network() == &ads) {
        engine::ads::SetNetwork(nullptr);
    }
}

void SimulatedServices::Attach(engine::World& target) {
    Detach();
    world = &target;
    world->SetClock(&clock);
    world->SetAudio(&audio);
    engine::ads::SetNetwork(&ads);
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
    if (engine::ads::Network() == &ads) {
        engine::ads::SetNetwork(nullptr);
    }
    world = nullptr;
}

} // namespace platform
