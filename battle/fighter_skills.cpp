/*
 * Builds the skill table in one pass over the document: first the timings, checked for gaps and
 * repeats, then the shot patterns. Load and Default go through the shared data-table helpers.
 */
#include "battle/fighter_skills.h"

#include "core/data_table.h"

#include <string>
#include <vector>

engine::DataResult<FighterSkillTable> FighterSkillTable::Read(engine::DataReader& reader,
                                                              size_t fighterCount) {
    FighterSkillTable table;
    engine::DataObject root = reader.Root();
    // Entries may come in any order, so this marks which skills have a timing. With entries 0, 1,
    // 1, 3, 4 the third meets the duplicate check, and seen[2] stays false for the loop below,
    // which would otherwise leave skill 2 with a release of 0.
    std::array<bool, kSkillCount> seen{};
    for (engine::DataObject& entry : root.Objects("timings", 1)) {
        const int32_t skill = entry.IntInRange("skill", 0, kSkillCount - 1);
        entry.NameEntry("skill " + std::to_string(skill));
        entry.Require(!seen[static_cast<size_t>(skill)], "skill", "a second timing for this skill");
        seen[static_cast<size_t>(skill)] = true;
        FighterSkillTiming& timing = table.timings[static_cast<size_t>(skill)];
        timing.release = entry.PositiveFloat("release");
        timing.recover = entry.Has("recover") ? entry.FloatAtLeast("recover", 0) : 0.0f;
    }
    for (int32_t skill = 0; skill < kSkillCount; ++skill) {
        root.Require(seen[static_cast<size_t>(skill)], "timings",
                     "no timing for skill " + std::to_string(skill));
    }
    table.patterns = ShotPatternTable::Read(root, "fighter", static_cast<int32_t>(fighterCount));
    return reader.Finish(std::move(table));
}

engine::DataResult<FighterSkillTable> FighterSkillTable::Load(const std::string& path, size_t fighterCount) {
    return LoadDataTable<FighterSkillTable>(path, fighterCount);
}

const FighterSkillTable& FighterSkillTable::Default() {
    return ShippedDataTable<FighterSkillTable>();
}
