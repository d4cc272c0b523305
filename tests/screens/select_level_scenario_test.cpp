// The menu and the level select run by the real binary from scenario scripts:
// scene loads and stored keys come in order and at their times, and the marker
// stands where the slots say.
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using apptest::TraceLine;

// Each test plays a scenario script in the real binary and judges it only by the trace the program
// prints. Run() starts the process through the shell, captures its output in the test's temporary
// folder and parses it into timed lines. ScenesAndLevelPrefs() and Objects() then pick out the
// lines of interest in trace order, and Texts() and Place() reduce them to what is compared. The
// folder belongs to the fixture, so each test has its own; a second Run() in one test would find
// the save and overwrite the output of the first.
class SelectLevelScenarioTest : public ::testing::Test {
protected:
    // Runs a scenario with a fresh save folder; the trace, line by line.
    std::vector<TraceLine> Run(const std::string& scenario) {
        const fs::path out = folder.Path() / "stdout.txt";
        const fs::path err = folder.Path() / "stderr.txt";
        // The single quotes keep a path with spaces as one argument. The two output streams go to
        // separate files, so that messages on stderr cannot mix with the trace that is parsed.
        const std::string command = std::string("'") + BOSSFALL_BINARY + "' --headless --script '" +
                                    BOSSFALL_SCENARIO_DIR + "/" + scenario + "' --save-dir '" +
                                    (folder.Path() / "save").string() + "' >'" + out.string() + "' 2>'" +
                                    err.string() + "'";
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: -1 means that no process was
        // started, and WEXITSTATUS has a meaning only once WIFEXITED holds. This is an EXPECT
        // because an ASSERT cannot be used in a function that returns a value; the trace is parsed
        // even after a failed run.
        EXPECT_TRUE(raw != -1 && WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << apptest::ReadText(err);
        return apptest::ParseTrace(apptest::ReadText(out));
    }

    // The scene lines and the writes of the level keys, in order.
    static std::vector<TraceLine> ScenesAndLevelPrefs(const std::vector<TraceLine>& lines) {
        std::vector<TraceLine> kept;
        for (const TraceLine& l : lines) {
            // rfind with position 0 tests for a prefix. "pref SelectManager" covers the keys of
            // both the level and the old level, and keeping them in one list with the scenes lets
            // a test check whether a write came before or after a load.
            if (l.text.rfind("scene ", 0) == 0 || l.text.rfind("pref SelectManager", 0) == 0) {
                kept.push_back(l);
            }
        }
        return kept;
    }

    static std::vector<std::string> Texts(const std::vector<TraceLine>& lines) {
        std::vector<std::string> texts;
        for (const TraceLine& l : lines) {
            texts.push_back(l.text);
        }
        return texts;
    }

    // "object NAME active=1 x=.. y=.. z=.." without the name and the child count.
    static std::string Place(const std::vector<TraceLine>& lines, size_t index) {
        const std::string& text = lines.at(index).text;
        const size_t x = text.find(" x=");
        const size_t children = text.find(" children=");
        // For "object A active=1 x=1 y=2 z=3 children=0" this gives " x=1 y=2 z=3", so two objects
        // with different names compare equal when they stand on the same spot. Without "
        // children=" the count becomes huge and substr stops at the end of the text. A line
        // without " x=" comes back whole.
        return x == std::string::npos ? text : text.substr(x, children - x);
    }

    static std::vector<TraceLine> Objects(const std::vector<TraceLine>& lines) {
        std::vector<TraceLine> objects;
        for (const TraceLine& l : lines) {
            if (l.text.rfind("object ", 0) == 0) {
                objects.push_back(l);
            }
        }
        return objects;
    }

    apptest::TempFolder folder{"select-level"};
};

TEST_F(SelectLevelScenarioTest, MenuPlayLevelSelectThenTheBattleForANewPlayer) {
    const std::vector<TraceLine> lines = Run("select_level_new_player.script");
    const std::vector<TraceLine> flow = ScenesAndLevelPrefs(lines);
    // Must stop the test here: the iterator range and the flow[] reads below need four entries.
    // Later lines are allowed, since only the first four are compared.
    ASSERT_GE(flow.size(), 4u);
    const std::vector<std::string> texts = Texts(flow);
    const std::vector<std::string> first(texts.begin(), texts.begin() + 4);
    EXPECT_EQ(first, (std::vector<std::string>{"scene Menu", "scene SelectLevel",
                                               "pref SelectManageridLevelOld 0", "scene GamePlay"}));
    const double menu = flow[0].time;
    EXPECT_NEAR(flow[1].time - menu, 1.0 + 1.933, 0.05); // play pressed 1 s into the menu
    // Both times count from the load of the level select, not from the previous entry: the old
    // level is written at 1 s and the battle loads at 5.2 s.
    EXPECT_NEAR(flow[2].time - flow[1].time, 1.0, 0.05);
    EXPECT_NEAR(flow[3].time - flow[1].time, 5.2, 0.05);

    bool playSound = false;
    for (const TraceLine& l : lines) {
        playSound = playSound || l.text == "play 1 play_start";
    }
    EXPECT_TRUE(playSound);

    // The four lines are read as two pairs, one from before the move and one from after it.
    // Positions are compared as printed text, so they have to agree in every printed digit.
    const std::vector<TraceLine> objects = Objects(lines);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(Place(objects, 0), Place(objects, 1)); // on slot 0 before the move
    EXPECT_EQ(Place(objects, 2), Place(objects, 3)); // on slot 1 after it
}

TEST_F(SelectLevelScenarioTest, AfterAWinTheMarkerMovesOnAndTheShownLevelIsStored) {
    const std::vector<TraceLine> lines = Run("select_level_after_win.script");
    const std::vector<TraceLine> flow = ScenesAndLevelPrefs(lines);
    ASSERT_GE(flow.size(), 6u);
    const std::vector<std::string> texts = Texts(flow);
    const std::vector<std::string> first(texts.begin(), texts.begin() + 6);
    // The first two writes come before the level select loads, so they are its input: level 4, old
    // level 3. The scene itself then writes 4 as the old level, which makes a later visit start
    // from the level shown now.
    EXPECT_EQ(first, (std::vector<std::string>{"scene Menu", "pref SelectManageridLevel 4",
                                               "pref SelectManageridLevelOld 3", "scene SelectLevel",
                                               "pref SelectManageridLevelOld 4", "scene GamePlay"}));
    const std::vector<TraceLine> objects = Objects(lines);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(Place(objects, 0), Place(objects, 1)); // slot 4
    EXPECT_EQ(Place(objects, 2), Place(objects, 3)); // slot 5
}

TEST_F(SelectLevelScenarioTest, BackAfterAReplayLeavesForTheMenuBeforeTheBattle) {
    const std::vector<TraceLine> lines = Run("select_level_back_to_menu.script");
    const std::vector<std::string> flow = Texts(ScenesAndLevelPrefs(lines));
    // The whole flow is compared here, not just its start, so a battle loaded after the return to
    // the menu would fail the test. The old level 2 is still written before the scene is left.
    EXPECT_EQ(flow, (std::vector<std::string>{"scene Menu", "pref SelectManageridLevel 2",
                                              "pref SelectManageridLevelOld 3", "scene SelectLevel",
                                              "pref SelectManageridLevelOld 2", "scene Menu"}));
    // The highlights belong to the countdown to the battle; one in the trace would mean that the
    // countdown went on after the way back was chosen.
    for (const TraceLine& l : lines) {
        EXPECT_NE(l.text, "play 2 highlight") << "no highlight after leaving";
    }
    const std::vector<TraceLine> objects = Objects(lines);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(Place(objects, 0), Place(objects, 1)); // slot 4, one past the stored level
}

} // namespace
