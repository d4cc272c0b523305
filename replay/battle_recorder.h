// Keeps the replay of every battle the world plays: from the moment the
// battle scene loads to the frame its end panel (victory or defeat) shows,
// and a tail of kTailSeconds after it with none of the player's input, so a
// watcher sees the panel open; the battle's result is taken at the panel.
//
//   replay::BattleRecorder recorder(world, ads, rulesId);   // hooks into the world's steps
//   recorder.SetFinishedHandler([&](replay::Replay r) { shelf.Keep(r); });
//   ... every host steps the world as always ...
//
// At the battle scene's load (before its objects are built) it notes what the
// battle starts from: the random generator's place, the world's clocks and
// the saved state. An ad that ended since the last frame (a revival's video)
// is noted with the frame it came before, and so is the player leaving the
// game and coming back (World::ApplicationPaused). The frames of a battle that is left before its end panel
// (to the menu, by a quit) are dropped.
//
// Lifetime: uses the world's sceneLoading, stepStarting and stepEnded hooks while it lives; the world and
// the ad network must outlive it.
#pragma once

#include "engine/world.h"
#include "platform/sim/simulated_ad_network.h"
#include "replay/replay.h"

#include <functional>
#include <optional>

namespace replay {

// The health the fighter has lost so far, told the fighter's health after each frame
// (a revival's refill is no loss, and frames without a fighter tell nothing).
struct DamageTally {
    int total = 0;
    void Observe(int health) {
        if (last >= 0 && health >= 0 && health < last) {
            total += last - health;
        }
        if (health >= 0) {
            last = health;
        }
    }

private:
    int last = -1;
};

class BattleRecorder {
public:
    BattleRecorder(engine::World& world, const platform::ads::SimulatedAdNetwork& ads, uint32_t rulesId);
    ~BattleRecorder();
    BattleRecorder(const BattleRecorder&) = delete;
    BattleRecorder& operator=(const BattleRecorder&) = delete;

    // Called with each battle that reached its end panel, right after that frame.
    void SetFinishedHandler(std::function<void(Replay)> handler) { onFinished = std::move(handler); }
    bool Recording() const { return recording; }
    // Keeps a battle whose end panel shows now, its tail cut short (the game is closing).
    void Flush();

    static constexpr double kTailSeconds = 3;

private:
    void Finish();
    void OnSceneLoading(const std::string& scene);
    void BeforeStep(double delta);
    void AfterStep();

    engine::World& world;
    const platform::ads::SimulatedAdNetwork& ads;
    uint32_t rulesId;
    uint64_t adEndingsSeen = 0;
    bool recording = false;
    bool ending = false; // the end panel shows: the tail is being kept
    double endedAt = 0;
    Replay current;
    double startRealTime = 0;
    DamageTally damage;
    std::function<void(Replay)> onFinished;
};

// The end panel of a battle, when one shows: true for victory, false for defeat.
std::optional<bool> BattleEndShown(const engine::World& world);
// The fighter's health now, or -1 without a fighter.
int FighterHealth(const engine::World& world);

} // namespace replay
