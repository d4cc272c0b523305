// The bosses' volley table: the shipped file reads, and every kind of fault in
// a changed copy stops the load with a message naming the file, the entry and
// the field. What the patterns fire is checked in boss_skill_test.cpp.
#include "battle/boss_volleys.h"

#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The path joins the data folder given at build time with the table's own file name constant, so
// renaming the file in BossVolleyTable carries the tests along.
const std::string kShipped = std::string(BOSSFALL_DATA_DIR) + "/" + BossVolleyTable::kFileName;

// Parses the file anew on each call, so a fault case can edit its copy without touching the next
// case's. A missing or malformed file makes parse throw, which fails the test that asked for it.
Json ShippedFile() {
    std::ifstream in(kShipped);
    return Json::parse(in);
}

// The index of the pattern of boss b, skill k in the shipped file.
size_t PatternIndex(const Json& file, int b, int k) {
    // Taken as const, so a lookup cannot insert a missing key into the document being searched.
    const Json& patterns = file["patterns"];
    for (size_t i = 0; i < patterns.size(); ++i) {
        if (patterns[i]["boss"] == b && patterns[i]["skill"] == k) {
            return i;
        }
    }
    // A value-returning function cannot use the ASSERT macros. The failure is recorded and index 0
    // lets the caller run on, but the test has already failed.
    ADD_FAILURE() << "no pattern for boss " << b << " skill " << k;
    return 0;
}

TEST(BossVolleyTable, TheShippedFileReadsWithAPatternForEveryBossAndSkill) {
    engine::DataResult<BossVolleyTable> result = BossVolleyTable::Load(kShipped);
    ASSERT_TRUE(result.Ok()) << result.Error();
    const BossVolleyTable& table = result.Get();
    for (int b = 0; b < BossVolleyTable::kBossCount; ++b) {
        for (int k = 0; k < BossVolleyTable::kSkillCount; ++k) {
            const BossSkillPattern* pattern = table.Find(b, k);
            ASSERT_NE(pattern, nullptr);
            ASSERT_FALSE(pattern->volleys.empty());
            // The last volley has nothing to wait for, so its wait reads as 0. The file may not
            // state one there: see the case "a wait after the last volley".
            EXPECT_EQ(pattern->volleys.back().wait, 0.0f) << "boss " << b << " skill " << k;
        }
    }
    // Valid bosses are 0 to 7 and skills 0 to 1, so 8 and 2 are each one past the end. Find
    // answers null outside the table instead of reading beyond it.
    EXPECT_EQ(table.Find(8, 0), nullptr);
    EXPECT_EQ(table.Find(-1, 0), nullptr);
    EXPECT_EQ(table.Find(0, 2), nullptr);
    // Boss 5's first volley sounds before its shots; boss 4's later volleys are silent.
    EXPECT_TRUE(table.Find(5, 0)->volleys[0].soundFirst);
    // The pointer is asserted before the next line reads through it, since a silent volley has a
    // null sound.
    ASSERT_NE(table.Find(5, 0)->volleys[0].sound, nullptr);
    EXPECT_EQ(table.Find(5, 0)->volleys[0].sound->name, Sounds::BossBlast.name);
    EXPECT_EQ(table.Find(4, 1)->volleys[1].sound, nullptr);
    EXPECT_FLOAT_EQ(table.Find(6, 1)->volleys[2].shots[3].degrees, 20);
}

// One way to spoil the file: change edits the parsed copy in place. The text in what also becomes
// the test's name, so it must stay distinct from the other cases once its punctuation is replaced.
struct FaultCase {
    const char* what;
    std::function<void(Json&)> change;
    const char* message; // part of the message after the file's name
};

// GoogleTest finds this by argument type and prints the readable text instead of the struct's
// bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.what;
}

class BossVolleyFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(BossVolleyFault, StopsTheLoadNamingTheFileAndTheEntry) {
    const FaultCase& c = GetParam();
    apptest::TempFolder folder("boss_volleys");
    Json file = ShippedFile();
    // The edit is made on the parsed tree and then written out, so each case reaches Load as valid
    // JSON and fails on its content, not on its syntax.
    c.change(file);
    const std::string path = (folder.Path() / "boss_volleys.json").string();
    apptest::WriteText(path, file.dump(2));

    engine::DataResult<BossVolleyTable> result = BossVolleyTable::Load(path);
    ASSERT_FALSE(result.Ok());
    // With a start position of 0, rfind can match only at the front, so the result is 0 exactly
    // when the message begins with the path.
    EXPECT_EQ(result.Error().rfind(path + ": ", 0), 0u) << result.Error();
    EXPECT_NE(result.Error().find(c.message), std::string::npos) << result.Error();
}

// Returns a reference into the document, so an assignment through it changes the file under test.
// Index v must exist: on a non-const array, operator[] past the end adds null entries.
Json& Volley(Json& file, int b, int k, size_t v) {
    return file["patterns"][PatternIndex(file, b, k)]["volleys"][v];
}

// Indices in the messages count from zero and follow the edit: Volley(f, 3, 0, 1) with shots[0]
// must report entry 1, then entry 0. Renumbering boss 7 skill 1 as skill 0 also leaves skill 1
// without a pattern, so the load has to report the duplicate before it looks for gaps.
INSTANTIATE_TEST_SUITE_P(
    BossVolleyFaults, BossVolleyFault,
    ::testing::Values(
        FaultCase{"an unknown template",
                  [](Json& f) { Volley(f, 3, 0, 1)["shots"][0]["template"] = "skill2"; },
                  "(\"boss 3 skill 0\"): field \"volleys\": entry 1: field \"shots\": entry 0: field "
                  "\"template\": unknown template \"skill2\""},
        FaultCase{"a firing point that is no index",
                  [](Json& f) { Volley(f, 6, 1, 0)["shots"][0]["point"] = 2; },
                  "(\"boss 6 skill 1\"): field \"volleys\": entry 0: field \"shots\": entry 0: field "
                  "\"point\": must be an integer from 0 to 1"},
        FaultCase{
            "an unknown sound", [](Json& f) { Volley(f, 2, 0, 0)["sound"] = "boss_roar"; },
            "(\"boss 2 skill 0\"): field \"volleys\": entry 0: field \"sound\": unknown sound \"boss_roar\""},
        FaultCase{"a boss number outside the table", [](Json& f) { f["patterns"][0]["boss"] = 8; },
                  "entry 0: field \"boss\": must be an integer from 0 to 7"},
        FaultCase{"a skill number outside the table", [](Json& f) { f["patterns"][1]["skill"] = -1; },
                  "entry 1: field \"skill\": must be an integer from 0 to 1"},
        FaultCase{"a pattern given twice", [](Json& f) { f["patterns"][PatternIndex(f, 7, 1)]["skill"] = 0; },
                  "(\"boss 7 skill 0\"): field \"skill\": a second pattern for this boss and skill"},
        FaultCase{"a pattern missing", [](Json& f) { f["patterns"].erase(PatternIndex(f, 4, 1)); },
                  "field \"patterns\": no pattern for boss 4 skill 1"},
        FaultCase{"a missing wait between volleys", [](Json& f) { Volley(f, 1, 0, 0).erase("wait"); },
                  "(\"boss 1 skill 0\"): field \"volleys\": entry 0: field \"wait\": missing"},
        FaultCase{"a wait of zero", [](Json& f) { Volley(f, 7, 1, 0)["wait"] = 0; },
                  "field \"wait\": must be"},
        FaultCase{"a wait after the last volley", [](Json& f) { Volley(f, 0, 0, 0)["wait"] = 0.5; },
                  "(\"boss 0 skill 0\"): field \"volleys\": entry 0: field \"wait\": not allowed on the last "
                  "volley"},
        FaultCase{"a volley without shots", [](Json& f) { Volley(f, 0, 1, 0)["shots"] = Json::array(); },
                  "(\"boss 0 skill 1\"): field \"volleys\": entry 0: field \"shots\""},
        FaultCase{"a sound first without a sound",
                  [](Json& f) {
                      // The second volley here has no sound of its own, so switching on soundFirst
                      // alone is enough to break the rule.
                      Json& v = Volley(f, 5, 0, 1);
                      v["soundFirst"] = true;
                  },
                  "(\"boss 5 skill 0\"): field \"volleys\": entry 1: field \"soundFirst\": needs a sound"},
        FaultCase{"an angle that is no number",
                  [](Json& f) { Volley(f, 4, 1, 1)["shots"][1]["angle"] = "ten"; }, "field \"angle\""}),
    [](const ::testing::TestParamInfo<FaultCase>& param) {
        // Test names take only letters, digits and underscores, so "a wait of zero" becomes
        // a_wait_of_zero. The cast keeps isalnum defined for negative char values.
        std::string name;
        for (const char* p = param.param.what; *p; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

} // namespace
