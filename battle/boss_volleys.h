// The bosses' skill patterns (data/battle/boss_volleys.json): for every boss
// and each of its two skills, the volleys it fires one after another, in the
// table format of battle/shot_patterns.h with "boss" naming the owner:
//
//   {"boss": 1, "skill": 0, "volleys": [
//     {"shots": [{"template": "skill0", "point": 0}], "sound": "boss_shot", "wait": 0.2},
//     {"shots": [{"template": "skill0", "point": 1}], "sound": "boss_shot"}]}
//
// The shipped file holds exactly one pattern per boss 0 to kGameCount - 1 and
// skill; a fault names the file, the entry and the field (exit status 3 for
// the shipped file). BossController fires them (battle/boss_controller.h).
//
// Lifetime: Default() loads once and lives until the program ends.
#pragma once

#include "battle/shot_patterns.h"
#include "core/stat_tables.h"
#include "engine/data_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct BossVolleyTable {
    static constexpr const char* kFileName = "battle/boss_volleys.json";
    static constexpr size_t kGameCount = StatBossList::kGameCount;
    static constexpr int32_t kSkillCount = ShotPatternTable::kSkillCount;

    ShotPatternTable patterns;

    int32_t BossCount() const { return patterns.ownerCount; }
    // The pattern of that boss and skill; nullptr for numbers outside the table.
    const ShotPattern* Find(int32_t boss, int32_t skill) const { return patterns.Find(boss, skill); }

    // data/battle/boss_volleys.json, loaded on first use; a fault exits the program.
    static const BossVolleyTable& Default();
    // Any file of the same form with patterns for bosses 0 to bossCount - 1
    // (tests use small tables); messages name it by `path`.
    static engine::DataResult<BossVolleyTable> Load(const std::string& path, size_t bossCount = kGameCount);
    static engine::DataResult<BossVolleyTable> Read(engine::DataReader& reader, size_t bossCount);
};
