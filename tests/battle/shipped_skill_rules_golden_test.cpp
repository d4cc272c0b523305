// The golden test of the game's skill rules: the shipped tables of
// data/battle/ against the patterns and timings the game is designed to play.
// Every other test of the shot-pattern interpreter and of the skills runs on
// small fixture tables (tests/battle/shot_pattern_fixtures.h), so a pattern or
// a wait changed in the data breaks this test only: when the change is meant,
// change the expected row here with it.
//
// A pattern is written volley by volley ("/ wait S /" between two volleys); a
// shot as its template and point, then what moves it: "yP0" the height of P0,
// "dx"/"dy" an offset (a moved shot lies on depth 0), "flat" depth 0 at the
// point itself, "turn" degrees about the screen axis; a sound by its name,
// before or after the shots as it plays.
#include "battle/boss_volleys.h"
#include "battle/fighter_skills.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string Describe(const PatternShot& s) {
    std::string text =
        (s.templateIndex == 0 ? "skill0" : "skill1") + std::string(" P") + std::to_string(s.point);
    const bool moved = s.yPoint != s.point || s.dx != 0 || s.dy != 0;
    if (s.yPoint != s.point) {
        text += " yP" + std::to_string(s.yPoint);
    }
    if (s.dx != 0) {
        text += " dx" + Number(s.dx);
    }
    if (s.dy != 0) {
        text += " dy" + Number(s.dy);
    }
    if (s.onScreenPlane && !moved) {
        text += " flat";
    }
    if (s.degrees != 0) {
        text += " turn" + Number(s.degrees);
    }
    return text;
}

std::string Describe(const ShotPattern& pattern) {
    std::string text;
    for (const ShotVolley& volley : pattern.volleys) {
        std::vector<std::string> parts;
        for (const PatternShot& shot : volley.shots) {
            parts.push_back(Describe(shot));
        }
        if (volley.sound) {
            const std::string sound = "sound " + std::string(volley.sound->name);
            parts.insert(volley.soundFirst ? parts.begin() : parts.end(), sound);
        }
        for (size_t i = 0; i < parts.size(); ++i) {
            text += (i == 0 ? "" : ", ") + parts[i];
        }
        if (volley.wait != 0) {
            text += " / wait " + Number(volley.wait) + " / ";
        }
    }
    return text;
}

struct Row {
    int owner;
    int skill;
    const char* pattern;
};

// Every owner and skill of the table has its row, and nothing else does.
void ExpectPatterns(const ShotPatternTable& table, size_t owners, const std::vector<Row>& rows) {
    ASSERT_EQ(static_cast<size_t>(table.ownerCount), owners);
    ASSERT_EQ(rows.size(), owners * ShotPatternTable::kSkillCount) << "one row per owner and skill";
    for (const Row& row : rows) {
        const ShotPattern* pattern = table.Find(row.owner, row.skill);
        ASSERT_NE(pattern, nullptr) << row.owner << " skill " << row.skill;
        EXPECT_EQ(Describe(*pattern), row.pattern) << "owner " << row.owner << " skill " << row.skill;
    }
}

TEST(ShippedSkillRulesGolden, TheBossesFireTheirDesignedVolleys) {
    ExpectPatterns(
        BossVolleyTable::Default().patterns, BossVolleyTable::kGameCount,
        {
            {0, 0, "skill0 P0, sound boss_shot"},
            {1, 0, "skill0 P0, sound boss_shot / wait 0.2 / skill0 P1, sound boss_shot"},
            {2, 0, "skill0 P0, sound boss_orb"},
            {3, 0,
             "skill0 P0, sound boss_shot / wait 0.2 / skill0 P0, sound boss_shot"
             " / wait 0.2 / skill0 P0, sound boss_shot"},
            {4, 0,
             "skill0 P0, sound boss_shot / wait 0.1 / skill0 P0, sound boss_shot"
             " / wait 0.1 / skill0 P0, sound boss_shot"},
            {5, 0,
             "sound boss_blast, skill0 P0, skill0 P0 dy0.5, skill0 P0 dy-0.5"
             " / wait 0.1 / skill0 P0 turn-9, skill0 P0 turn9"},
            {6, 0,
             "skill0 P0, sound boss_shot / wait 0.1 / skill0 P0 dy1, sound boss_shot"
             " / wait 0.05 / skill0 P0 dy-1, sound boss_shot"},
            {7, 0, "skill0 P1, sound boss_blast"},
            {0, 1, "skill1 P1, sound boss_blast"},
            {1, 1, "skill1 P1, sound boss_blast"},
            {2, 1,
             "skill1 P1, sound boss_shot / wait 0.1 / skill1 P1 turn-9, skill1 P1 turn9, sound boss_shot"},
            {3, 1, "skill1 P1, sound boss_blast / wait 0.2 / skill1 P1, sound boss_blast"},
            {4, 1,
             "skill1 P1, sound boss_blast / wait 0.1 / skill1 P1 turn-10, skill1 P1 turn10"
             " / wait 0.1 / skill1 P1, skill1 P1 turn-15, skill1 P1 turn15"},
            {5, 1, "skill1 P1, sound boss_bolt / wait 0.3 / skill1 P1, sound boss_bolt"},
            {6, 1,
             "skill1 P1, sound boss_shot"
             " / wait 0.05 / skill1 P1, skill1 P1 turn-10, skill1 P1 turn10, sound boss_shot"
             " / wait 0.05 / skill1 P1 turn5, skill1 P1 turn-5, skill1 P1 turn-20, skill1 P1 turn20, sound "
             "boss_shot"
             " / wait 0.05 / skill1 P1, skill1 P1 turn-30, skill1 P1 turn30, sound boss_shot"},
            {7, 1, "skill1 P1, sound boss_bolt / wait 0.5 / skill1 P1, sound boss_bolt"},
        });
}

TEST(ShippedSkillRulesGolden, TheFightersFireTheirDesignedPatterns) {
    ExpectPatterns(
        FighterSkillTable::Default().patterns, FighterSkillTable::kGameCount,
        {
            {0, 0, "skill0 P0"},
            {1, 0, "skill0 P0 dy0.2, skill0 P0 dy-0.2"},
            {2, 0, "skill0 P0, skill0 P0 turn5, skill0 P0 turn-5"},
            {3, 0,
             "skill0 P0 dx-0.6 dy0.5, skill0 P0 dx-0.3 dy0.2, skill0 P0 flat, skill0 P0 dx-0.3 dy-0.2, "
             "skill0 P0 dx-0.6 dy-0.5"},
            {4, 0,
             "skill0 P0, skill0 P0 turn20, skill0 P0 turn-20, skill0 P0 turn40, skill0 P0 turn-40, skill0 P0 "
             "turn80, skill0 P0 turn-80, skill0 P0 turn100, skill0 P0 turn-100"},
            {5, 0,
             "skill0 P0, skill0 P0 turn20, skill0 P0 turn-20, skill0 P0 turn40, skill0 P0 turn-40, skill0 P0 "
             "turn80, skill0 P0 turn-80, skill0 P0 turn100, skill0 P0 turn-100"},
            {0, 1, "skill1 P1"},
            {1, 1, "skill1 P1"},
            {2, 1, "skill1 P1 yP0 dy0.2, skill1 P1 yP0 dy-0.2"},
            {3, 1, "skill1 P1 yP0 dy0.2 turn5, skill1 P1 yP0 dy-0.2 turn-5"},
            {4, 1, "skill1 P1 yP0 dx-0.3 dy0.3, skill1 P1 yP0, skill1 P1 yP0 dx-0.3 dy-0.3"},
            {5, 1, "skill1 P1 yP0 dx-0.3 dy0.3 turn5, skill1 P1 yP0, skill1 P1 yP0 dx-0.3 dy-0.3 turn-5"},
        });
}

TEST(ShippedSkillRulesGolden, TheFightersSkillsReleaseAndRecoverOnTime) {
    struct Timing {
        float release;
        float recover;
    };
    // Skills 0 and 1 fire 0.6 s after the tap and end 0.6 s later; skills 2 and 3
    // end at their release; skill 4 restores after 1.3 s and ends 0.7 s later.
    const Timing designed[FighterSkillTable::kSkillCount] = {
        {0.6f, 0.6f}, {0.6f, 0.6f}, {0.7f, 0}, {0.4f, 0}, {1.3f, 0.7f}};
    const FighterSkillTable& table = FighterSkillTable::Default();
    for (int k = 0; k < FighterSkillTable::kSkillCount; ++k) {
        EXPECT_EQ(table.Timing(k).release, designed[k].release) << "skill " << k;
        EXPECT_EQ(table.Timing(k).recover, designed[k].recover) << "skill " << k;
    }
}

} // namespace
