// Every data file is read and checked when the game starts: a fault in a file
// of a scene the run never opens still stops the start, with exit status 3 and
// one message naming the file and the field. Each case copies the shipped data
// folder, spoils one file and starts a run that stays on the menu.
#include "core/stat_tables.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using apptest::ReadText;
using apptest::TempFolder;
using apptest::WriteText;
using Json = nlohmann::json;

// Drives one test from a table: each row names a data file, a function that spoils its parsed
// JSON, and the text the program must print. For every row the test copies the data folder,
// applies the function, writes the file back and runs the program as a separate process. It then
// checks the exit status, the error text and that standard output stayed empty. The file is
// written from a parsed document, so it remains valid JSON and what gets refused is its content,
// not its syntax.
struct DataFault {
    const char* name;
    const char* file; // inside the data folder
    std::function<void(Json&)> spoil;
    std::string said; // part of the message
};

// Indexes count from 0, so the last of five entries would be number 4. Taking them from the game's
// own counts keeps the rows right when a fighter or boss is added.
constexpr size_t kLastFighter = StatCharacterList::kGameCount - 1;
constexpr size_t kLastBoss = StatBossList::kGameCount - 1;

// Takes the sprite of that name out of the art manifest.
void Unlist(Json& manifest, const std::string& name) {
    // Erasing shifts the later entries down, so the function returns at once and does not go on
    // with an index that now means another entry.
    for (size_t i = 0; i < manifest.size(); ++i) {
        if (manifest[i]["name"] == name) {
            manifest.erase(i);
            return;
        }
    }
    // Without this a misspelt name would leave the manifest whole, and the case would fail later
    // with a puzzling exit status. It records the failure but does not stop the test.
    ADD_FAILURE() << "no sprite " << name << " in the manifest";
}

// Builds the expected message from the game's count and the number of entries left in the spoiled
// file: the row that keeps a single fighter ends in "(found 1)".
std::string FighterCountFault(size_t found) {
    return "must hold exactly " + std::to_string(StatCharacterList::kGameCount) +
           " entries, one per fighter of the shop (found " + std::to_string(found) + ")";
}

TEST(DataAtStartTest, AFaultInAnyFileStopsTheStartNamingTheFile) {
    // The numbers in the messages follow from the edits: spoiling damge[2] is reported as element
    // 2, and bosses[3] as entry 3. The two damage rows break different halves of one rule: 1e30 is
    // whole but too large for an integer, while 2.5 is small enough but has a fraction.
    const DataFault cases[] = {
        {"shop without its background", "scenes/shop.json", [](Json& j) { j.erase("background"); },
         "shop.json: field \"background\": missing"},
        {"one fighter", "fighters.json",
         [](Json& j) { j["statCharacterInformation"] = Json::array({j["statCharacterInformation"][0]}); },
         FighterCountFault(1)},
        {"a fighter short", "fighters.json",
         [](Json& j) { j["statCharacterInformation"].erase(kLastFighter); },
         FighterCountFault(StatCharacterList::kGameCount - 1)},
        {"a fighter too many", "fighters.json",
         [](Json& j) {
             // Appends a copy of the last fighter, an entry that is good in itself, so the count
             // is the one thing wrong.
             j["statCharacterInformation"].push_back(j["statCharacterInformation"][kLastFighter]);
         },
         "(found " + std::to_string(StatCharacterList::kGameCount + 1) + ")"},
        {"a boss short", "bosses.json", [](Json& j) { j["statBossInformation"].erase(kLastBoss); },
         "must hold exactly " + std::to_string(StatBossList::kGameCount) +
             " entries, one per boss of the levels (found " + std::to_string(StatBossList::kGameCount - 1) +
             ")"},
        {"a fighter damage past every integer", "battle/projectiles.json",
         [](Json& j) { j["fighterSkills"]["skills"][0]["damge"][2] = 1e30; },
         "field \"damge\": element 2: must be a whole number of at least 0"},
        {"a fighter damage with a fraction", "battle/projectiles.json",
         [](Json& j) { j["fighterSkills"]["skills"][1]["damge"][0] = 2.5; }, "element 0"},
        {"gameplay layout without the boss", "scenes/gameplay.json", [](Json& j) { j.erase("boss"); },
         "gameplay.json: field \"boss\": missing"},
        {"watch-video popup without its close button", "scenes/watch_video.json",
         [](Json& j) { j.erase("btnClose"); }, "watch_video.json"},
        {"boss templates short of one", "battle/boss_templates.json",
         [](Json& j) { j["bosses"].erase(kLastBoss); }, "boss_templates.json"},
        {"ads without the app-open unit", "ads.json", [](Json& j) { j.erase("appOpen"); }, "ads.json"},
        // A sprite the art manifest does not list stops the start, naming the file and the entry.
        {"a boss sprite not in the art manifest", "battle/boss_templates.json",
         [](Json& j) { j["bosses"][3]["sprite"] = "boss_8"; },
         "battle/boss_templates.json: entry 3: field \"sprite\": sprite \"boss_8\" is not in the art "
         "manifest"},
        {"a layout sprite not in the art manifest", "scenes/shop.json",
         [](Json& j) { j["background"]["sprite"] = "shop_backdrop"; },
         "scenes/shop.json: field \"background\": field \"sprite\": sprite \"shop_backdrop\" is not in"},
        {"a button's picture not in the art manifest", "art/manifest.json",
         [](Json& j) { Unlist(j, "btn_shop"); },
         "scene \"Menu\" asks for sprite \"btn_shop\" is not in the art manifest"},
        {"a fighter without its card in the art manifest", "art/manifest.json",
         [](Json& j) { Unlist(j, "card_fighter_" + std::to_string(kLastFighter)); },
         "battle/fighter_templates.json: entry " + std::to_string(kLastFighter) +
             ": field \"id\": sprite \"card_fighter_" + std::to_string(kLastFighter) +
             "\" is not in the art manifest"},
    };
    for (const DataFault& c : cases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop, so each case starts from an empty folder and the fault of one
        // cannot reach the next. The path is the same each time, as it depends on the prefix, the
        // process and the test's name.
        TempFolder folder("data-at-start");
        const fs::path data = folder.Path() / "data";
        // The edits go to this copy, so the shipped data stays as it is for the later cases and
        // the other tests.
        fs::copy(BOSSFALL_DATA_DIR, data, fs::copy_options::recursive);
        Json json = Json::parse(ReadText(data / c.file));
        c.spoil(json);
        WriteText(data / c.file, json.dump(2));
        WriteText(folder.Path() / "menu.script", "frames 1\n");

        // Output and errors go to separate files, because the checks below need the message in one
        // and nothing at all in the other.
        const std::string command = std::string(BOSSFALL_BINARY) + " --headless --script " +
                                    (folder.Path() / "menu.script").string() + " --save-dir " +
                                    (folder.Path() / "save").string() + " --data-dir " + data.string() +
                                    " > " + (folder.Path() / "out").string() + " 2> " +
                                    (folder.Path() / "err").string();
        const int status = std::system(command.c_str());
        // An assertion that ends the test, since WEXITSTATUS has a meaning only after a normal
        // exit.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3);
        const std::string err = ReadText(folder.Path() / "err");
        // Looks for a part of the text and prints all of it on failure, so a fault reported for
        // the wrong file can be seen at once.
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_EQ(ReadText(folder.Path() / "out"), "") << "the start stops before the first frame";
    }
}

} // namespace
