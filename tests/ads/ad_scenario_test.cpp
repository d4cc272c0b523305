// Whole ad paths of the real game, played by the scenario runner against the
// simulated network from the scripts tests/scenarios/ads_*.script: the
// revival after a rewarded video, no video for the revival and for the loss
// panel's popup, the menu's app-open ad and a win's interstitial, and the
// shop's 100 coins. The trace must show the
// controllers' log lines in order; the game's state is read afterwards.
#include "ads/ad_settings.h"
#include "battle/main_character_controller.h"
#include "engine/physics.h"
#include "game/game_app.h"
#include "harness/script.h"
#include "harness/script_runner.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TraceLine {
    double time = -1; // -1 for a line of `print`
    std::string text; // without the time
};

// Splits each line at its first space when it starts with a digit: "3.000 ad show appopen" gives
// the time 3.0 and the text "ad show appopen". Other lines keep their whole text and the time -1.
// If a line starts with a digit but has no space, npos + 1 wraps to 0 and the text is again the
// whole line.
std::vector<TraceLine> Parse(const std::string& out) {
    std::vector<TraceLine> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        TraceLine t;
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
            const size_t space = line.find(' ');
            t.time = std::strtod(line.substr(0, space).c_str(), nullptr);
            t.text = line.substr(space + 1);
        } else {
            t.text = line;
        }
        lines.push_back(t);
    }
    return lines;
}

// True when `expected` appear among the lines in that order (other lines may come between).
bool InOrder(const std::vector<TraceLine>& lines, const std::vector<std::string>& expected, size_t* missing) {
    // Index of the next entry to find. A trace line can satisfy one entry at most, so a text
    // listed twice needs two separate lines. At the end it is the first entry not found, or the
    // size of the list when all were. Texts must match in full.
    size_t next = 0;
    for (const TraceLine& line : lines) {
        if (next < expected.size() && line.text == expected[next]) {
            ++next;
        }
    }
    *missing = next;
    return next == expected.size();
}

// The time of the first line with that text at or after `from`, or -1.
double TimeOf(const std::vector<TraceLine>& lines, const std::string& text, double from = 0) {
    // With the default `from` of 0 the untimed lines, which carry -1, are passed over. For the
    // same reason -1 can stand for "not found" without being mistaken for a time.
    for (const TraceLine& line : lines) {
        if (line.time >= from && line.text == text) {
            return line.time;
        }
    }
    return -1;
}

// Needed beside InOrder(), which lets extra lines pass: only a count shows that something happened
// exactly once or not at all. Untimed lines count too.
int CountOf(const std::vector<TraceLine>& lines, const std::string& text) {
    int count = 0;
    for (const TraceLine& line : lines) {
        count += line.text == text ? 1 : 0;
    }
    return count;
}

class AdScenario : public ::testing::Test {
protected:
    // Runs the script against a fresh game; the game stays for inspection.
    void Play(const std::string& name) {
        // Returns nothing because the ASSERT macros of GoogleTest can only be used in a void
        // function. Results are left in `game`, `raw` and `trace`.
        const std::string text = apptest::ReadText(std::string(BOSSFALL_SCENARIO_DIR) + "/" + name);
        ASSERT_FALSE(text.empty()) << name;
        app::Script script;
        app::ScriptError error;
        ASSERT_TRUE(app::ParseScript(text, script, error)) << app::FormatScriptError(error);
        app::GameConfig config;
        config.saveDir = folder.Path();
        game = std::make_unique<app::GameApp>(config);
        // Temporary files stand in for the two output streams. They vanish when closed, so both
        // are read back first.
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        {
            // The runner lives only in this block and is gone before its output is read, while the
            // game it drove stays for the test to look at.
            app::ScriptRunner runner(*game, out, err);
            EXPECT_EQ(runner.Run(script), 0);
        }
        raw = apptest::ReadBack(out);
        // A run that returns 0 must also have written nothing to the error stream.
        EXPECT_EQ(apptest::ReadBack(err), "");
        std::fclose(out);
        std::fclose(err);
        trace = Parse(raw);
    }

    void ExpectInOrder(const std::vector<std::string>& expected) {
        size_t reached = 0;
        EXPECT_TRUE(InOrder(trace, expected, &reached))
            << "missing \"" << (reached < expected.size() ? expected[reached] : "") << "\" in\n"
            << raw;
    }

    // Declared before the game, so it is destroyed after it: the game has its save directory in
    // this folder.
    apptest::TempFolder folder{"ads"};
    std::unique_ptr<app::GameApp> game;
    std::string raw;
    std::vector<TraceLine> trace;
};

const std::string& RewardedUnit() {
    return AdSettings::Get().rewarded.androidUnit;
}

TEST_F(AdScenario, RevivalAfterARewardedVideo) {
    Play("ads_revival.script");
    ExpectInOrder({
        "scene Menu",
        "log Loading the rewarded ad.",
        "ad load rewarded " + RewardedUnit(),
        "log Rewarded ad loaded with response : simulated rewarded ad 2 from " + RewardedUnit(),
        "event OnDieMainCharacter",
        "pref xem 1",
        "ad show rewarded",
        "log Rewarded ad full screen content opened.",
        "log Rewarded ad recorded an impression.",
        "log Rewarded ad paid 25000 USD.",
        "ad reward rewarded",
        "ad close rewarded",
        "log Rewarded ad full screen content closed.",
        "log Loading the rewarded ad.",
        "ad load rewarded " + RewardedUnit(),
        "object dialogResu active=0 x=0 y=0 z=0 rz=0 children=4",
    });
    // Revival() 0.4 s after the reward: both bars are posted full (times have three decimals).
    const double reward = TimeOf(trace, "ad reward rewarded");
    // TimeOf() gives -1 for a missing line, which would make the differences below meaningless, so
    // the test stops here.
    ASSERT_GT(reward, 0) << raw;
    engine::World& world = game->GetWorld();
    auto* fighter = world.FindComponent<MainCharacterController>();
    ASSERT_NE(fighter, nullptr) << "the fighter is active again";
    // The event carries two numbers, and a full bar is the maximum twice. The values come from the
    // fighter and not from constants, so the test follows changes of its stats.
    const std::string hp = "event OnChangeBarHpMC " + std::to_string(fighter->statHPMax) + " " +
                           std::to_string(fighter->statHPMax);
    const std::string mana = "event OnChangeBarManaMC " + std::to_string(fighter->statManaMax) + " " +
                             std::to_string(fighter->statManaMax);
    // Searched from the reward on, so that a full bar posted earlier in the fight isn't taken for
    // the revival.
    const double revived = TimeOf(trace, hp, reward);
    // Each printed time can lose a little to its three decimals, which puts the difference off by
    // up to 0.001. The tolerance of 0.0015 covers that and is far below one frame of 1/60 s.
    EXPECT_NEAR(revived - reward, 0.4, 0.0015) << raw;
    // Exact comparison works here because equal printed times parse to the same number: both bars
    // are posted at the same moment.
    EXPECT_EQ(TimeOf(trace, mana, reward), revived);
    EXPECT_EQ(fighter->statHP, fighter->statHPMax);
    EXPECT_EQ(fighter->statMana, fighter->statManaMax);
    EXPECT_TRUE(world.Find("MainPlayer")->Child(0)->ActiveSelf());
    engine::Object* bosses = world.Find("Boss");
    ASSERT_NE(bosses, nullptr);
    // The boss in the fight is read as the last child of "Boss", which must have at least one
    // child for this index to be valid.
    engine::Object* fighting = bosses->Child(bosses->ChildCount() - 1);
    ASSERT_NE(fighting->GetComponent<engine::Collider2D>(), nullptr);
    EXPECT_TRUE(fighting->GetComponent<engine::Collider2D>()->Enabled()) << "the boss can be hit again";
}

TEST_F(AdScenario, NoVideoShowsTheNoticesAndXemIsStillWritten) {
    Play("ads_revival_nofill.script");
    ExpectInOrder({
        "log Loading the rewarded ad.",
        "error Rewarded ad failed to load an ad with error : No fill.",
        "event OnDieMainCharacter",
        "pref xem 1",
        "object txtThongBao active=1 x=0 y=0 z=0 rz=0 children=0",
        "pref xem 2",
        "object noticeWatchVideo active=1 x=0 y=0 z=0 rz=0 children=0",
        "object popupLose active=0 x=0 y=0 z=0 rz=0 children=9",
        "object txtThongBao active=0 x=0 y=0 z=0 rz=0 children=0",
        "object noticeWatchVideo active=0 x=0 y=0 z=0 rz=0 children=0",
    });
    // The notices must come in place of a video, so not a single showing may appear in the trace.
    EXPECT_EQ(CountOf(trace, "ad show rewarded"), 0);
    // The failed load is tried again 2 s after the failure (and then after 4 s, past the script's end).
    const double failed = TimeOf(trace, "error Rewarded ad failed to load an ad with error : No fill.");
    // Starts at the failure, which skips the first attempt's identical line. The count of 2 below
    // then stands for that attempt and one retry.
    const double retried = TimeOf(trace, "log Loading the rewarded ad.", failed);
    EXPECT_NEAR(retried - failed, 2.0, 0.0015) << raw;
    EXPECT_EQ(CountOf(trace, "log Loading the rewarded ad."), 2) << raw;
}

TEST_F(AdScenario, TheMenusAppOpenAdAndTheInterstitialOfAWin) {
    Play("ads_menu_and_win.script");
    const std::string appOpen = "ad load appopen " + AdSettings::Get().appOpen.testUnit;
    const std::string interstitial = "ad load interstitial " + AdSettings::Get().interstitial.testUnit;
    // Each load line is listed twice, before the showing and again after the closing, so both
    // controllers must ask for a new ad once the old one is gone.
    ExpectInOrder({
        "scene Menu",
        appOpen,
        "ad show appopen",
        "log Displayed app open ad",
        "log Recorded ad impression",
        "log Received paid event. (currency: USD, value: 25000",
        "ad close appopen",
        "log Closed app open ad",
        appOpen,
        "scene GamePlay",
        "log Loading the interstitial ad.",
        interstitial,
        "event OnDieBoss",
        "log Showing interstitial ad.",
        "ad show interstitial",
        "log Interstitial ad full screen content opened.",
        "log Interstitial ad recorded an impression.",
        "log Interstitial ad paid 25000 USD.",
        "ad close interstitial",
        "log Interstitial ad full screen content closed.",
        "log Loading the interstitial ad.",
        interstitial,
        "scene SelectLevel",
    });
    // The app-open ad at 3 s of the menu's start; the interstitial 3 s after the win panel.
    EXPECT_NEAR(TimeOf(trace, "ad show appopen") - TimeOf(trace, appOpen), 3.0, 0.0015) << raw;
    EXPECT_NEAR(TimeOf(trace, "ad show interstitial") - TimeOf(trace, "event OnDieBoss"), 3.0, 0.0015) << raw;
    // The app-open ad is loaded again after it closes, but the replacement must not be shown
    // during this script.
    EXPECT_EQ(CountOf(trace, "ad show appopen"), 1);
}

TEST_F(AdScenario, TheShopsVideoPaysOneHundredCoins) {
    Play("ads_shop_gold.script");
    // The last text is listed twice on purpose: InOrder() uses up one trace line per entry, so the
    // total of 600 has to be written in two separate lines after the coins are paid.
    ExpectInOrder({
        "scene Shop",
        "pref xem 2",
        "ad show rewarded",
        "ad reward rewarded",
        "ad close rewarded",
        "event OnChangeCoin 100",
        "pref CoinManagernumberCoin 600",
        "pref CoinManagernumberCoin 600",
    });
    // The list above would also accept a second payment further on, so the count rules that out.
    EXPECT_EQ(CountOf(trace, "event OnChangeCoin 100"), 1);
}

TEST_F(AdScenario, FinishingWhenNoAdIsOnTheScreenStopsTheRun) {
    app::Script script;
    app::ScriptError error;
    ASSERT_TRUE(app::ParseScript("ad latency 0.25\nad finish reward\npref int After 1\n", script, error));
    app::GameConfig config;
    config.saveDir = folder.Path();
    app::GameApp app(config);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    {
        app::ScriptRunner runner(app, out, err);
        // A step that can't be carried out ends the run with 2, where a complete run returns 0.
        // The error names the script line, here 2.
        EXPECT_EQ(runner.Run(script), 2);
    }
    EXPECT_EQ(apptest::ReadBack(err), "script:2: ad finish: no ad is on the screen\n");
    // The steps before the failing one keep their effect.
    EXPECT_EQ(app.Services().Ads().Latency(), 0.25);
    EXPECT_EQ(apptest::ReadBack(out).find("pref After"), std::string::npos);
    std::fclose(out);
    std::fclose(err);
}

} // namespace
