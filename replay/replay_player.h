// Plays a replay in a world that has just been made for it: the saved state of
// the replay in the world's store, the game started as always (half a second
// of the menu, silent, any ad closed at once), then the battle scene loaded from
// the random generator's place and the clocks the battle began with, and then
// each recorded frame's input and time, with the ad endings at their frames.
// No ad is shown: an ad the game asks for is ended as the recording says.
//
//   engine::MemoryPrefsStore sandbox;  replay::FillStore(r, sandbox);
//   ...make the world on `sandbox`, with the ad network and a scripted clock...
//   replay::ReplayPlayer player(world, ads, clock, r);   // before the world's first step
//   while (player.StepFrame()) draw();                   // false after the last frame
//   if (player.Result() != r.result) ... the replay did not reach its end
//
// Lifetime: uses the world's sceneLoading hook while it lives; the world, the
// ad network and the clock must outlive it.
#pragma once

#include "engine/prefs.h"
#include "engine/world.h"
#include "platform/sim/simulated_ad_network.h"
#include "platform/sim/scripted_utc_clock.h"
#include "replay/battle_recorder.h"
#include "replay/replay.h"

#include <cstddef>

namespace replay {

// Puts the replay's saved state into `store` (which holds nothing yet).
void FillStore(const Replay& replay, engine::PrefsStore& store);

class ReplayPlayer {
public:
    ReplayPlayer(engine::World& world, platform::ads::SimulatedAdNetwork& ads, platform::ScriptedUtcClock& clock,
                 const Replay& replay);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Runs the next recorded frame; false (and nothing run) once all have run.
    bool StepFrame();
    bool Done() const { return next >= replay.frames.size(); }
    size_t FramesPlayed() const { return next; }
    size_t FrameCount() const { return replay.frames.size(); }
    // How the battle has gone so far (its end once Done()).
    ReplayResult Result() const { return result; }
    // True once the end panel the replay ends on has shown.
    bool EndShown() const { return endShown; }

private:
    static constexpr int kBootFrames = 30;
    void Boot();

    engine::World& world;
    platform::ads::SimulatedAdNetwork& ads;
    platform::ScriptedUtcClock& clock;
    const Replay& replay;
    size_t next = 0;
    bool loaded = false;
    double startRealTime = 0;
    DamageTally damage;
    bool endShown = false;
    ReplayResult result;
};

// Plays the whole replay in a fresh world of the caller's and tells whether it
// reaches its recorded end (the same winner, time, damage and revivals).
bool PlaysToItsEnd(ReplayPlayer& player, const Replay& replay);

} // namespace replay
