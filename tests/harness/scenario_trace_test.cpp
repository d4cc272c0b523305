// Every scenario script of tests/scenarios prints exactly its recorded trace
// (tests/scenarios/traces, written by scripts/record-traces.sh): standard
// output, standard error and the exit status. The wall-clock start time that
// a script without `clock` stores is the one part that differs between runs.
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Turns each script in the scenario folder into one test that runs the game binary on it.
// ScenarioNames supplies the test parameters, so a new script needs no change here, only a
// recorded trace. The test joins output, error text and exit status into one text, passes it
// through Normalised and compares it with the stored trace.
std::vector<std::string> ScenarioNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(BOSSFALL_SCENARIO_DIR)) {
        if (entry.path().extension() == ".script") {
            names.push_back(entry.path().stem().string());
        }
    }
    // A directory iterator gives its entries in no specified order; sorting keeps the order of the
    // tests stable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Normalised(const std::string& text) {
    // "pref timestart 7:9:5:30" becomes "pref timestart <now>". Only the actual text passes
    // through here, so a stored trace must already contain the mark.
    static const std::regex now(R"((pref timestart )[0-9]+:[0-9]+:[0-9]+:[0-9]+)");
    return std::regex_replace(text, now, "$1<now>");
}

class ScenarioTrace : public ::testing::TestWithParam<std::string> {};

TEST_P(ScenarioTrace, MatchesItsRecordedTrace) {
    apptest::TempFolder folder("trace");
    const std::string dir = BOSSFALL_SCENARIO_DIR;
    const fs::path out = folder.Path() / "out";
    const fs::path err = folder.Path() / "err";
    const std::string command = apptest::ShellQuote(BOSSFALL_BINARY) + " --headless --script " +
                                apptest::ShellQuote(dir + "/" + GetParam() + ".script") + " --save-dir " +
                                apptest::ShellQuote((folder.Path() / "prefs").string()) + " </dev/null >" +
                                apptest::ShellQuote(out.string()) + " 2>" + apptest::ShellQuote(err.string());
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(raw != -1 && WIFEXITED(raw));
    const std::string actual = Normalised(apptest::ReadText(out) + "--- stderr\n" + apptest::ReadText(err) +
                                          "--- exit " + std::to_string(WEXITSTATUS(raw)) + "\n");
    const std::string expected = apptest::ReadText(fs::path(dir) / "traces" / (GetParam() + ".trace"));
    // A real trace holds at least the two marker lines, so an empty text means there is nothing to
    // compare with.
    ASSERT_FALSE(expected.empty()) << "no recorded trace; run scripts/record-traces.sh";
    EXPECT_EQ(actual, expected) << "the trace of " << GetParam()
                                << " changed; if that is intended, run scripts/record-traces.sh and say why";
}

// The script's name becomes the test's name, and googletest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioTrace, ::testing::ValuesIn(ScenarioNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

} // namespace
