/*
 * Turns the JSON pattern file into a table that is looked up by boss and skill. Read walks the
 * entries and hands each volley to ReadVolley, which hands each shot to ReadShot; all of them
 * report faults through Require on the entry concerned. Read also tracks which boss and skill
 * pairs have appeared, so that it can report duplicates as well as gaps. Load and Default are two
 * ways into the same reading code.
 */
#include "battle/boss_volleys.h"

#include "core/data_table.h"

#include <string>

namespace {

// The template names a shot may give, by listSkill index.
const char* const kTemplateNames[BossVolleyTable::kSkillCount] = {"skill0", "skill1"};
constexpr int32_t kPointCount = 2;

BossShot ReadShot(engine::DataObject& entry) {
    BossShot shot;
    const std::string name = entry.String("template");
    // BossShot starts with index 0, which is a valid template, so -1 is needed here to tell "not
    // found" from "skill0".
    shot.templateIndex = -1;
    for (int32_t i = 0; i < BossVolleyTable::kSkillCount; ++i) {
        if (name == kTemplateNames[i]) {
            shot.templateIndex = i;
        }
    }
    entry.Require(shot.templateIndex >= 0, "template",
                  "unknown template \"" + name + "\" (known: \"skill0\", \"skill1\")");
    shot.point = entry.IntInRange("point", 0, kPointCount - 1);
    shot.dy = entry.Has("dy") ? entry.Float("dy") : 0.0f;
    shot.degrees = entry.Has("angle") ? entry.Float("angle") : 0.0f;
    return shot;
}

BossVolley ReadVolley(engine::DataObject& entry, bool last) {
    BossVolley volley;
    for (engine::DataObject shot : entry.Objects("shots", 1)) {
        volley.shots.push_back(ReadShot(shot));
    }
    if (entry.Has("sound")) {
        const std::string name = entry.String("sound");
        volley.sound = Sounds::Find(name);
        entry.Require(volley.sound != nullptr, "sound", "unknown sound \"" + name + "\"");
    }
    if (entry.Has("soundFirst")) {
        volley.soundFirst = entry.Bool("soundFirst");
        // An explicit "soundFirst": false passes without a sound; only true needs one.
        entry.Require(!volley.soundFirst || entry.Has("sound"), "soundFirst", "needs a sound");
    }
    // The last volley keeps the default wait of 0 from BossVolley.
    if (last) {
        entry.Require(!entry.Has("wait"), "wait", "not allowed on the last volley: nothing follows it");
    } else {
        volley.wait = entry.PositiveFloat("wait");
    }
    return volley;
}

} // namespace

const BossSkillPattern* BossVolleyTable::Find(int32_t boss, int32_t skill) const {
    // Both numbers are checked before the casts to size_t, which would turn a negative number into
    // a huge index.
    if (boss < 0 || boss >= kBossCount || skill < 0 || skill >= kSkillCount) {
        return nullptr;
    }
    return &patterns[static_cast<size_t>(boss)][static_cast<size_t>(skill)];
}

engine::DataResult<BossVolleyTable> BossVolleyTable::Read(engine::DataReader& reader) {
    BossVolleyTable table;
    // The braces set every flag to false before the first entry is read.
    std::array<std::array<bool, kSkillCount>, kBossCount> seen{};
    engine::DataObject root = reader.Root();
    std::vector<engine::DataObject> entries = root.Objects("patterns", 1);
    for (engine::DataObject& entry : entries) {
        const int32_t boss = entry.IntInRange("boss", 0, kBossCount - 1);
        const int32_t skill = entry.IntInRange("skill", 0, kSkillCount - 1);
        entry.NameEntry("boss " + std::to_string(boss) + " skill " + std::to_string(skill));
        // A reference into seen, so setting once below marks the pair for the entries that follow.
        bool& once = seen[static_cast<size_t>(boss)][static_cast<size_t>(skill)];
        entry.Require(!once, "skill", "a second pattern for this boss and skill");
        once = true;
        std::vector<engine::DataObject> volleys = entry.Objects("volleys", 1);
        BossSkillPattern& pattern = table.patterns[static_cast<size_t>(boss)][static_cast<size_t>(skill)];
        for (size_t i = 0; i < volleys.size(); ++i) {
            // Of three volleys, i = 2 is the last, since 2 + 1 == 3.
            pattern.volleys.push_back(ReadVolley(volleys[i], i + 1 == volleys.size()));
        }
    }
    // Gaps can be judged only after all entries are read, which leaves the order of entries in the
    // file free.
    for (int32_t boss = 0; boss < kBossCount; ++boss) {
        for (int32_t skill = 0; skill < kSkillCount; ++skill) {
            root.Require(seen[static_cast<size_t>(boss)][static_cast<size_t>(skill)], "patterns",
                         "no pattern for boss " + std::to_string(boss) + " skill " + std::to_string(skill));
        }
    }
    return reader.Finish(std::move(table));
}

engine::DataResult<BossVolleyTable> BossVolleyTable::Load(const std::string& path) {
    return LoadDataTable<BossVolleyTable>(path);
}

const BossVolleyTable& BossVolleyTable::Default() {
    return ShippedDataTable<BossVolleyTable>();
}
