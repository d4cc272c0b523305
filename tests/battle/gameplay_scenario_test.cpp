// Whole battles played by the bossfall binary from the scripts
// tests/scenarios/battle_level_<n>.script: hits of 500 posted every half
// second until the level's last boss dies. The trace must show each boss of
// the level starting at full health, losing 500 per hit, the hand-over to the
// next boss and exactly one win.
#include "core/stat_tables.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Level {
    int level;
    std::vector<int> bosses;   // in the order they are fought
    std::vector<int> nextBoss; // the OnNextBoss payloads
};

struct BossEvent {
    std::string name; // OnChangeBarHPBoss, OnNextBoss or OnDieBoss
    std::vector<long> values;
};

// The boss events of a trace, in order. A trace line: "<time> event <name> <fields...>".
std::vector<BossEvent> BossEvents(const std::string& trace) {
    std::vector<BossEvent> events;
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string time, kind, name;
        words >> time >> kind >> name;
        if (kind != "event" || (name != "OnChangeBarHPBoss" && name != "OnNextBoss" && name != "OnDieBoss")) {
            continue;
        }
        BossEvent e{name, {}};
        long v = 0;
        while (words >> v) {
            e.values.push_back(v);
        }
        events.push_back(e);
    }
    return events;
}

class GamePlayScenarioTest : public ::testing::Test {
protected:
    // Runs the level's script; the trace on success.
    std::string Play(int level) {
        apptest::TempFolder folder("battle");
        const fs::path out = folder.Path() / "trace.txt";
        const fs::path err = folder.Path() / "errors.txt";
        const std::string script =
            std::string(BOSSFALL_SCENARIO_DIR) + "/battle_level_" + std::to_string(level) + ".script";
        const std::string command =
            apptest::ShellQuote(BOSSFALL_BINARY) + " --headless --script " + apptest::ShellQuote(script) +
            " --save-dir " + apptest::ShellQuote((folder.Path() / "save").string()) + " >" +
            apptest::ShellQuote(out.string()) + " 2>" + apptest::ShellQuote(err.string());
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(raw != -1 && WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
        EXPECT_EQ(apptest::ReadText(err), "");
        return apptest::ReadText(out);
    }

    // Plays the level and checks the boss events of its trace.
    void ExpectWon(const Level& level) {
        const StatBossList& stats = StatBossList::Default();
        const std::string trace = Play(level.level);
        ASSERT_NE(trace.find(" scene GamePlay\n"), std::string::npos) << trace;
        const std::vector<BossEvent> events = BossEvents(trace);

        size_t next = 0; // index into events
        for (size_t i = 0; i < level.bosses.size(); ++i) {
            const int boss = level.bosses[i];
            SCOPED_TRACE("boss " + std::to_string(boss) + ", number " + std::to_string(i + 1) +
                         " of the level");
            const long max = stats.statBossInformation[static_cast<size_t>(boss)].statHPMax;
            ASSERT_LT(next, events.size());
            ASSERT_EQ(events[next].name, "OnChangeBarHPBoss");
            EXPECT_EQ(events[next].values, (std::vector<long>{max, max})) << "starts at full health";
            long health = max;
            ++next;
            while (next < events.size() && events[next].name == "OnChangeBarHPBoss") {
                health -= 500;
                EXPECT_EQ(events[next].values, (std::vector<long>{health, max})) << "one hit of 500 each";
                ++next;
            }
            EXPECT_LE(health, 0) << "the boss fell before the battle went on";
            EXPECT_GE(health, -500 * 2) << "hits land only in the short window before the boss is dead";
            ASSERT_LT(next, events.size());
            if (i + 1 < level.bosses.size()) {
                EXPECT_EQ(events[next].name, "OnNextBoss");
                EXPECT_EQ(events[next].values, (std::vector<long>{level.nextBoss[i]}));
            } else {
                EXPECT_EQ(events[next].name, "OnDieBoss");
            }
            ++next;
        }
        EXPECT_EQ(next, events.size()) << "nothing after the win: later hits change nothing";
        const std::string boss =
            "object Boss active=1 x=4.5 y=0.5 z=0 rz=0 children=" + std::to_string(1 + level.bosses.size());
        EXPECT_NE(trace.find(boss), std::string::npos) << "each boss stays under \"Boss\" after its anchor";
    }
};

TEST_F(GamePlayScenarioTest, Level0OneBoss) {
    ExpectWon({0, {0}, {}});
}
TEST_F(GamePlayScenarioTest, Level10TwoBosses) {
    ExpectWon({10, {2, 3}, {2}});
}
TEST_F(GamePlayScenarioTest, Level15BossSevenThenBossZero) {
    ExpectWon({15, {7, 0}, {-1}});
}
TEST_F(GamePlayScenarioTest, Level20ThreeBosses) {
    ExpectWon({20, {4, 5, 6}, {4, 5}});
}

} // namespace
