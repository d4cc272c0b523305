// The bossfall binary run as a user runs it: scenario scripts from
// tests/scenarios with a temporary save folder, checking standard output,
// standard error, the exit status and what the save folder holds afterwards.
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using apptest::ReadText;
using apptest::TempFolder;
using apptest::WriteText;

// Builds shell commands for the game binary, runs them with std::system and judges each run by its
// exit status and captured text. The fixture's Script adds the usual headless options and hands
// over to Bossfall, which redirects the streams into files and reads them back into a RunResult.
// Traced and Printed then split standard output into timed trace lines and untimed print output,
// which InOrder or an exact comparison checks. Runs within one test share a save folder, so their
// order matters: a later run starts from what an earlier one left there.
struct RunResult {
    // Stays -1 when there is no exit status to report; real ones are 0 to 255, so -1 can't pass
    // for an expected result.
    int status = -1;
    // Standard output for runs made by Bossfall; the window test puts the text of the recording
    // here instead.
    std::string out;
    std::string err;
};

std::string Scenario(const std::string& name) {
    return std::string(BOSSFALL_SCENARIO_DIR) + "/" + name;
}

// Keeps empty lines but drops text after the last newline: "a\n\nb" gives "a" and "", without "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// True for "12.350 word ...": a time with three decimals, a space and the word.
bool IsTraceLine(const std::string& line, const std::string& word, std::string* rest = nullptr) {
    const size_t dot = line.find('.');
    // The size check must come before line[dot + 4] is read. In "12.350 word" the dot is at 2, the
    // decimals at 3 to 5 and the space at 6, which is dot + 4. A dot at 0 is refused because at
    // least one digit must precede it.
    if (dot == 0 || dot == std::string::npos || line.size() < dot + 5 || line[dot + 4] != ' ') {
        return false;
    }
    // Covers the digits on both sides of the dot, so a sign or a letter in the time makes the line
    // no trace line.
    for (size_t i = 0; i < dot + 4; ++i) {
        if (i != dot && (line[i] < '0' || line[i] > '9')) {
            return false;
        }
    }
    const std::string after = line.substr(dot + 5);
    // The word must match whole: "pref" accepts "pref timestart 7:9:5:30" and a bare "pref", but
    // not "prefs 1".
    if (after != word && after.rfind(word + " ", 0) != 0) {
        return false;
    }
    // Written only on a match; after a false result the caller's string is unchanged.
    if (rest != nullptr) {
        *rest = after;
    }
    return true;
}

// The trace lines of one word, without their times ("pref SelectManageridLevel 4").
std::vector<std::string> Traced(const std::string& out, const std::string& word) {
    std::vector<std::string> found;
    for (const std::string& line : Lines(out)) {
        std::string rest;
        if (IsTraceLine(line, word, &rest)) {
            found.push_back(rest);
        }
    }
    return found;
}

// strtod stops at the first character that can't belong to a number, so "0.250 scene Menu" gives
// 0.25. A line without a leading number would give 0, so check it with IsTraceLine first.
double TimeOf(const std::string& line) {
    return std::strtod(line.c_str(), nullptr);
}

// The lines of `print` commands: those without a time.
std::vector<std::string> Printed(const std::string& out) {
    std::vector<std::string> found;
    for (const std::string& line : Lines(out)) {
        // Only the first character decides, so a printed line that began with a digit would be
        // left out as if it were timed.
        if (!line.empty() && (line[0] < '0' || line[0] > '9')) {
            found.push_back(line);
        }
    }
    return found;
}

// True when the lines of `expected` are among `lines` in that order (the game's scenes may add others).
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    // Index of the expected line still being waited for. One pass is enough, as taking the
    // earliest match never spoils a later one. A line listed twice must occur twice, an empty list
    // is always found, and a list of one line is a plain test for presence.
    size_t next = 0;
    for (const std::string& line : lines) {
        if (next < expected.size() && line == expected[next]) {
            ++next;
        }
    }
    return next == expected.size();
}

// GoogleTest builds a new fixture object for each TEST_F, so every test begins with its own folder
// and no save, while all runs inside one test share both.
class ScriptEndToEnd : public ::testing::Test {
protected:
    // Runs bossfall with `args`; standard input from `input` (or nothing).
    RunResult Bossfall(const std::vector<std::string>& args, const std::string& input = "") {
        // The capture files lie beside the save folder, not in it, so they don't disturb checks on
        // what the save folder holds. The next run overwrites them, which is why their text is
        // read before returning.
        const fs::path out = folder.Path() / "stdout.txt";
        const fs::path err = folder.Path() / "stderr.txt";
        // Every argument and path is quoted, because the whole command passes through a shell that
        // would otherwise split or expand it.
        std::string command = apptest::ShellQuote(BOSSFALL_BINARY);
        for (const std::string& arg : args) {
            command += " " + apptest::ShellQuote(arg);
        }
        // /dev/null ends at once, so a program that reads standard input can't hang waiting for a
        // terminal.
        command += " <" + apptest::ShellQuote(input.empty() ? "/dev/null" : input) + " >" +
                   apptest::ShellQuote(out.string()) + " 2>" + apptest::ShellQuote(err.string());
        // Blocks until the command has ended, so both files are complete when they are read below.
        const int raw = std::system(command.c_str());
        RunResult result;
        // -1 means std::system itself failed and is no wait status, so it is ruled out first;
        // WEXITSTATUS has a meaning only when WIFEXITED holds.
        result.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = ReadText(out);
        result.err = ReadText(err);
        return result;
    }

    // The extra options go after the fixed ones, and every such run uses this test's save folder.
    RunResult Script(const std::string& scenario, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--script", Scenario(scenario), "--save-dir",
                                         SaveDir()};
        args.insert(args.end(), extra.begin(), extra.end());
        return Bossfall(args);
    }

    // Only names the folder. A test that plants a save file has to create the folder first.
    std::string SaveDir() const { return (folder.Path() / "save").string(); }

    std::vector<fs::path> Backups() const {
        std::vector<fs::path> found;
        std::error_code error;
        // With the error_code overload a missing save folder gives an empty range instead of an
        // exception, so the result is simply empty. The order of entries is unspecified; callers
        // check for exactly one before using it.
        for (const auto& entry : fs::directory_iterator(SaveDir(), error)) {
            if (entry.path().filename().string().rfind("prefs.json.bad-", 0) == 0) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    TempFolder folder{"e2e"};
};

// One run is checked for two orders: the trace shows the values as they were written, the print
// shows them sorted by key.
TEST_F(ScriptEndToEnd, PrefsAreTracedPrintedSortedAndKeptForTheNextRun) {
    const RunResult first = Script("prefs_write.script");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    const std::vector<std::string> written = {"pref timestart 7:9:5:30", "pref SelectManageridLevel 4",
                                              "pref SoundManagernumberMusic 0.5",
                                              "pref CoinManagernumberCoin 999000"};
    EXPECT_TRUE(InOrder(Traced(first.out, "pref"), written)) << first.out;
    // Capitals sort before small letters, so "timestart", written first, is printed last.
    const std::vector<std::string> sorted = {"pref CoinManagernumberCoin 999000",
                                             "pref SelectManageridLevel 4",
                                             "pref SoundManagernumberMusic 0.5", "pref timestart 7:9:5:30"};
    EXPECT_TRUE(InOrder(Printed(first.out), sorted)) << first.out;
    EXPECT_TRUE(fs::exists(fs::path(SaveDir()) / "prefs.json"));

    // The next run starts from the save file.
    const RunResult second = Script("prefs_print.script");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(InOrder(Printed(second.out), sorted)) << second.out;
}

// Scenes and printed objects are compared exactly, while the sound event only has to be among the
// traced events. Menu is loaded first and again at the end, so four scenes give five lines. Asking
// for an object that doesn't exist prints a line and leaves the status at 0.
TEST_F(ScriptEndToEnd, LoadsEachOfTheFourScenesAndFindsObjectsByName) {
    const RunResult run = Script("all_scenes.script");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Traced(run.out, "scene"),
              (std::vector<std::string>{"scene Menu", "scene SelectLevel", "scene Shop", "scene GamePlay",
                                        "scene Menu"}))
        << run.out;
    EXPECT_TRUE(InOrder(Traced(run.out, "event"), {"event OnPlaySound 1 1"})) << run.out;
    EXPECT_EQ(Printed(run.out), (std::vector<std::string>{
                                    "object Singleton - EventDispatcher active=1 x=0 y=0 z=0 rz=0 children=0",
                                    "object No Such Object missing"}))
        << run.out;
}

TEST_F(ScriptEndToEnd, ABadLineStopsTheScriptBeforeItRuns) {
    const RunResult run = Script("bad_command.script");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "script:4: unknown command \"jump\"\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(fs::path(SaveDir()) / "prefs.json")); // line 2 never ran
}

// Unlike an unknown command, an unknown scene name shows up only when the load runs, so the
// commands before it have taken effect. The status is 2 in both cases.
TEST_F(ScriptEndToEnd, AFailingCommandStopsTheRunAndWhatRanIsSaved) {
    const RunResult run = Script("unknown_scene.script");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "script:2: load: no scene named \"Battle\"\n");
    const std::vector<std::string> prefs = Traced(run.out, "pref");
    EXPECT_TRUE(InOrder(prefs, {"pref SelectManageridLevel 2"})) << run.out;
    // The trace must not hold level 3, which shows that nothing after the failed load wrote it.
    EXPECT_FALSE(InOrder(prefs, {"pref SelectManageridLevel 3"})) << run.out;

    // A second run on the same folder shows that level 2 reached the save file although the first
    // run ended with status 2.
    const RunResult after = Script("prefs_print.script");
    EXPECT_TRUE(InOrder(Printed(after.out), {"pref SelectManageridLevel 2"})) << after.out;
}

TEST_F(ScriptEndToEnd, AKnownKeyOfAnotherTypeIsSkippedAndTheRestOfTheSaveLoads) {
    // Valid JSON in which the coins are stored as a string where the game reads an int, next to a
    // level of the right type.
    const std::string save = R"({"version":1,"values":{"CoinManagernumberCoin":{"string":"500"},)"
                             R"("SelectManageridLevel":{"int":4}}})";
    fs::create_directories(SaveDir());
    WriteText(fs::path(SaveDir()) / "prefs.json", save);
    const RunResult run = Script("prefs_print.script");
    ASSERT_EQ(run.status, 0) << run.err;
    // An exact comparison, so the mistyped coins must not be printed at all, not even with a
    // default value.
    EXPECT_EQ(Printed(run.out), (std::vector<std::string>{"pref SelectManageridLevel 4"})) << run.out;
    EXPECT_NE(run.err.find("\"CoinManagernumberCoin\" (the game reads it as int)"), std::string::npos) << run.err;
    // The file is also kept aside byte for byte, so the skipped value isn't lost when the game
    // saves again.
    const std::vector<fs::path> kept = Backups();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadText(kept[0]), save);
}

TEST_F(ScriptEndToEnd, ACorruptSaveIsMovedAsideAndTheRunStartsFromDefaults) {
    // Cut off right after a key, so it can't be parsed at all, unlike a save with one value of the
    // wrong type.
    const std::string corrupt = "{\"version\": 1, \"values\": {\"CoinManagernumberCoin\"";
    fs::create_directories(SaveDir());
    WriteText(fs::path(SaveDir()) / "prefs.json", corrupt);
    const RunResult run = Script("prefs_print.script");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(InOrder(Printed(run.out), {"pref CoinManagernumberCoin 999000"}));
    // One newline means one line of warning; the next check wants the file's name in it.
    ASSERT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("prefs.json"), std::string::npos) << run.err;
    const std::vector<fs::path> backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadText(backups[0]), corrupt);

    // The game goes on saving into a fresh file.
    ASSERT_EQ(Script("prefs_write.script").status, 0);
    const RunResult after = Script("prefs_print.script");
    // Silence here shows that the file written by the run before loads without complaint.
    EXPECT_EQ(after.err, "");
    EXPECT_TRUE(InOrder(Printed(after.out), {"pref SelectManageridLevel 4"})) << after.out;
}

// The script option is "-" and the scenario file is passed as Bossfall's input, which the shell
// redirects to standard input.
TEST_F(ScriptEndToEnd, ReadsTheScriptFromStandardInput) {
    const RunResult run =
        Bossfall({"--headless", "--script", "-", "--save-dir", SaveDir()}, Scenario("prefs_write.script"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(InOrder(Printed(run.out), {"pref timestart 7:9:5:30"})) << run.out;
}

TEST_F(ScriptEndToEnd, TheStepOptionSetsTheFrameTime) {
    const RunResult run = Script("step_time.script", {"--step", "0.25"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // Must stop the test when there is no output, since lines[0] is read next.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "0.250 scene Menu"); // the load ends the first frame
    std::vector<double> times;
    for (const std::string& line : lines) {
        // The spaces around the key keep out longer names that merely contain it.
        if (IsTraceLine(line, "pref") && line.find(" SelectManageridLevel ") != std::string::npos) {
            times.push_back(TimeOf(line));
        }
    }
    ASSERT_EQ(times.size(), 2u) << run.out;
    // One second apart, which is four frames of 0.25 s.
    EXPECT_DOUBLE_EQ(times[1] - times[0], 1.0);
    // Times four, a multiple of 0.25 becomes a whole number that the cast to int leaves unchanged:
    // 1.25 gives 5. A time of 1.1 would give 4.4 against 4 and fail. Quarters are exact both in
    // three decimals and in a double.
    EXPECT_DOUBLE_EQ(times[0] * 4, static_cast<double>(static_cast<int>(times[0] * 4))); // whole frames
}

// The texts are searched for as parts of a stream, but "" demands that the stream be empty, so
// each case says something about both streams.
struct CommandLineCase {
    std::vector<std::string> args;
    int status;
    const char* err; // a part of stderr ("" for none at all)
    const char* out; // a part of stdout ("" for none at all)
};

TEST_F(ScriptEndToEnd, CommandLineMistakesAndTheDesktopWithoutAWindow) {
    // No window can open, whether or not this machine has a display: an SDL video
    // driver that does not exist (a build without SDL has no window at all).
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool hadDriver = driver != nullptr;
    // Copied before setenv, which may invalidate the pointer from getenv. The separate flag tells
    // a variable that was unset from one that was set but empty.
    const std::string savedDriver = hadDriver ? driver : "";
    ::setenv("SDL_VIDEODRIVER", "bossfall-test-no-display", 1);
    // Status 2 goes with wrong options and a script that can't be opened, 1 with a window that
    // can't be had, and 0 with the help text, which goes to standard output rather than standard
    // error.
    const CommandLineCase cases[] = {
        {{"--headless"}, 2, "usage: bossfall", ""},
        {{"--headless", "--script"}, 2, "usage: bossfall", ""},
        {{"--bogus"}, 2, "unknown option --bogus", ""},
        {{"--headless", "--script", Scenario("prefs_print.script"), "--step", "0"}, 2, "usage: bossfall", ""},
        {{"--headless", "--script", "/nonexistent/missing.script", "--save-dir", SaveDir()},
         2,
         "cannot open script /nonexistent/missing.script",
         ""},
        {{}, 1, "no desktop window", ""},
        {{"--script", Scenario("prefs_print.script")}, 1, "--headless", ""},
        {{"--help"}, 0, "", "usage: bossfall"},
    };
    // The loop uses EXPECT and not ASSERT: an ASSERT would return from the test at the first
    // failure and skip restoring the variable below.
    for (const CommandLineCase& c : cases) {
        const RunResult run = Bossfall(c.args);
        std::string line;
        for (const std::string& arg : c.args) {
            line += arg + " ";
        }
        EXPECT_EQ(run.status, c.status) << line;
        // Looks at the first character, since comparing the pointer with "" would compare
        // addresses and not text.
        if (*c.err == '\0') {
            EXPECT_EQ(run.err, "") << line;
        } else {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << line << "\n" << run.err;
        }
        if (*c.out == '\0') {
            EXPECT_EQ(run.out, "") << line;
        } else {
            EXPECT_NE(run.out.find(c.out), std::string::npos) << line << "\n" << run.out;
        }
    }
    // The variable belongs to the whole test process, so it is put back for the tests that run
    // after this one.
    if (hadDriver) {
        ::setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    } else {
        ::unsetenv("SDL_VIDEODRIVER");
    }
    EXPECT_FALSE(fs::exists(SaveDir())); // none of them touched a save
}

// A game played by hand in the window (under a virtual display, ended by a
// screenshot after half a second): without --seed each game has a new seed,
// told on standard error and written into its recording, which replays
// headless; with --seed it is that one.
TEST_F(ScriptEndToEnd, AGamePlayedInTheWindowHasANewSeedThatItsRecordingKeeps) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no xvfb-run to give the window a display";
    }
    // Stands in for Bossfall, because the environment settings and xvfb-run have to come before
    // the binary. Each name gets its own recording, screenshot and error file, while all games
    // share the save folder.
    auto play = [&](const std::string& name, const std::vector<std::string>& extra) {
        const fs::path recording = folder.Path() / (name + ".script");
        // Under AddressSanitizer the window's system libraries (D-Bus through SDL) leave
        // allocations that the leak check cannot tell from the game's: not this test's matter.
        std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy BOSSFALL_SCREENSHOT=" +
                              apptest::ShellQuote((folder.Path() / (name + ".png")).string()) +
                              " BOSSFALL_SCREENSHOT_SECONDS=0.5 xvfb-run -a -s '-screen 0 640x360x24' " +
                              apptest::ShellQuote(BOSSFALL_BINARY) + " --record " +
                              apptest::ShellQuote(recording.string()) + " --save-dir " +
                              apptest::ShellQuote(SaveDir());
        for (const std::string& arg : extra) {
            command += " " + apptest::ShellQuote(arg);
        }
        const fs::path err = folder.Path() / (name + ".err");
        command += " </dev/null >/dev/null 2>" + apptest::ShellQuote(err.string());
        const int raw = std::system(command.c_str());
        RunResult result;
        // This is the status of xvfb-run, which passes on that of the command it ran.
        result.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.err = ReadText(err);
        result.out = ReadText(recording);
        return result;
    };
    // Takes the text between the phrase and the next space, so "this game's random seed is 42
    // (--seed" gives "42". Without the phrase the result is empty, which the replay check below
    // relies on.
    auto seedOf = [](const std::string& err) {
        const std::string said = "this game's random seed is ";
        const size_t at = err.find(said);
        return at == std::string::npos
                   ? std::string()
                   : err.substr(at + said.size(), err.find(' ', at + said.size()) - at - said.size());
    };
    const RunResult first = play("first", {});
    // Checked before the status, because a build without a window can't end with 0 and would fail
    // here instead of being skipped.
    if (first.err.find("no desktop window in this build") != std::string::npos) {
        GTEST_SKIP() << "a build without the desktop window";
    }
    ASSERT_EQ(first.status, 0) << first.err;
    const RunResult second = play("second", {});
    ASSERT_EQ(second.status, 0) << second.err;
    const RunResult given = play("given", {"--seed", "42"});
    ASSERT_EQ(given.status, 0) << given.err;

    const std::string seed1 = seedOf(first.err);
    ASSERT_FALSE(seed1.empty()) << first.err;
    EXPECT_NE(seed1, seedOf(second.err)) << "each game its own seed";
    EXPECT_EQ(seedOf(given.err), "42");
    // The newlines on both sides make this match a whole line, so seed 42 isn't found in "seed
    // 421".
    EXPECT_NE(first.out.find("\nseed " + seed1 + "\n"), std::string::npos) << first.out;
    EXPECT_NE(given.out.find("\nseed 42\n"), std::string::npos) << given.out;

    // The replay gets a save folder of its own, so it doesn't start from what the three games
    // saved.
    const RunResult replay = Bossfall({"--headless", "--script", (folder.Path() / "first.script").string(),
                                       "--save-dir", (folder.Path() / "replay").string()});
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(seedOf(replay.err), "") << "a script run keeps the seed it is given";
}

// Scripts and recordings at their limits: an endless script stops at 4 MB, a recording
// never empties the script it runs, every write of a recording is checked, and a run's
// frames are bounded whatever its waits and step multiply to.
TEST_F(ScriptEndToEnd, ScriptsAndRecordingsAtTheirLimits) {
    const fs::path script = folder.Path() / "run.script";
    const std::string text = ReadText(Scenario("prefs_print.script"));
    WriteText(script, text);
    // The same file under two other names. A symbolic link can be resolved to its target's path,
    // but a hard link has an unrelated path of equal standing, so comparing paths can't reveal it.
    const fs::path link = folder.Path() / "link.script";
    fs::create_symlink(script, link);
    const fs::path hard = folder.Path() / "hard.script";
    fs::create_hard_link(script, hard);
    const fs::path tooLong = folder.Path() / "long.script";
    // 5u << 20 is 5242880 characters, past the 4 MB limit on their own.
    WriteText(tooLong, "frames 1\n" + std::string(5u << 20, '#'));
    const std::string s = script.string();
    // The input goes to Bossfall as standard input, with "" for none. /dev/zero never ends, so
    // that run finishes only if reading stops at the limit. /dev/full can be opened but fails
    // every write for lack of space, so that fault appears only if the writes are checked.
    const struct {
        std::vector<std::string> args;
        std::string input;
        int status;
        const char* err;
    } cases[] = {
        {{"--headless", "--script", "-", "--save-dir", SaveDir()}, "/dev/zero", 2, "larger than 4 MB"},
        {{"--headless", "--script", tooLong.string(), "--save-dir", SaveDir()}, "", 2, "larger than 4 MB"},
        {{"--headless", "--script", s, "--record", s, "--save-dir", SaveDir()}, "", 2, "is the script being run"},
        {{"--headless", "--script", s, "--record", link.string(), "--save-dir", SaveDir()}, "", 2,
         "is the script being run"},
        {{"--headless", "--script", s, "--record", hard.string(), "--save-dir", SaveDir()}, "", 2,
         "is the script being run"},
        {{"--headless", "--script", s, "--record", "/dev/full", "--save-dir", SaveDir()}, "", 1,
         "cannot write the recording /dev/full: No space left on device"},
        {{"--headless", "--script", s, "--record", (folder.Path() / "none" / "x.script").string(), "--save-dir",
          SaveDir()},
         "", 1, "cannot write the recording"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) {
            line += arg + " ";
        }
        // Adds the command line and its input to the message of any check that fails in this
        // round.
        SCOPED_TRACE(line + "< " + c.input);
        const RunResult run = Bossfall(c.args, c.input);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        // "Success" is the system's text for error number 0; finding it would mean the message was
        // made without the real cause.
        EXPECT_EQ(run.err.find("Success"), std::string::npos) << run.err;
        // Compared after every case, as the link cases could empty this same file through its
        // other names.
        EXPECT_EQ(ReadText(script), text) << "the script was emptied";
    }

    // A long wait at a short step is refused before it runs (864 M frames), naming its line.
    WriteText(script, "wait 86400\n");
    // 86400 s divided by 0.0001 s is 864000000 frames, over 43 times the limit of 20000000.
    const RunResult endless = Bossfall({"--headless", "--script", s, "--step", "0.0001", "--save-dir", SaveDir()});
    EXPECT_EQ(endless.status, 2);
    EXPECT_NE(endless.err.find("script:1: wait: 864000000 frames at a step of 0.0001 s would take the run past "
                               "its limit of 20000000 frames"),
              std::string::npos)
        << endless.err;
}

// The data folder: --data-dir, else $BOSSFALL_DATA_DIR, else the shipped one.
// An empty folder shows which one a run read: the first file it opens is missing
// there, and the fault names that file by its full path (exit status 3).
TEST_F(ScriptEndToEnd, TheDataFolderComesFromTheOptionThenTheEnvironment) {
    const fs::path empty = folder.Path() / "no-data";
    fs::create_directories(empty);
    const std::vector<std::string> withEmpty = {"--data-dir", empty.string()};

    const RunResult fromOption = Script("prefs_print.script", withEmpty);
    EXPECT_EQ(fromOption.status, 3);
    // The slash after the folder asks for the path of a file inside it, not just a mention of the
    // folder.
    EXPECT_NE(fromOption.err.find(empty.string() + "/"), std::string::npos) << fromOption.err;
    EXPECT_NE(fromOption.err.find("cannot open file"), std::string::npos) << fromOption.err;

    // Set only after the first run, so that run's result came from the option. It holds to the end
    // of the test and so also covers the last run.
    apptest::ScopedEnv env("BOSSFALL_DATA_DIR", empty.c_str());
    const RunResult fromEnvironment = Script("prefs_print.script");
    EXPECT_EQ(fromEnvironment.status, 3);
    EXPECT_NE(fromEnvironment.err.find(empty.string() + "/"), std::string::npos) << fromEnvironment.err;

    // The variable still names the empty folder, so status 0 is possible only if the option is
    // preferred to it.
    const RunResult optionWins = Script("prefs_print.script", {"--data-dir", BOSSFALL_DATA_DIR});
    EXPECT_EQ(optionWins.status, 0) << optionWins.err;
    EXPECT_EQ(optionWins.err, "");
}

} // namespace
