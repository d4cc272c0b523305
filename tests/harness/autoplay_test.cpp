// The autoplay player as a user runs it: a short campaign from a fresh save
// through the real screens, its report lines, its recording replayed headless
// to the same trace; and the command-line forms of --autoplay and the script
// lines a recording is made of.
#include "app/command_line.h"
#include "harness/script.h"
#include "harness/script_recorder.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the game binary as a child process and judges it by exit status, standard output and
// standard error, then checks the command-line parser and the script recorder in process. Bossfall
// makes one run and returns what it left behind; ReportLines and WithoutReport split that output
// into the level reports and the trace a replay has to match. The campaign test depends on order,
// since its second run reads the script the first one recorded. The parser and recorder tests
// start no process and share nothing with the runs.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Blocks until the child has ended, then reads both files back. The file names are fixed, so a
// second run in the same folder overwrites them; an earlier RunResult stays usable because it
// holds the text itself.
RunResult Bossfall(const apptest::TempFolder& folder, const std::vector<std::string>& args) {
    std::string command = apptest::ShellQuote(BOSSFALL_BINARY);
    for (const std::string& arg : args) {
        command += " " + apptest::ShellQuote(arg);
    }
    const fs::path out = folder.Path() / "out.txt";
    const fs::path err = folder.Path() / "err.txt";
    // The redirections are joined on unquoted so that the shell acts on them. With /dev/null as
    // input, a child that reads standard input gets end of file instead of waiting on the
    // terminal.
    command +=
        " </dev/null >" + apptest::ShellQuote(out.string()) + " 2>" + apptest::ShellQuote(err.string());
    const int raw = std::system(command.c_str());
    RunResult run;
    // std::system returns a wait status, which WEXITSTATUS may decode only when WIFEXITED holds. A
    // failed start or an end by signal becomes -1, a value no exit status (0 to 255) can equal.
    run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = apptest::ReadText(out);
    run.err = apptest::ReadText(err);
    return run;
}

std::vector<std::string> ReportLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // With start position 0, rfind can match only at the beginning of the line, so this is a
        // prefix test.
        if (line.rfind("level ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Each kept line gets its line break back, so the result can be compared byte for byte with an
// output whose last line also ends in one.
std::string WithoutReport(const std::string& out) {
    std::string kept;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("level ", 0) != 0 && line.rfind("autoplay ", 0) != 0) {
            kept += line + "\n";
        }
    }
    return kept;
}

TEST(Autoplay, WinsTheFirstLevelsThroughTheScreensAndItsRecordingReplaysToTheSameTrace) {
    apptest::TempFolder folder("autoplay");
    const std::string record = (folder.Path() / "run.script").string();
    const RunResult run =
        Bossfall(folder, {"--headless", "--autoplay", "0-2", "--skill", "good", "--seed", "3", "--save-dir",
                          (folder.Path() / "save").string(), "--record", record});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> reports = ReportLines(run.out);
    ASSERT_EQ(reports.size(), 3u) << run.out.substr(0, 2000);
    // regex_match has to cover the whole line, so a report with another word than "won" or an
    // extra field fails. Group 1 is the level and group 2 the fighter.
    const std::regex line(
        R"(level (\d+) won fighter=(\d+) time=[0-9.]+ damage=\d+ revivals=\d+ coins=(\d+))");
    // Starting from 0 with a strict rise, the fighter is at least 1, then 2, then 3 over the three
    // levels.
    int lastFighter = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(reports[i], m, line)) << reports[i];
        EXPECT_EQ(std::stoi(m[1]), static_cast<int>(i));
        // A fresh save holds 1,000,000 coins: the player buys the next fighter before each level.
        EXPECT_GT(std::stoi(m[2]), lastFighter) << reports[i];
        lastFighter = std::stoi(m[2]);
    }
    EXPECT_NE(run.out.find("autoplay good levels 0-2: all won, 3 battles won of 3"), std::string::npos);
    // The purchases went through the shop screen and were stored.
    EXPECT_NE(run.out.find("pref ShopManageridSelectCard 3"), std::string::npos);

    // The replay gets neither --autoplay nor --seed, so the recorded script has to supply what
    // shaped the trace. It also gets a new save folder: the first one already holds the purchases.
    const RunResult replay = Bossfall(
        folder, {"--headless", "--script", record, "--save-dir", (folder.Path() / "replay").string()});
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, WithoutReport(run.out));
}

// A short soak: a novice with an ad network that fails at random; the checks between battles
// (objects, heap, pools, coins) hold and the run ends normally.
TEST(Autoplay, ANoviceWithFlakyAdsPassesTheSoakChecks) {
    apptest::TempFolder folder("autoplay-soak");
    const RunResult run = Bossfall(folder, {"--headless", "--autoplay", "0-2", "--skill", "novice", "--soak",
                                            "--seed", "5", "--save-dir", (folder.Path() / "save").string()});
    // Two exit statuses count as a normal end; the -1 that Bossfall gives for a failed start is
    // refused.
    EXPECT_TRUE(run.status == 0 || run.status == 3) << run.status << run.err;
    EXPECT_FALSE(ReportLines(run.out).empty());
    EXPECT_NE(run.out.find("\nsoak objects="), std::string::npos);
    const size_t failure = run.out.find("soak failed");
    // substr throws for a start beyond the end, so npos is replaced by 0 before the message is
    // cut.
    EXPECT_EQ(failure, std::string::npos) << run.out.substr(failure == std::string::npos ? 0 : failure);
    EXPECT_EQ(run.err.find("autoplay:"), std::string::npos) << run.err;
}

struct AutoplayLine {
    std::vector<std::string> args;
    // Both ends belong to the range: "7" gives 7 and 7.
    int first, last;
    const char* skill;
    bool flaky;
};

TEST(AutoplayCommandLine, ReadsLevelsAndSkill) {
    // The rows cover the defaults (levels 0 to 21, skill "good"), a single level, a range, and
    // options placed before --autoplay.
    const AutoplayLine cases[] = {
        {{"--headless", "--autoplay"}, 0, 21, "good", false},
        {{"--headless", "--autoplay", "7"}, 7, 7, "good", false},
        {{"--autoplay", "2-5", "--skill", "expert"}, 2, 5, "expert", false},
        {{"--skill", "novice", "--autoplay", "0-21", "--flaky-ads", "--headless"}, 0, 21, "novice", true},
    };
    for (const AutoplayLine& c : cases) {
        app::CommandLine line;
        std::string error;
        ASSERT_TRUE(app::ParseCommandLine(c.args, line, error)) << error;
        // Has to be an ASSERT: the lines below read through line.autoplay, which must hold a value
        // by then.
        ASSERT_TRUE(line.autoplay);
        EXPECT_EQ(line.autoplay->firstLevel, c.first);
        EXPECT_EQ(line.autoplay->lastLevel, c.last);
        EXPECT_EQ(line.autoplay->skill, c.skill);
        EXPECT_EQ(line.autoplay->flakyAds, c.flaky);
    }
}

TEST(AutoplayCommandLine, RefusesBadForms) {
    // Level 22 is one past the last level, 21, and "5-2" runs backwards. --skill and --flaky-ads
    // are refused without --autoplay, and --autoplay is refused together with --script.
    const std::vector<std::vector<std::string>> cases = {
        {"--autoplay", "22"},
        {"--autoplay", "5-2"},
        {"--autoplay", "-1"},
        {"--autoplay", "x"},
        {"--autoplay", "--skill", "master"},
        {"--skill", "good"},
        {"--flaky-ads"},
        {"--autoplay", "--script", "a.script"},
        {"--record"},
    };
    for (const auto& args : cases) {
        app::CommandLine line;
        std::string error;
        // Only the refusal is checked, not the wording of the error. The size test in the message
        // guards the rows that have a single argument.
        EXPECT_FALSE(app::ParseCommandLine(args, line, error))
            << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
}

// Every line a recording writes reads back to the same command and is written again unchanged.
TEST(ScriptRecorder, LinesReadBackToTheSameCommand) {
    // Each text must already be in the form FormatCommand writes. Extra blanks or a trailing
    // comment would still parse, but could not come back, because the command holds values and not
    // the source text.
    const char* lines[] = {
        "seed 18446744073709551615",
        "clock 2027-01-04T09:00:05",
        "screen 2340 1080",
        "platform android",
        "platform desktop",
        "pref int SelectManageridLevel 4",
        "pref float SoundManagernumberMusic 0.25",
        "touch began 660.5 730.25",
        "touch moved 1886.9928 432",
        "touch ended 0 1079",
        "key released Escape",
        "frames 49",
        "ad rewarded nofill",
        "ad interstitial failshow",
        "ad appopen fill",
        "ad latency 2.5",
        "ad finish reward",
        "ad finish close",
        "quit",
        "print prefs",
    };
    for (const char* text : lines) {
        app::Command command;
        std::string error;
        ASSERT_EQ(app::ParseLine(text, command, error), app::LineKind::Command) << text << ": " << error;
        EXPECT_EQ(app::FormatCommand(command.body), text);
    }
}

TEST(ScriptRecorder, JoinsFramesAndKeepsOrder) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    app::ScriptRecorder recorder(file);
    // Neighbouring frame counts are added up, here 1 + 2 = 3. The touch breaks the run, so the
    // next frame gets a line of its own; adding it to the 3 would move the touch to a later frame.
    recorder.Record(app::FramesCommand{1});
    recorder.Record(app::FramesCommand{2});
    recorder.Record(app::TouchCommand{engine::TouchPhase::Began, {10, 20}});
    recorder.Record(app::FramesCommand{1});
    recorder.Record(app::WaitCommand{1.0}); // no line form: marked, never silently dropped
    // The recording is finished before the file is read back, and the file is closed by the test
    // that opened it.
    recorder.Finish();
    EXPECT_EQ(apptest::ReadBack(file),
              "frames 3\ntouch began 10 20\nframes 1\n# not recordable: command 4\n");
    std::fclose(file);
}

} // namespace
