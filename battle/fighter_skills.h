// The fighter's skill rules as a table (data/battle/fighter_skills.json): when
// each of the five skills releases and recovers, and the shot patterns of the
// quick skills 0 and 1 for every fighter, in the table format of
// battle/shot_patterns.h with "fighter" naming the owner.
//
//   "timings": [
//     {"skill": 0, "release": 0.6, "recover": 0.6},   // shots 0.6 s after the tap,
//     ...],                                           // the skill ends 0.6 s later
//   "patterns": [
//     {"fighter": 3, "skill": 1, "volleys": [{"shots": [
//       {"template": "skill1", "point": 1, "yPoint": 0, "dy": 0.2, "angle": 5}, ...]}]},
//     ...]
//
// A timing: "release" (above 0) is the wait from the accepted tap to the
// skill's release (its shots, or skill 4's restore); "recover" (0 or more,
// 0 when left out) the wait from the release to the end of the skill, when its
// flag clears. One timing per skill 0 to 4, one pattern per fighter 0 to
// kGameCount - 1 and quick skill; a fault names the file, the entry and the
// field (exit status 3 for the shipped file). MainCharacterController applies
// it (battle/main_character_controller.h).
//
// Lifetime: Default() loads once and lives until the program ends.
#pragma once

#include "battle/shot_patterns.h"
#include "core/stat_tables.h"
#include "engine/data_reader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct FighterSkillTiming {
    float release = 0; // seconds from the tap to the release
    float recover = 0; // seconds from the release to the end of the skill
};

struct FighterSkillTable {
    static constexpr const char* kFileName = "battle/fighter_skills.json";
    static constexpr size_t kGameCount = StatCharacterList::kGameCount;
    static constexpr int32_t kSkillCount = 5;

    std::array<FighterSkillTiming, kSkillCount> timings{};
    ShotPatternTable patterns; // skills 0 and 1

    int32_t FighterCount() const { return patterns.ownerCount; }
    const FighterSkillTiming& Timing(int32_t skill) const { return timings[static_cast<size_t>(skill)]; }
    // The pattern of that fighter and quick skill; nullptr for numbers outside the table.
    const ShotPattern* Find(int32_t fighter, int32_t skill) const { return patterns.Find(fighter, skill); }

    // data/battle/fighter_skills.json, loaded on first use; a fault exits the program.
    static const FighterSkillTable& Default();
    // Any file of the same form with patterns for fighters 0 to fighterCount - 1
    // (tests use small tables); messages name it by `path`.
    static engine::DataResult<FighterSkillTable> Load(const std::string& path,
                                                      size_t fighterCount = kGameCount);
    static engine::DataResult<FighterSkillTable> Read(engine::DataReader& reader, size_t fighterCount);
};
