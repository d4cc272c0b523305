// Keeps the replay of every battle the world plays: from the moment the
// battle scene loads to the frame its end panel (victory or defeat) shows.
//
//   replay::BattleRecorder recorder(world, ads, rulesId);   // installs its scene hook
//   // every frame, right before world.Step(delta), after the platform filled the input:
//   recorder.BeforeStep(delta);
//   world.Step(delta);
//   recorder.AfterStep();
//   if (auto done = recorder.TakeFinished()) shelf.Keep(*done);
//
// At the battle scene's load (before its objects are built) it notes what the
// battle starts from: the random generator's place, the world's clocks and
// the saved state. An ad that ended since the last frame (a revival's video)
// is noted with the frame it came before. The frames of a battle that is left before its end panel
// (to the menu, by a quit) are dropped.
//
// Lifetime: uses the world's sceneLoading hook while it lives; the world and
// the ad network must outlive it.
#pragma once

#include "engine/world.h"
#include "platform/ads/simulated_ad_network.h"
#include "replay/replay.h"

#include <optional>

namespace replay {

class BattleRecorder {
public:
    BattleRecorder(engine::World& world, const platform::ads::SimulatedAdNetwork& ads, uint32_t rulesId);
    ~BattleRecorder();
    BattleRecorder(const BattleRecorder&) = delete;
    BattleRecorder& operator=(const BattleRecorder&) = delete;

    void BeforeStep(double delta);
    void AfterStep();
    // The battle that reached its end panel since the last call, if any.
    std::optional<Replay> TakeFinished();
    bool Recording() const { return recording; }

private:
    void OnSceneLoading(const std::string& scene);

    engine::World& world;
    const platform::ads::SimulatedAdNetwork& ads;
    uint32_t rulesId;
    uint64_t adEndingsSeen = 0;
    bool recording = false;
    Replay current;
    double startRealTime = 0;
    double endRealTime = 0;
    int lastHealth = -1;
    std::optional<Replay> finished;
};

// The end panel of a battle, when one shows: true for victory, false for defeat.
std::optional<bool> BattleEndShown(const engine::World& world);
// The fighter's health now, or -1 without a fighter.
int FighterHealth(const engine::World& world);

} // namespace replay
