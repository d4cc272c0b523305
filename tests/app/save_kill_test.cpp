// The game killed at random moments while it saves, over and over, in one save
// folder. After every kill each file in the folder must read as a whole save
// holding a state the game had (every frame writes the coins and the level with
// the same number), no file may have been kept aside as bad, and the next start
// must show exactly what the file held.
//
// 100 kills by default; BOSSFALL_KILL_RUNS=N for a longer run and
// BOSSFALL_KILL_SEED=S to repeat the moments of an earlier run.
#include "platform/common/file_prefs_store.h"
#include "tests/app/app_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using apptest::ReadText;
using apptest::TempFolder;
using apptest::WriteText;
using platform::FilePrefsStore;

constexpr char kCoins[] = "CoinManagernumberCoin";
constexpr char kLevel[] = "SelectManageridLevel";
constexpr int kFramesPerRun = 30;

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// Prints the store as the game sees it at start, then saves a new state every frame.
std::string SavingScript(int first) {
    std::ostringstream script;
    script << "print prefs\n";
    for (int n = first; n < first + kFramesPerRun; ++n) {
        script << "pref int " << kCoins << " " << n << "\npref int " << kLevel << " " << n << "\nframes 1\n";
    }
    return script.str();
}

// Starts bossfall on the script with stdout and stderr going to files; its process id.
pid_t Start(const fs::path& script, const fs::path& saveDir, const fs::path& out, const fs::path& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string scriptArg = script.string();
    const std::string saveArg = saveDir.string();
    const char* argv[] = {BOSSFALL_BINARY, "--headless",    "--script", scriptArg.c_str(),
                          "--save-dir",    saveArg.c_str(), nullptr};
    pid_t pid = -1;
    const int error =
        posix_spawn(&pid, BOSSFALL_BINARY, &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// The state a save file holds: both numbers, or none for a fresh folder.
struct SavedState {
    std::optional<int32_t> coins;
    std::optional<int32_t> level;
};

// Reads one save file the way the game does; fails the test unless it is a whole, good save.
SavedState ReadSave(const fs::path& saveDir, bool backup) {
    SavedState state;
    fs::path dir = saveDir;
    if (backup) {
        // Read the backup as if it were the file: copy it into a folder of its own.
        dir = saveDir.parent_path() / "backup-check";
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(saveDir / "prefs.json.bak", dir / "prefs.json");
    }
    FilePrefsStore store(dir);
    ::testing::internal::CaptureStderr();
    const bool loaded = store.Load();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(loaded) << (backup ? "backup: " : "file: ") << said;
    EXPECT_EQ(said, "");
    if (store.All().count(kCoins) != 0) {
        state.coins = store.GetInt(kCoins);
    }
    if (store.All().count(kLevel) != 0) {
        state.level = store.GetInt(kLevel);
    }
    EXPECT_EQ(state.coins, state.level) << "a torn mix of two states";
    return state;
}

// The numbers the run printed at start: the untimed "pref KEY VALUE" lines of
// print prefs. None when the run was killed before the print surely ended (no
// line follows it yet).
std::optional<SavedState> PrintedAtStart(const std::string& out) {
    std::istringstream lines(out);
    std::string line;
    SavedState state;
    bool inPrint = false;
    while (std::getline(lines, line)) {
        const bool printed = line.rfind("pref ", 0) == 0;
        if (printed) {
            inPrint = true;
            std::istringstream words(line);
            std::string word, key;
            int64_t value = 0;
            words >> word >> key >> value;
            if (key == kCoins) {
                state.coins = static_cast<int32_t>(value);
            } else if (key == kLevel) {
                state.level = static_cast<int32_t>(value);
            }
        } else if (inPrint && !lines.eof()) {
            return state; // a whole line after the print
        }
    }
    return std::nullopt;
}

TEST(SaveKillTest, KilledWhileSavingAlwaysLeavesAGoodSaveThatTheNextStartShows) {
    const long runs = EnvNumber("BOSSFALL_KILL_RUNS", 100);
    const unsigned seed = static_cast<unsigned>(EnvNumber("BOSSFALL_KILL_SEED", std::random_device{}()));
    SCOPED_TRACE("BOSSFALL_KILL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);

    TempFolder folder("kill");
    const fs::path saveDir = folder.Path() / "save";
    const fs::path script = folder.Path() / "saving.script";
    const fs::path out = folder.Path() / "out.txt";
    const fs::path err = folder.Path() / "err.txt";

    // How long one whole run takes, so that kills land anywhere in it.
    WriteText(script, SavingScript(1));
    const auto began = std::chrono::steady_clock::now();
    const pid_t timed = Start(script, saveDir, out, err);
    ASSERT_GT(timed, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(timed, &status, 0), timed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(err);
    const auto wholeRun =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    SavedState expected = ReadSave(saveDir, false);
    ASSERT_EQ(expected.coins, kFramesPerRun);

    std::uniform_int_distribution<long> moment(0, wholeRun.count());
    int next = kFramesPerRun + 1;
    int checkedStarts = 0;
    for (long run = 0; run < runs; ++run) {
        SCOPED_TRACE("kill " + std::to_string(run));
        WriteText(script, SavingScript(next));
        const pid_t pid = Start(script, saveDir, out, err);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);

        // What this run showed at its start is what the last check found in the file.
        if (const std::optional<SavedState> shown = PrintedAtStart(ReadText(out))) {
            EXPECT_EQ(shown->coins, expected.coins);
            EXPECT_EQ(shown->level, expected.level);
            ++checkedStarts;
        }
        EXPECT_EQ(ReadText(err), "");

        const SavedState now = ReadSave(saveDir, false);
        ASSERT_TRUE(now.coins.has_value());
        EXPECT_GE(*now.coins, *expected.coins) << "an older state came back";
        EXPECT_LT(*now.coins, next + kFramesPerRun);
        EXPECT_TRUE(*now.coins == *expected.coins || *now.coins >= next) << "a state from nowhere";
        if (fs::exists(saveDir / "prefs.json.bak")) {
            const SavedState backup = ReadSave(saveDir, true);
            ASSERT_TRUE(backup.coins.has_value());
            EXPECT_LE(*backup.coins, *now.coins);
        }
        for (const auto& entry : fs::directory_iterator(saveDir)) {
            EXPECT_EQ(entry.path().filename().string().find(".bad-"), std::string::npos) << entry.path();
        }
        expected = now;
        next += kFramesPerRun;
        if (HasFatalFailure() || HasFailure()) {
            break;
        }
    }
    EXPECT_GT(checkedStarts, 0) << "no run lived long enough to show its start";

    // A last start that is not killed shows the state the last kill left.
    WriteText(script, "print prefs\n");
    const pid_t last = Start(script, saveDir, out, err);
    ASSERT_EQ(::waitpid(last, &status, 0), last);
    const std::string printed = ReadText(out);
    EXPECT_NE(printed.find(std::string("pref ") + kCoins + " " + std::to_string(*expected.coins) + "\n"),
              std::string::npos)
        << printed;
}

} // namespace
