// The services a game is given where a host has no real ones: the simulated ad
// network (every host: no real ad network is linked in), and for a script's
// runs the scripted UTC clock and an audio backend that only reports what
// would play.
//
//   platform::SimulatedServices services;   // before the world: it must outlive it
//   engine::World world;
//   services.Attach(world);                  // the clock, the audio and the ad network
//   ...
//   services.Detach();                       // while the world is alive
//
// A host with a clock or sound of its own gives the world those after
// Attach() (world.SetClock(nullptr) for the computer's UTC clock); the ad
// network stays the simulated one.
//
// Lifetime: Attach() hands the world pointers to the clock, the audio
// backend and the ad network, so the services must outlive the world (components may still stop sounds while
// the world is destroyed). The destructor does not touch the world; Detach() does, so call it only while the
// world is alive.
#pragma once

#include "engine/world.h"
#include "platform/sim/recording_audio_backend.h"
#include "platform/sim/scripted_utc_clock.h"
#include "platform/sim/simulated_ad_network.h"

namespace platform {

class SimulatedServices {
public:
    SimulatedServices();
    // Leaves the world alone.
    ~SimulatedServices() = default;
    SimulatedServices(const SimulatedServices&) = delete;
    SimulatedServices& operator=(const SimulatedServices&) = delete;

    // Gives `world` the clock, the audio backend and the ad network.
    void Attach(engine::World& world);
    // Takes back what the world still has of them (it returns to its system
    // clock, no audio and no ad network). The world must be alive.
    void Detach();

    ScriptedUtcClock& Clock() { return clock; }
    RecordingAudioBackend& Audio() { return audio; }
    platform::ads::SimulatedAdNetwork& Ads() { return ads; }

private:
    engine::World* world = nullptr;
    ScriptedUtcClock clock;
    RecordingAudioBackend audio;
    platform::ads::SimulatedAdNetwork ads;
};

} // namespace platform
