// Whole battles ended by the game-over popup, played by the bossfall binary
// from tests/scenarios/game_over_*.script: a won level 0 that leads to the
// level select at level 1, and a lost level 4 replayed from level 3.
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

// Each test plays one script in a separate process and checks only what that process printed. Find
// returns pointers into the caller's vector, so the vector has to outlive them.
class GameOverScenario : public ::testing::Test {
protected:
    // Runs the named script headless with its output, errors and save folder inside a fresh
    // temporary folder, so no balance or level from another run can leak in. Both output files are
    // read before the folder object goes out of scope.
    std::vector<TraceLine> Play(const std::string& name) {
        apptest::TempFolder folder("gameover");
        const fs::path out = folder.Path() / "trace.txt";
        const fs::path err = folder.Path() / "errors.txt";
        const std::string script = std::string(BOSSFALL_SCENARIO_DIR) + "/" + name + ".script";
        const std::string command =
            apptest::ShellQuote(BOSSFALL_BINARY) + " --headless --script " + apptest::ShellQuote(script) +
            " --save-dir " + apptest::ShellQuote((folder.Path() / "save").string()) + " >" +
            apptest::ShellQuote(out.string()) + " 2>" + apptest::ShellQuote(err.string());
        const int raw = std::system(command.c_str());
        // A result of -1 means that no process could be started, and WEXITSTATUS has a meaning
        // only after WIFEXITED, so the order of these conditions matters.
        EXPECT_TRUE(raw != -1 && WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
        // Anything written to the error stream fails the test, even when the exit code is 0.
        EXPECT_EQ(apptest::ReadText(err), "");
        // The raw text is kept in the fixture so that a failed check can show the whole run.
        trace = apptest::ReadText(out);
        return apptest::ParseTrace(trace);
    }
    // The first line with exactly this text, or nullptr.
    static const TraceLine* Find(const std::vector<TraceLine>& lines, const std::string& text) {
        for (const TraceLine& l : lines) {
            if (l.text == text) {
                return &l;
            }
        }
        return nullptr;
    }
    // True when `print prefs` (untimed) printed this line.
    static bool Printed(const std::vector<TraceLine>& lines, const std::string& text) {
        for (const TraceLine& l : lines) {
            // A traced write and a printed pref can have the same text. The negative time marks
            // the printed one, so this proves what the store held when it was printed, while Find
            // also accepts the write.
            if (l.time < 0 && l.text == text) {
                return true;
            }
        }
        return false;
    }
    static int Count(const std::vector<TraceLine>& lines, const std::string& text) {
        int n = 0;
        for (const TraceLine& l : lines) {
            n += l.text == text ? 1 : 0;
        }
        return n;
    }

    std::string trace;
};

TEST_F(GameOverScenario, AWonLevelZeroPaysAThousandAndLeadsToLevelOneFiveSecondsLater) {
    const std::vector<TraceLine> lines = Play("game_over_win");
    ASSERT_NE(Find(lines, "pref timestart 7:9:5:30"), nullptr) << trace;
    const TraceLine* win = Find(lines, "event OnPlaySound 0 6");
    ASSERT_NE(win, nullptr) << trace;
    const TraceLine* died = Find(lines, "event OnDieBoss");
    ASSERT_NE(died, nullptr);
    // Exact equality of the times requires both events to fall in the same frame, not merely close
    // together.
    EXPECT_DOUBLE_EQ(win->time, died->time) << "the last boss's death opens the win panel";
    EXPECT_EQ(Count(lines, "event OnPlaySound 0 6"), 1);

    const TraceLine* level = Find(lines, "pref SelectManageridLevel 1");
    ASSERT_NE(level, nullptr) << trace;
    EXPECT_DOUBLE_EQ(level->time, win->time);
    const TraceLine* bonus = Find(lines, "event OnChangeCoin 1000");
    ASSERT_NE(bonus, nullptr) << trace;
    EXPECT_DOUBLE_EQ(bonus->time, win->time);
    // The wallet starts from its default of 1000000, so the bonus of 1000 gives 1001000.
    const TraceLine* wallet = Find(lines, "pref CoinManagernumberCoin 1001000");
    ASSERT_NE(wallet, nullptr) << "the battle's wallet adds the bonus\n" << trace;

    const TraceLine* select = Find(lines, "scene SelectLevel");
    ASSERT_NE(select, nullptr) << trace;
    // The tolerance of 0.02 s covers one frame of 1/60 s, about 0.017 s, by which the load can be
    // late.
    EXPECT_NEAR(select->time - win->time, 5.0, 0.02);
    EXPECT_TRUE(Printed(lines, "pref SelectManageridLevel 1")) << trace;
    EXPECT_TRUE(Printed(lines, "pref CoinManagernumberCoin 1001000")) << trace;
}

TEST_F(GameOverScenario, ALossSkippedAndReplayedPaysItsBonusAndGoesOneLevelBack) {
    const std::vector<TraceLine> lines = Play("game_over_loss_replay");
    ASSERT_NE(Find(lines, "event OnDieMainCharacter"), nullptr) << trace;
    EXPECT_EQ(Count(lines, "event OnDieMainCharacter"), 1);

    // print object: "object dialogResu active=1 ...", then the loss panel after the skip.
    bool dialogShown = false, loseShown = false;
    for (const TraceLine& l : lines) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test
        // and the rest of the printed object may vary.
        dialogShown = dialogShown || l.text.rfind("object dialogResu active=1", 0) == 0;
        loseShown = loseShown || l.text.rfind("object popupLose active=1", 0) == 0;
    }
    EXPECT_TRUE(dialogShown) << "the revival dialog opened after the death\n" << trace;
    EXPECT_TRUE(loseShown) << trace;

    const TraceLine* lose = Find(lines, "event OnPlaySound 0 7");
    ASSERT_NE(lose, nullptr) << trace;
    // The loss bonus: seconds x 10 + level 4 x 100, paid with the loss music.
    const TraceLine* bonus = nullptr;
    // The loop has no break, so with several coin changes the last one is kept, and that one must
    // share its time with the loss music.
    for (const TraceLine& l : lines) {
        if (l.text.rfind("event OnChangeCoin ", 0) == 0) {
            bonus = &l;
        }
    }
    ASSERT_NE(bonus, nullptr) << trace;
    EXPECT_DOUBLE_EQ(bonus->time, lose->time);
    const int paid = std::stoi(bonus->text.substr(std::string("event OnChangeCoin ").size()));
    // The cast drops the fraction. A loss at 24.5 gives 24.433 and so 24 seconds, which allows a
    // payment of 640 or 650. The second value is accepted because the start time is approximate
    // and the battle's own count may already be one second further.
    const int seconds = static_cast<int>(lose->time - 0.067); // the battle started at about 0.067
    EXPECT_TRUE(paid == 400 + 10 * seconds || paid == 400 + 10 * (seconds + 1)) << paid;
    EXPECT_NE(Find(lines, "pref CoinManagernumberCoin " + std::to_string(1000000 + paid)), nullptr) << trace;
    EXPECT_EQ(Find(lines, "pref SelectManageridLevel 5"), nullptr) << "a loss stores no advance";

    // The replay stores one level below the lost level 4, and the wait before the level select is
    // measured from this write.
    const TraceLine* lowered = Find(lines, "pref SelectManageridLevel 3");
    ASSERT_NE(lowered, nullptr) << trace;
    const TraceLine* select = Find(lines, "scene SelectLevel");
    ASSERT_NE(select, nullptr) << trace;
    // The wait may not be shorter than 1.933 s, apart from floating-point rounding. It may be
    // longer by up to one frame plus a millisecond, about 1.951 s in all, because the load can
    // happen only on a frame.
    EXPECT_GE(select->time - lowered->time, 1.933 - 1e-9);
    EXPECT_LE(select->time - lowered->time, 1.933 + 1.0 / 60 + 1e-3);
    EXPECT_TRUE(Printed(lines, "pref SelectManageridLevel 3")) << trace;
}

} // namespace
