// A replay: one battle as the world saw it, enough to play it again to the
// same end on any processor. The game is deterministic for a given start and
// input, so a replay keeps only those: the rules it was played under, the
// saved state and the random generator's place when the battle scene loaded,
// the clock, and then the input and the real time of every frame up to the
// end panel. Its result is kept too, so that a copy that would not reach the
// same end can be told apart and refused.
//
//   replay::Replay r;                 // filled by replay::BattleRecorder
//   std::string code = replay::EncodeText(r);      // short text for a link
//   replay::DecodeResult back = replay::DecodeText(code, rulesId);
//
// Lifetime: plain data.
#pragma once

#include "engine/input.h"
#include "engine/prefs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace replay {

// What the ad screen did in a frame (a rewarded video that ended with or
// without its reward): a replay shows no ad, it only delivers the ending.
enum class AdEnding : uint8_t { None, Reward, Close };

struct ReplayFrame {
    double delta = 0;          // the real seconds handed to World::Step
    engine::InputState input;  // the input the world saw
    AdEnding adEnding = AdEnding::None;
    bool away = false; // the player had left the game (a hidden page, a window without the focus)
};

struct ReplayResult {
    bool won = false;
    double seconds = 0; // the battle's time from its load to the end panel, in real seconds
    int damage = 0;     // the health the fighter lost
    int revivals = 0;
    bool operator==(const ReplayResult&) const = default;
};

struct Replay {
    uint32_t rulesId = 0;      // the game's rules (its data and code version) it was played under
    int level = 0;             // 0 to 21 (players count from 1)
    int fighter = 0;           // the fighter's index
    uint64_t seed = 0;         // the random generator's seed ...
    uint64_t draws = 0;        // ... and the values drawn since, when the battle loaded
    int64_t clockUnixSeconds = 0; // the UTC clock at the battle's load
    int64_t recordedUnixSeconds = 0; // when it was played (for the list)
    // The world's clocks at the battle's load: waits and timers compare them,
    // so the battle plays the same only from the same values.
    double gameTime = 0;
    double realTime = 0;
    uint64_t frame = 0;
    float timeScale = 1;
    engine::PrefMap prefs;     // the saved state at the battle's load
    std::vector<ReplayFrame> frames;
    ReplayResult result;
};

} // namespace replay
