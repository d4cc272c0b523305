// The shot-pattern table format (battle/shot_patterns.h) as the bosses' and the
// fighter's tables read it: the fixtures read, and every kind of fault in a
// changed copy stops the load with a message naming the file, the entry and the
// field. What the patterns fire is checked in boss_skill_test.cpp and
// fighter_skill_test.cpp, the shipped tables by the golden test of the skill rules.
#include "tests/battle/shot_pattern_fixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <functional>
#include <string>

namespace {

using Json = nlohmann::json;

// The fixtures are read as they stand. Parse gives back an empty table after a failed read, so the
// counts are asserted before a pattern is looked up and dereferenced.
TEST(ShotPatternTable, TheFixturesReadWithAPatternForEveryOwnerAndSkill) {
    const BossVolleyTable bosses = patterntest::Bosses();
    ASSERT_EQ(bosses.BossCount(), static_cast<int32_t>(patterntest::kFixtureBosses));
    for (int b = 0; b < bosses.BossCount(); ++b) {
        for (int k = 0; k < BossVolleyTable::kSkillCount; ++k) {
            const ShotPattern* pattern = bosses.Find(b, k);
            ASSERT_NE(pattern, nullptr);
            ASSERT_FALSE(pattern->volleys.empty());
            // The reader refuses a wait on the last volley, and one that is left out reads as 0,
            // so this holds for each pattern, including those with a single volley.
            EXPECT_EQ(pattern->volleys.back().wait, 0.0f) << "boss " << b << " skill " << k;
        }
    }
    // Find answers null instead of failing for a number outside the table: boss 2 is one past the
    // two of the fixture, -1 lies below the first, and kSkillCount is one past the last skill.
    // Callers have to check for it.
    EXPECT_EQ(bosses.Find(bosses.BossCount(), 0), nullptr);
    EXPECT_EQ(bosses.Find(-1, 0), nullptr);
    EXPECT_EQ(bosses.Find(0, BossVolleyTable::kSkillCount), nullptr);

    // Neither shot of this volley mentions depth in the JSON. The reader derives the flag: the
    // first shot has no offset and stays false, the second has dy 0.5 and becomes true.
    const ShotVolley& first = bosses.Find(1, 0)->volleys[0];
    EXPECT_TRUE(first.soundFirst);
    ASSERT_NE(first.sound, nullptr);
    EXPECT_EQ(first.sound->name, Sounds::BossBlast.name);
    EXPECT_FLOAT_EQ(first.wait, 0.1f);
    EXPECT_FALSE(first.shots[0].onScreenPlane) << "a shot at its point keeps the point's depth";
    EXPECT_TRUE(first.shots[1].onScreenPlane) << "a moved shot lies on the screen plane";
    // This is the silent volley: without a "sound" field the pointer stays null, so code that
    // plays a volley must check it before use. The JSON's "angle" arrives as degrees with its sign
    // kept.
    EXPECT_EQ(bosses.Find(1, 0)->volleys[1].sound, nullptr);
    EXPECT_FLOAT_EQ(bosses.Find(1, 0)->volleys[1].shots[0].degrees, -9);

    const FighterSkillTable fighters = patterntest::Fighters();
    ASSERT_EQ(fighters.FighterCount(), static_cast<int32_t>(patterntest::kFixtureFighters));
    EXPECT_FLOAT_EQ(fighters.Timing(4).release, 1.3f);
    EXPECT_EQ(fighters.Timing(2).recover, 0.0f) << "left out: the skill ends at its release";
    // Here the flag comes from "flat" alone, because the shot has no offset that would set it; the
    // zero dx confirms that.
    const PatternShot& flat = fighters.Find(1, 0)->volleys[0].shots[1];
    EXPECT_TRUE(flat.onScreenPlane);
    EXPECT_EQ(flat.dx, 0.0f);
    const PatternShot& other = fighters.Find(2, 1)->volleys[0].shots[0];
    EXPECT_EQ(other.point, 1);
    EXPECT_EQ(other.yPoint, 0);
    EXPECT_EQ(fighters.Find(static_cast<int32_t>(patterntest::kFixtureFighters), 0), nullptr);
}

// Picks both the fixture text to change and the table type that reads it; the two must go
// together, since the formats differ.
enum class Table { Bosses, Fighters };

// One fault: a working fixture, one edit that breaks it, and the text the error must contain. The
// edit gets a freshly parsed copy, so no row sees the change of another.
struct FaultCase {
    // Also turned into the test's name, so it must stay different from the other rows even after
    // spaces and punctuation become underscores.
    const char* what;
    Table table;
    std::function<void(Json&)> change;
    const char* message; // part of the message after the file's name
};

// googletest finds this function through the namespace of FaultCase and uses it to print a
// parameter; without it a failure would show the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.what;
}

// The error of reading the fixture after the change, or "" when it reads.
std::string ReadError(const FaultCase& c) {
    // The change is made on the parsed JSON and written back to text, so the fault goes through
    // the same reader as a real file. Writing keeps the order of arrays, so the entry numbers in
    // the messages still match the fixture.
    Json file =
        Json::parse(c.table == Table::Bosses ? patterntest::kBossVolleys : patterntest::kFighterSkills);
    c.change(file);
    engine::DataReader reader(engine::DataReader::FromText{}, file.dump(2), "fixture.json");
    if (c.table == Table::Bosses) {
        // The two reads return different result types, so each branch turns its own into a string.
        auto result = BossVolleyTable::Read(reader, patterntest::kFixtureBosses);
        return result.Ok() ? "" : result.Error();
    }
    auto result = FighterSkillTable::Read(reader, patterntest::kFixtureFighters);
    return result.Ok() ? "" : result.Error();
}

class ShotPatternFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ShotPatternFault, StopsTheLoadNamingTheFileAndTheEntry) {
    const FaultCase& c = GetParam();
    const std::string error = ReadError(c);
    ASSERT_FALSE(error.empty()) << "read without a fault";
    // With a start position of 0, rfind can match only at the front, which makes this a "starts
    // with" check; the next line accepts its text anywhere in the message.
    EXPECT_EQ(error.rfind("fixture.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

// The pattern of that owner and skill in a fixture.
Json& Pattern(Json& file, const char* owner, int o, int k) {
    // Looks the pattern up by its numbers, not its place in the array, and returns a reference
    // into the file, so an assignment through it edits the fixture copy.
    for (Json& p : file["patterns"]) {
        if (p[owner] == o && p["skill"] == k) {
            return p;
        }
    }
    ADD_FAILURE() << "no pattern for " << owner << " " << o << " skill " << k;
    // A reference has to come back even when nothing matched; the failure recorded above already
    // marks the case as failed.
    return file;
}
// For the boss fixture only; v counts the volleys from 0.
Json& Volley(Json& file, int b, int k, size_t v) {
    return Pattern(file, "boss", b, k)["volleys"][v];
}
// Unlike Pattern, this goes by array position. It works because the fixture lists the timings of
// skills 0 to 4 in order, so keep that order when editing it.
Json& Timing(Json& file, int skill) {
    return file["timings"][static_cast<size_t>(skill)];
}

// Messages name an entry by owner and skill once both are known, but by its index when one of
// those numbers is itself the fault. Setting the skill of boss 1 skill 1 to 0 collides with the
// existing boss 1 skill 0, while setting patterns[3] to fighter 3 is reported as "entry 3". Where
// the exact wording does not matter, the expected text stops early, as in "must be".
INSTANTIATE_TEST_SUITE_P(
    ShotPatternFaults, ShotPatternFault,
    ::testing::Values(
        FaultCase{"an unknown template", Table::Bosses,
                  [](Json& f) { Volley(f, 1, 0, 1)["shots"][0]["template"] = "skill2"; },
                  "(\"boss 1 skill 0\"): field \"volleys\": entry 1: field \"shots\": entry 0: field "
                  "\"template\": unknown template \"skill2\""},
        FaultCase{"a firing point that is no index", Table::Bosses,
                  [](Json& f) { Volley(f, 1, 1, 0)["shots"][0]["point"] = 2; },
                  "(\"boss 1 skill 1\"): field \"volleys\": entry 0: field \"shots\": entry 0: field "
                  "\"point\": must be an integer from 0 to 1"},
        FaultCase{"a height point that is no index", Table::Fighters,
                  [](Json& f) { Pattern(f, "fighter", 2, 1)["volleys"][0]["shots"][0]["yPoint"] = -1; },
                  "(\"fighter 2 skill 1\"): field \"volleys\": entry 0: field \"shots\": entry 0: field "
                  "\"yPoint\": must be an integer from 0 to 1"},
        FaultCase{
            "an unknown sound", Table::Bosses, [](Json& f) { Volley(f, 0, 0, 0)["sound"] = "boss_roar"; },
            "(\"boss 0 skill 0\"): field \"volleys\": entry 0: field \"sound\": unknown sound \"boss_roar\""},
        FaultCase{"a boss number outside the table", Table::Bosses,
                  [](Json& f) { f["patterns"][0]["boss"] = patterntest::kFixtureBosses; },
                  "entry 0: field \"boss\": must be an integer from 0 to 1"},
        FaultCase{"a fighter number outside the table", Table::Fighters,
                  [](Json& f) { f["patterns"][3]["fighter"] = patterntest::kFixtureFighters; },
                  "entry 3: field \"fighter\": must be an integer from 0 to 2"},
        FaultCase{"a skill number outside the table", Table::Bosses,
                  [](Json& f) { f["patterns"][1]["skill"] = -1; },
                  "entry 1: field \"skill\": must be an integer from 0 to 1"},
        FaultCase{"a pattern given twice", Table::Bosses,
                  [](Json& f) { Pattern(f, "boss", 1, 1)["skill"] = 0; },
                  "(\"boss 1 skill 0\"): field \"skill\": a second pattern for this boss and skill"},
        FaultCase{"a pattern missing", Table::Fighters, [](Json& f) { f["patterns"].erase(5); },
                  "field \"patterns\": no pattern for fighter 2 skill 1"},
        FaultCase{"a missing wait between volleys", Table::Bosses,
                  [](Json& f) { Volley(f, 0, 1, 0).erase("wait"); },
                  "(\"boss 0 skill 1\"): field \"volleys\": entry 0: field \"wait\": missing"},
        FaultCase{"a wait of zero", Table::Bosses, [](Json& f) { Volley(f, 1, 0, 1)["wait"] = 0; },
                  "field \"wait\": must be"},
        FaultCase{"a wait after the last volley", Table::Bosses,
                  [](Json& f) { Volley(f, 0, 0, 0)["wait"] = 0.5; },
                  "(\"boss 0 skill 0\"): field \"volleys\": entry 0: field \"wait\": not allowed on the last "
                  "volley"},
        FaultCase{"a volley without shots", Table::Bosses,
                  [](Json& f) { Volley(f, 1, 1, 0)["shots"] = Json::array(); },
                  "(\"boss 1 skill 1\"): field \"volleys\": entry 0: field \"shots\""},
        FaultCase{"a sound first without a sound", Table::Bosses,
                  [](Json& f) { Volley(f, 1, 0, 1)["soundFirst"] = true; },
                  "(\"boss 1 skill 0\"): field \"volleys\": entry 1: field \"soundFirst\": needs a sound"},
        FaultCase{"an angle that is no number", Table::Fighters,
                  [](Json& f) { Pattern(f, "fighter", 1, 0)["volleys"][0]["shots"][2]["angle"] = "ten"; },
                  "field \"angle\""},
        FaultCase{"a timing missing", Table::Fighters, [](Json& f) { f["timings"].erase(3); },
                  "field \"timings\": no timing for skill 3"},
        FaultCase{"a timing given twice", Table::Fighters, [](Json& f) { Timing(f, 1)["skill"] = 0; },
                  "(\"skill 0\"): field \"skill\": a second timing for this skill"},
        FaultCase{"a release of zero", Table::Fighters, [](Json& f) { Timing(f, 2)["release"] = 0; },
                  "(\"skill 2\"): field \"release\": must be"},
        FaultCase{"a negative recovery", Table::Fighters, [](Json& f) { Timing(f, 4)["recover"] = -0.1; },
                  "(\"skill 4\"): field \"recover\": must be"}),
    [](const ::testing::TestParamInfo<FaultCase>& param) {
        // googletest accepts only letters, digits and underscores in these names, so "a wait of
        // zero" becomes "a_wait_of_zero".
        std::string name;
        for (const char* p = param.param.what; *p; ++p) {
            // The cast matters because isalnum is undefined for a negative char.
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

} // namespace
