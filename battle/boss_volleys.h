// The bosses' skill patterns as a table (data/battle/boss_volleys.json): for
// every boss and each of its two skills, the volleys it fires one after
// another. A volley is a few shots handed out in the same frame, a sound by
// name (core/sounds.h) and the wait before the next volley.
//
//   "patterns": [
//     {"boss": 1, "skill": 0, "volleys": [
//       {"shots": [{"template": "skill0", "point": 0}], "sound": "boss_shot", "wait": 0.2},
//       {"shots": [{"template": "skill0", "point": 1}], "sound": "boss_shot"}]},
//     ...]
//
// A shot names the boss's projectile template ("skill0" or "skill1": the
// boss's listSkill[0] or [1]) and the firing point it leaves from (0 or 1:
// listTransformSkill[0] or [1], read at the moment of the volley). Optional:
// "dy" puts it that far above (below, when negative) the point, on the screen
// plane (depth 0); "angle" turns it by that many degrees about the screen
// axis, counter-clockwise. The sound plays after the volley's shots, or
// before them with "soundFirst": true; a volley may have none. "wait" (above
// 0) is required on every volley but the last and not allowed on the last.
//
// Read validates everything: exactly one pattern per boss 0 to 7 and skill
// 0 to 1, known templates and sounds, point indices, the waits. A fault names
// the file, the entry and the field (exit status 3 for the shipped file).
//
// BossController interprets the table (battle/boss_controller.h).
//
// Lifetime: Default() loads once and lives until the program ends.
#pragma once

#include "core/sounds.h"
#include "core/stat_tables.h"
#include "engine/data_reader.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct BossShot {
    int32_t templateIndex = 0; // into the boss's listSkill
    int32_t point = 0;         // into the boss's listTransformSkill
    float dy = 0;              // 0: at the point itself
    float degrees = 0;         // 0: not turned
};

struct BossVolley {
    std::vector<BossShot> shots;
    const Sounds::Sound* sound = nullptr; // nullptr: silent
    bool soundFirst = false;
    float wait = 0; // seconds before the next volley; 0 on the last
};

struct BossSkillPattern {
    std::vector<BossVolley> volleys;
};

struct BossVolleyTable {
    static constexpr const char* kFileName = "battle/boss_volleys.json";
    static constexpr int32_t kBossCount = static_cast<int32_t>(StatBossList::kGameCount);
    static constexpr int32_t kSkillCount = 2;

    std::array<std::array<BossSkillPattern, kSkillCount>, kBossCount> patterns;

    // The pattern of that boss and skill; nullptr for numbers outside the table.
    const BossSkillPattern* Find(int32_t boss, int32_t skill) const;

    // data/battle/boss_volleys.json, loaded on first use; a fault exits the program.
    static const BossVolleyTable& Default();
    // Any file of the same form; messages name it by `path`.
    static engine::DataResult<BossVolleyTable> Load(const std::string& path);
    static engine::DataResult<BossVolleyTable> Read(engine::DataReader& reader);
};
