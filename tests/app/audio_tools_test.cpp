// The sound tools of the command line, end to end: every clip written as a
// WAV file, and a scripted run's mix written while its trace stays the same.
#include "tests/app/app_test_support.h"
#include "tests/audio/audio_measure.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>

namespace {

namespace fs = std::filesystem;

int RunBossfall(const std::string& arguments, const fs::path& out) {
    const std::string command = apptest::ShellQuote(BOSSFALL_BINARY) + " " + arguments + " </dev/null >" +
                                apptest::ShellQuote(out.string()) + " 2>&1";
    const int raw = std::system(command.c_str());
    return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(AudioTools, RenderAudioWritesEveryClipAtTheGamesRate) {
    apptest::TempFolder folder("render");
    const fs::path dir = folder.Path() / "clips";
    ASSERT_EQ(RunBossfall("--render-audio " + apptest::ShellQuote(dir.string()), folder.Path() / "out"), 0)
        << apptest::ReadText(folder.Path() / "out");
    for (const char* clip : {"click", "hit", "boss_death", "music_battle", "jingle_win"}) {
        audiotest::WavContents wav;
        ASSERT_TRUE(audiotest::ReadWav((dir / (std::string(clip) + ".wav")).string(), wav)) << clip;
        EXPECT_EQ(wav.rate, 44100) << clip;
        EXPECT_EQ(wav.channels, 1) << clip;
        EXPECT_GT(audiotest::PeakDb(wav.samples), -30) << clip << " is heard";
    }
    EXPECT_EQ(RunBossfall("--render-audio /proc/no-such-folder", folder.Path() / "out"), 1);
    EXPECT_NE(apptest::ReadText(folder.Path() / "out").find("cannot make the folder"), std::string::npos);
}

TEST(AudioTools, AudioOutWritesTheMixAndKeepsTheTrace) {
    apptest::TempFolder folder("audioout");
    // The scenario with a fixed clock: without one, the battle's start stamp is the wall clock's and
    // two runs a second apart would differ.
    const std::string script = (folder.Path() / "run.script").string();
    apptest::WriteText(script,
                       "clock 2027-01-04T09:00:00\n" + apptest::ReadText(std::string(BOSSFALL_SCENARIO_DIR) +
                                                                         "/select_level_new_player.script"));
    const fs::path wavPath = folder.Path() / "run.wav";
    const std::string common = "--headless --script " + apptest::ShellQuote(script) + " --save-dir ";
    ASSERT_EQ(
        RunBossfall(common + apptest::ShellQuote((folder.Path() / "a").string()), folder.Path() / "plain"),
        0);
    ASSERT_EQ(RunBossfall(common + apptest::ShellQuote((folder.Path() / "b").string()) + " --audio-out " +
                              apptest::ShellQuote(wavPath.string()),
                          folder.Path() / "heard"),
              0);
    EXPECT_EQ(apptest::ReadText(folder.Path() / "heard"), apptest::ReadText(folder.Path() / "plain"));

    audiotest::WavContents wav;
    ASSERT_TRUE(audiotest::ReadWav(wavPath.string(), wav));
    EXPECT_EQ(wav.rate, 44100);
    EXPECT_EQ(wav.channels, 2);
    const std::vector<apptest::TraceLine> trace =
        apptest::ParseTrace(apptest::ReadText(folder.Path() / "plain"));
    double lastTime = 0;
    for (const apptest::TraceLine& line : trace) {
        lastTime = std::max(lastTime, line.time);
    }
    const double seconds = static_cast<double>(wav.samples.size() / 2) / wav.rate;
    EXPECT_GE(seconds, lastTime) << "the whole run is in the file";
    EXPECT_GT(audiotest::LoudestMomentary(audiotest::FirstChannel(wav), wav.rate), -40) << "music is heard";
    EXPECT_EQ(RunBossfall(common + apptest::ShellQuote((folder.Path() / "c").string()) +
                              " --audio-out /proc/x/y.wav",
                          folder.Path() / "out"),
              1);
}

} // namespace
