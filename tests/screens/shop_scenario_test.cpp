// The shop played by the bossfall binary from tests/scenarios/shop_buy_select.script:
// a drag, a purchase and a selection by touch, `print prefs` with the new
// statuses and the chosen fighter, then a purchase refused for lack of coins
// that stores nothing, and the back button to "Menu".
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Trace {
    std::vector<std::string> happenings;           // "<word> ..." without the time
    std::vector<std::vector<std::string>> printed; // each `print prefs`, line by line
};

// Timed lines are happenings; untimed "pref" lines belong to a `print prefs`.
Trace Split(const std::string& text) {
    Trace trace;
    std::istringstream lines(text);
    std::string line;
    bool inPrint = false;
    while (std::getline(lines, line)) {
        if (line.rfind("pref ", 0) == 0) {
            if (!inPrint) {
                trace.printed.emplace_back();
            }
            trace.printed.back().push_back(line);
            inPrint = true;
            continue;
        }
        inPrint = false;
        const size_t space = line.find(' ');
        trace.happenings.push_back(space == std::string::npos ? line : line.substr(space + 1));
    }
    return trace;
}

std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& prefix,
                                  size_t from = 0) {
    std::vector<std::string> found;
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].rfind(prefix, 0) == 0) {
            found.push_back(lines[i]);
        }
    }
    return found;
}

TEST(ShopScenario, APurchaseAndASelectionByTouchAreStoredAndARefusedOneIsNot) {
    apptest::TempFolder folder("shop");
    const fs::path out = folder.Path() / "trace.txt";
    const fs::path err = folder.Path() / "errors.txt";
    const std::string script = std::string(BOSSFALL_SCENARIO_DIR) + "/shop_buy_select.script";
    const std::string command = apptest::ShellQuote(BOSSFALL_BINARY) + " --headless --script " +
                                apptest::ShellQuote(script) + " --save-dir " +
                                apptest::ShellQuote((folder.Path() / "save").string()) + " >" +
                                apptest::ShellQuote(out.string()) + " 2>" + apptest::ShellQuote(err.string());
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(raw != -1 && WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
    EXPECT_EQ(apptest::ReadText(err), "");
    const Trace trace = Split(apptest::ReadText(out));

    EXPECT_EQ(
        Matching(trace.happenings, "pref "),
        (std::vector<std::string>{"pref ShopManagerlistIdStatusCard1 1", "pref CoinManagernumberCoin 970000",
                                  "pref ShopManagerlistIdStatusCard0 1",
                                  "pref ShopManagerlistIdStatusCard1 2", "pref ShopManageridSelectCard 1",
                                  "pref CoinManagernumberCoin 100"})) // the script's own write
        << "the refused purchase stores nothing";
    ASSERT_EQ(trace.printed.size(), 2u);
    EXPECT_EQ(trace.printed[0],
              (std::vector<std::string>{"pref CoinManagernumberCoin 970000", "pref ShopManageridSelectCard 1",
                                        "pref ShopManagerlistIdStatusCard0 1",
                                        "pref ShopManagerlistIdStatusCard1 2"}));
    EXPECT_EQ(trace.printed[1],
              (std::vector<std::string>{"pref CoinManagernumberCoin 100", "pref ShopManageridSelectCard 1",
                                        "pref ShopManagerlistIdStatusCard0 1",
                                        "pref ShopManagerlistIdStatusCard1 2"}));

    // The second visit: the drag shows card 2, the buy press only clicks, back clicks and leaves.
    size_t second = 0;
    for (size_t i = 0; i < trace.happenings.size(); ++i) {
        second = trace.happenings[i] == "scene Shop" ? i : second;
    }
    ASSERT_GT(second, 0u);
    EXPECT_EQ(Matching(trace.happenings, "event OnChangeCoin", second).size(), 0u);
    EXPECT_EQ(Matching(trace.happenings, "event OnPlaySound 1 1", second).size(), 2u);
    EXPECT_EQ(Matching(trace.happenings, "event OnPlaySound 2 4", second).size(), 0u);
    EXPECT_EQ(
        Matching(trace.happenings, "event OnDragCardCharacter \"Ivo Brightmarrow\" 80000", second).size(),
        1u);
    EXPECT_EQ(Matching(trace.happenings, "scene ").back(), "scene Menu");
}

} // namespace
