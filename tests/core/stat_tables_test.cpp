/*
 * Checks the fighter and boss stat tables two ways: the shipped JSON files must keep the game's
 * balance rules, and small documents built here must load field by field or fail with an exact
 * message. The builders return a valid two-entry document. A fault test changes one thing in a
 * fresh copy, writes it to the fixture's temporary folder, loads it by path and compares the whole
 * error text. The last test goes through Default(), which ends the process on a bad file, so it
 * needs a death test and a data folder of its own.
 */
#include "core/stat_tables.h"

#include "tests/app/app_test_support.h"
#include "tests/core/data_folder_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const std::string kDataDir = BOSSFALL_DATA_DIR;

// A complete, valid fighter entry; every field has its own value so a mix-up shows.
Json FighterEntry(const std::string& name, int price) {
    // The values also respect the limits between fields: health 450 of 500, mana 90 of 100, and no
    // skill cost above 100. Keep it so, because each fault test expects its own change to be the
    // only cause of the error.
    return Json{{"characterName", name}, {"unlockLevel", 3},
                {"unlockPrice", price},  {"statAttack", 11},
                {"statDefence", 12},     {"statHP", 450},
                {"statMana", 90},        {"statHPMax", 500},
                {"statManaMax", 100},    {"regenerateManaPerSecond", 7},
                {"manaCostSkill0", 5},   {"manaCostSkill1", 9},
                {"manaCostSkill2", 31},  {"manaCostSkill3", 19},
                {"manaCostSkill4", 2},   {"moveSpeed", 8.5},
                {"isArmor", true},       {"selectIcon", "icon_a"},
                {"prefabs", "fighter_a"}};
}

// Health 900 of 1000 is valid for the loader; only the shipped table is held to a full starting
// health. The three decimal values differ from each other and are exact in binary, so a swapped
// member can't pass as rounding.
Json BossEntry(const std::string& name) {
    return Json{{"bossName", name},
                {"unlockLevel", 4},
                {"statAttack", 41},
                {"statDefence", 13},
                {"statHP", 900},
                {"statHPMax", 1000},
                {"skill0_TimeCooldown", 5},
                {"skill1_TimeCooldown", 9},
                {"moveSpeed", 1.25},
                {"timeDelay_Move", 1.5},
                {"timeDelay_Skill", 1.75},
                {"selectIcon", "boss_icon_a"},
                {"prefabs", "boss_a"}};
}

// Entry 0 has to cost 0 or the loader refuses the file. The expected messages cite these positions
// and names, so entry 0 must stay "Alder" and entry 1 "Briar".
Json FighterFile() {
    return Json{
        {"statCharacterInformation", Json::array({FighterEntry("Alder", 0), FighterEntry("Briar", 5000)})}};
}

// The entries differ only in name, and the expected messages rely on "Gloam" being entry 0 and
// "Hask" entry 1.
Json BossFile() {
    return Json{{"statBossInformation", Json::array({BossEntry("Gloam"), BossEntry("Hask")})}};
}

class StatTableTest : public ::testing::Test {
protected:
    // Returns the path as text because error messages begin with that same string. The fault loops
    // write one file name again and again, so they rely on the earlier content being replaced.
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        apptest::WriteText(path, text);
        return path.string();
    }

    // Must stay above dir: members are initialised in declaration order, and dir asks this object
    // for its path. GoogleTest builds a new fixture for each test, so each test has its own
    // object.
    apptest::TempFolder folder{"stat_tables"};
    fs::path dir = folder.Path();
};

TEST_F(StatTableTest, ShippedFighterTableKeepsItsRules) {
    engine::DataResult<StatCharacterList> result = StatCharacterList::Load(kDataDir + "/fighters.json");
    // ASSERT leaves the test at once, since there is no table to read after a failed load; the
    // loader's message goes into the report.
    ASSERT_TRUE(result.Ok()) << result.Error();
    const auto& fighters = result.Get().statCharacterInformation;
    ASSERT_EQ(fighters.size(), StatCharacterList::kGameCount); // one per shop card and battle template

    EXPECT_EQ(fighters[0].unlockPrice, 0);
    std::set<std::string> names;
    for (size_t i = 0; i < fighters.size(); ++i) {
        SCOPED_TRACE(fighters[i].characterName);
        names.insert(fighters[i].characterName);
        // Entry 0 has no predecessor, and i - 1 would wrap around for an unsigned 0. Both
        // comparisons are strict, so two fighters with the same price or attack fail.
        if (i > 0) {
            EXPECT_GT(fighters[i].unlockPrice, fighters[i - 1].unlockPrice);
            EXPECT_GT(fighters[i].statAttack, fighters[i - 1].statAttack); // a bought fighter hits harder
        }
        EXPECT_FALSE(fighters[i].isArmor); // armour from the table would last until an armour item ends it
    }
    // The set drops repeated names, so equal sizes mean that every name is unique.
    EXPECT_EQ(names.size(), fighters.size());
    // The most expensive fighter is within reach of a new player's coins.
    EXPECT_LE(fighters.back().unlockPrice, 1000000);

    // The game's own table is the same one.
    const StatCharacterList& shipped = StatCharacterList::Default();
    // A faulty file has already ended this test at the first ASSERT, before Default() could end
    // the whole process. The size is asserted because an index into the table follows.
    ASSERT_EQ(shipped.statCharacterInformation.size(), fighters.size());
    EXPECT_EQ(shipped.statCharacterInformation[5].characterName, fighters[5].characterName);
    // The same address from two calls shows that Default() hands out one table and doesn't build a
    // new one for each call.
    EXPECT_EQ(&StatCharacterList::Default(), &shipped);
}

TEST_F(StatTableTest, ShippedBossTableKeepsItsRules) {
    engine::DataResult<StatBossList> result = StatBossList::Load(kDataDir + "/bosses.json");
    ASSERT_TRUE(result.Ok()) << result.Error();
    const auto& bosses = result.Get().statBossInformation;
    // Asserted, not merely expected, because index 7 is read further down.
    ASSERT_EQ(bosses.size(), 8u); // bosses 0 to 7

    std::set<std::string> names;
    for (size_t i = 0; i < bosses.size(); ++i) {
        SCOPED_TRACE(bosses[i].bossName);
        names.insert(bosses[i].bossName);
        EXPECT_EQ(bosses[i].statHP, bosses[i].statHPMax); // a boss starts its fight at full health
        if (i > 0) {
            // Strictly rising, so reordering the entries or giving two bosses the same maximum
            // fails here.
            EXPECT_GT(bosses[i].statHPMax, bosses[i - 1].statHPMax); // later levels are harder
        }
    }
    EXPECT_EQ(names.size(), bosses.size());

    const StatBossList& shipped = StatBossList::Default();
    ASSERT_EQ(shipped.statBossInformation.size(), bosses.size());
    EXPECT_EQ(shipped.statBossInformation[7].statHPMax, bosses[7].statHPMax);
}

TEST_F(StatTableTest, EveryFieldLandsInItsOwnMember) {
    // A table of two entries loads, so the full entry counts are a rule for the shipped files, not
    // for Load().
    engine::DataResult<StatCharacterList> fighters =
        StatCharacterList::Load(Write("f.json", FighterFile().dump()));
    ASSERT_TRUE(fighters.Ok()) << fighters.Error();
    ASSERT_EQ(fighters.Get().statCharacterInformation.size(), 2u);
    // Entry 1 tells more than entry 0: it shows that reading goes on past the first entry, and its
    // price of 5000 can't be confused with a member left at 0.
    const StatCharacterInformation& f = fighters.Get().statCharacterInformation[1];
    EXPECT_EQ(f.characterName, "Briar");
    EXPECT_EQ(f.unlockLevel, 3);
    EXPECT_EQ(f.unlockPrice, 5000);
    EXPECT_EQ(f.statAttack, 11);
    EXPECT_EQ(f.statDefence, 12);
    EXPECT_EQ(f.statHP, 450);
    EXPECT_EQ(f.statMana, 90);
    EXPECT_EQ(f.statHPMax, 500);
    EXPECT_EQ(f.statManaMax, 100);
    EXPECT_EQ(f.regenerateManaPerSecond, 7);
    EXPECT_EQ(f.manaCostSkill0, 5);
    EXPECT_EQ(f.manaCostSkill1, 9);
    EXPECT_EQ(f.manaCostSkill2, 31);
    EXPECT_EQ(f.manaCostSkill3, 19);
    EXPECT_EQ(f.manaCostSkill4, 2);
    EXPECT_FLOAT_EQ(f.moveSpeed, 8.5f);
    EXPECT_TRUE(f.isArmor);
    EXPECT_EQ(f.selectIcon, "icon_a");
    EXPECT_EQ(f.prefabs, "fighter_a");

    engine::DataResult<StatBossList> bosses = StatBossList::Load(Write("b.json", BossFile().dump()));
    ASSERT_TRUE(bosses.Ok()) << bosses.Error();
    const StatBossInformation& b = bosses.Get().statBossInformation[1];
    EXPECT_EQ(b.bossName, "Hask");
    EXPECT_EQ(b.unlockLevel, 4);
    EXPECT_EQ(b.statAttack, 41);
    EXPECT_EQ(b.statDefence, 13);
    EXPECT_EQ(b.statHP, 900);
    EXPECT_EQ(b.statHPMax, 1000);
    EXPECT_EQ(b.skill0_TimeCooldown, 5);
    EXPECT_EQ(b.skill1_TimeCooldown, 9);
    EXPECT_FLOAT_EQ(b.moveSpeed, 1.25f);
    EXPECT_FLOAT_EQ(b.timeDelay_Move, 1.5f);
    EXPECT_FLOAT_EQ(b.timeDelay_Skill, 1.75f);
    EXPECT_EQ(b.selectIcon, "boss_icon_a");
    EXPECT_EQ(b.prefabs, "boss_a");
}

struct TableFault {
    const char* label;
    // Edits the document in place, so it has to be given a copy that no other case uses.
    std::function<void(Json&)> change; // applied to a valid file
    // The path is joined on in the loop, because it is known only once the file is written.
    const char* message;               // after "<path>: "
};

TEST_F(StatTableTest, FighterFaultsNameFileEntryAndField) {
    // Some changes break two rules at once: a statHPMax of 0 also leaves statHP 450 above it. The
    // expected text is then the one about the field's own range, so that check has to come before
    // the comparison between fields. An entry whose name is empty is cited by number alone. Each
    // raw string ends at the first closing bracket followed by a double quote, so a message can't
    // contain that pair.
    const TableFault cases[] = {
        {"missing field", [](Json& j) { j["statCharacterInformation"][1].erase("statHPMax"); },
         R"(entry 1 ("Briar"): field "statHPMax": missing)"},
        {"wrong type", [](Json& j) { j["statCharacterInformation"][1]["moveSpeed"] = "fast"; },
         R"(entry 1 ("Briar"): field "moveSpeed": must be a positive number (found "fast"))"},
        {"flag as text", [](Json& j) { j["statCharacterInformation"][0]["isArmor"] = "yes"; },
         R"(entry 0 ("Alder"): field "isArmor": must be true or false (found "yes"))"},
        {"zero health maximum", [](Json& j) { j["statCharacterInformation"][1]["statHPMax"] = 0; },
         R"(entry 1 ("Briar"): field "statHPMax": must be a positive integer (found 0))"},
        {"negative mana maximum", [](Json& j) { j["statCharacterInformation"][1]["statManaMax"] = -5; },
         R"(entry 1 ("Briar"): field "statManaMax": must be a positive integer (found -5))"},
        {"health above maximum", [](Json& j) { j["statCharacterInformation"][1]["statHP"] = 600; },
         R"(entry 1 ("Briar"): field "statHP": must not be above statHPMax (found 600, statHPMax 500))"},
        {"mana above maximum", [](Json& j) { j["statCharacterInformation"][0]["statMana"] = 101; },
         R"(entry 0 ("Alder"): field "statMana": must not be above statManaMax (found 101, statManaMax 100))"},
        {"negative health", [](Json& j) { j["statCharacterInformation"][1]["statHP"] = -1; },
         R"(entry 1 ("Briar"): field "statHP": must be an integer of at least 0 (found -1))"},
        {"negative cost", [](Json& j) { j["statCharacterInformation"][1]["manaCostSkill2"] = -3; },
         R"(entry 1 ("Briar"): field "manaCostSkill2": must be an integer of at least 0 (found -3))"},
        {"cost above the mana bar", [](Json& j) { j["statCharacterInformation"][1]["manaCostSkill3"] = 150; },
         R"(entry 1 ("Briar"): field "manaCostSkill3": must not be above statManaMax (found 150, statManaMax 100))"},
        {"zero follow rate", [](Json& j) { j["statCharacterInformation"][1]["moveSpeed"] = 0; },
         R"(entry 1 ("Briar"): field "moveSpeed": must be a positive number (found 0))"},
        {"negative price", [](Json& j) { j["statCharacterInformation"][1]["unlockPrice"] = -10; },
         R"(entry 1 ("Briar"): field "unlockPrice": must be an integer of at least 0 (found -10))"},
        {"fighter 0 not free", [](Json& j) { j["statCharacterInformation"][0]["unlockPrice"] = 100; },
         R"(entry 0 ("Alder"): field "unlockPrice": must be 0: fighter 0 is owned from the start (found 100))"},
        {"empty name", [](Json& j) { j["statCharacterInformation"][1]["characterName"] = ""; },
         R"(entry 1: field "characterName": must be a non-empty text (found ""))"},
        {"icon not a text", [](Json& j) { j["statCharacterInformation"][1]["selectIcon"] = 7; },
         R"(entry 1 ("Briar"): field "selectIcon": must be a text (found 7))"},
        {"no table", [](Json& j) { j.erase("statCharacterInformation"); },
         R"(field "statCharacterInformation": missing)"},
        {"empty table", [](Json& j) { j["statCharacterInformation"] = Json::array(); },
         R"(field "statCharacterInformation": must have at least 1 entry (found 0))"},
    };
    for (const TableFault& c : cases) {
        SCOPED_TRACE(c.label);
        // Built anew for each case so that faults don't pile up and hide each other.
        Json file = FighterFile();
        c.change(file);
        const std::string path = Write("fighters.json", file.dump(2));
        engine::DataResult<StatCharacterList> result = StatCharacterList::Load(path);
        EXPECT_FALSE(result.Ok());
        // Compares the full text, so a change of wording in the loader has to be made here too.
        EXPECT_EQ(result.Error(), path + ": " + c.message);
    }
}

TEST_F(StatTableTest, BossFaultsNameFileEntryAndField) {
    // The name appears in the message only when it could be read: an entry without bossName, or
    // one that isn't an object, is cited by number alone. 1001 against 1000 is the smallest
    // integer breach of the health limit.
    const TableFault cases[] = {
        {"missing name", [](Json& j) { j["statBossInformation"][0].erase("bossName"); },
         R"(entry 0: field "bossName": missing)"},
        {"missing field", [](Json& j) { j["statBossInformation"][1].erase("timeDelay_Move"); },
         R"(entry 1 ("Hask"): field "timeDelay_Move": missing)"},
        {"wrong type", [](Json& j) { j["statBossInformation"][1]["statHP"] = 12.5; },
         R"(entry 1 ("Hask"): field "statHP": must be an integer of at least 0 (found 12.5))"},
        {"zero health maximum", [](Json& j) { j["statBossInformation"][0]["statHPMax"] = 0; },
         R"(entry 0 ("Gloam"): field "statHPMax": must be a positive integer (found 0))"},
        {"health above maximum", [](Json& j) { j["statBossInformation"][1]["statHP"] = 1001; },
         R"(entry 1 ("Hask"): field "statHP": must not be above statHPMax (found 1001, statHPMax 1000))"},
        {"zero move duration", [](Json& j) { j["statBossInformation"][1]["moveSpeed"] = 0; },
         R"(entry 1 ("Hask"): field "moveSpeed": must be a positive number (found 0))"},
        {"zero skill wait", [](Json& j) { j["statBossInformation"][1]["timeDelay_Skill"] = 0.0; },
         R"(entry 1 ("Hask"): field "timeDelay_Skill": must be a positive number (found 0.0))"},
        {"negative cooldown", [](Json& j) { j["statBossInformation"][1]["skill1_TimeCooldown"] = -1; },
         R"(entry 1 ("Hask"): field "skill1_TimeCooldown": must be an integer of at least 0 (found -1))"},
        {"entry not an object", [](Json& j) { j["statBossInformation"][1] = "Hask"; },
         R"(entry 1: must be an object (found "Hask"))"},
    };
    for (const TableFault& c : cases) {
        SCOPED_TRACE(c.label);
        Json file = BossFile();
        c.change(file);
        const std::string path = Write("bosses.json", file.dump(2));
        engine::DataResult<StatBossList> result = StatBossList::Load(path);
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.Error(), path + ": " + c.message);
    }

    const std::string missing = (dir / "nothing.json").string();
    // The end of this text is the system's own wording for a missing file, so it depends on the
    // platform's C library.
    EXPECT_EQ(StatBossList::Load(missing).Error(), missing + ": cannot open file: No such file or directory");
    EXPECT_EQ(StatCharacterList::Load(missing).Error(),
              missing + ": cannot open file: No such file or directory");
}

// The game's own loader stops the program: one message on stderr, exit status 3.
// The "threadsafe" style runs this test again in a fresh process, so the table
// is not already loaded there; that process ends inside Default() and removes
// its own folder at exit.
TEST_F(StatTableTest, FaultyShippedTableStopsTheProgram) {
    // The style is global to the test program, so it is saved here and put back at the end for
    // later death tests.
    const std::string previousStyle = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Static because a handler for atexit can't capture, and so can't reach dir. It is constructed
    // before the handler is registered, and exit works in reverse order, so the path still exists
    // when the handler reads it.
    static fs::path folderOfThisProcess;
    folderOfThisProcess = dir;
    // Exiting inside Default() skips the destructors of local objects and the fixture, so the
    // folder needs this second way out. In the parent the folder may already be gone, which
    // remove_all accepts.
    std::atexit([] { fs::remove_all(folderOfThisProcess); });
    Json file = FighterFile();
    file["statCharacterInformation"][1]["statHPMax"] = 0;
    Write("fighters.json", file.dump(2));
    {
        // Has to be alive while the statement below runs, because Default() takes no path.
        coretest::ScopedDataFolder use(dir.string());
        // Passes only if the child exits normally with status 3; death by a signal fails. The
        // pattern may match anywhere in stderr, so the folder part of the path is left out.
        // Brackets and the dot are escaped to be taken literally.
        EXPECT_EXIT(
            StatCharacterList::Default(), ::testing::ExitedWithCode(3),
            "fighters\\.json: entry 1 \\(\"Briar\"\\): field \"statHPMax\": must be a positive integer");
    }
    GTEST_FLAG_SET(death_test_style, previousStyle);
}

} // namespace
