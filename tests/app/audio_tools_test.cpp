// The sound tools of the command line, end to end: every clip written as a
// WAV file, and a scripted run's mix written while its trace stays the same.
#include "tests/app/app_test_support.h"
#include "tests/audio/audio_measure.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the built program through the shell and judges it by its exit status, its captured output
// and the WAV files it leaves. RunBossfall serves both tests and sends standard output and errors
// to one file, which it overwrites, so a caller reads that file before the next run that names it.
// Arguments enter the command as they are, so callers quote each path themselves. The result is
// the exit status, or -1 when the shell could not be started or did not exit normally, which
// matches none of the statuses expected here.
int RunBossfall(const std::string& arguments, const fs::path& out) {
    // The file redirection has to stand before 2>&1: in the other order the errors would go to the
    // test's own output and be absent from the file.
    const std::string command = apptest::ShellQuote(BOSSFALL_BINARY) + " " + arguments + " </dev/null >" +
                                apptest::ShellQuote(out.string()) + " 2>&1";
    // std::system returns a wait status, not an exit code, so an exit with 1 has to be unpacked by
    // WEXITSTATUS before it can be compared with 1.
    const int raw = std::system(command.c_str());
    return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(AudioTools, RenderAudioWritesEveryClipAtTheGamesRate) {
    apptest::TempFolder folder("render");
    // The temporary folder exists but "clips" inside it does not, so the program has to create it.
    const fs::path dir = folder.Path() / "clips";
    ASSERT_EQ(RunBossfall("--render-audio " + apptest::ShellQuote(dir.string()), folder.Path() / "out"), 0)
        << apptest::ReadText(folder.Path() / "out");
    for (const char* clip : {"click", "hit", "boss_death", "music_battle", "jingle_win"}) {
        audiotest::WavContents wav;
        ASSERT_TRUE(audiotest::ReadWav((dir / (std::string(clip) + ".wav")).string(), wav)) << clip;
        EXPECT_EQ(wav.rate, 44100) << clip;
        EXPECT_EQ(wav.channels, 2) << clip;
        EXPECT_GT(audiotest::PeakDb(wav.samples), -30) << clip << " is heard";
        // Left and right samples alternate, so the loop moves two at a time and compares each pair
        // exactly. One flag gathers the result, which gives one failure per clip and not
        // thousands.
        bool centred = true;
        for (size_t i = 0; i + 1 < wav.samples.size(); i += 2) {
            centred = centred && wav.samples[i] == wav.samples[i + 1];
        }
        EXPECT_TRUE(centred) << clip << " is written centred";
    }
    // Nobody, not even root, can make a folder under /proc, so this fails whatever rights the test
    // runs with.
    EXPECT_EQ(RunBossfall("--render-audio /proc/no-such-folder", folder.Path() / "out"), 1);
    EXPECT_NE(apptest::ReadText(folder.Path() / "out").find("cannot make the folder"), std::string::npos);
}

TEST(AudioTools, AudioOutWritesTheMixAndKeepsTheTrace) {
    // The level select into a battle (a scene change stops the music), and a
    // won battle (the boss's death, then the jingle replaces the music).
    for (const char* name : {"select_level_new_player", "game_over_win"}) {
        apptest::TempFolder folder(std::string("audioout-") + name);
        // A fixed clock: without one, the battle's start stamp is the wall clock's and
        // two runs a second apart would differ.
        const std::string script = (folder.Path() / "run.script").string();
        // The clock line goes ahead of the scenario's own lines, so the time is fixed before any
        // of them runs.
        apptest::WriteText(
            script, "clock 2027-01-04T09:00:00\n" +
                        apptest::ReadText(std::string(BOSSFALL_SCENARIO_DIR) + "/" + name + ".script"));
        const fs::path wavPath = folder.Path() / "run.wav";
        // The text ends at --save-dir so that each run adds a folder of its own, "a" or "b". With
        // a shared one the second run would start from what the first had saved.
        const std::string common = "--headless --script " + apptest::ShellQuote(script) + " --save-dir ";
        ASSERT_EQ(RunBossfall(common + apptest::ShellQuote((folder.Path() / "a").string()),
                              folder.Path() / "plain"),
                  0);
        ASSERT_EQ(RunBossfall(common + apptest::ShellQuote((folder.Path() / "b").string()) + " --audio-out " +
                                  apptest::ShellQuote(wavPath.string()),
                              folder.Path() / "heard"),
                  0);
        // Both files hold standard output and errors together, so a single extra line printed
        // because of --audio-out fails this.
        EXPECT_EQ(apptest::ReadText(folder.Path() / "heard"), apptest::ReadText(folder.Path() / "plain"))
            << name;

        audiotest::WavContents wav;
        ASSERT_TRUE(audiotest::ReadWav(wavPath.string(), wav)) << name;
        EXPECT_EQ(wav.rate, 44100);
        EXPECT_EQ(wav.channels, 2);
        // Untimed lines carry -1, so starting from 0 keeps them out of the maximum.
        double lastTime = 0;
        for (const apptest::TraceLine& line :
             apptest::ParseTrace(apptest::ReadText(folder.Path() / "plain"))) {
            lastTime = std::max(lastTime, line.time);
        }
        // Two samples make one frame: 882000 samples are 441000 frames, or 10 s at 44100 per
        // second.
        const double seconds = static_cast<double>(wav.samples.size() / 2) / wav.rate;
        EXPECT_GE(seconds, lastTime) << name << ": the whole run is in the file";
        const std::vector<float> heard = audiotest::FirstChannel(wav);
        EXPECT_GT(audiotest::LoudestMomentary(heard, wav.rate), -40) << name << ": music is heard";
        EXPECT_EQ(audiotest::FullScaleCount(heard), 0u) << name;
        EXPECT_LT(std::fabs(heard.back()), 1e-3f) << name << ": the sounds fade out at the end";
        if (std::string(name) == "game_over_win") {
            // The fighter's skills and the hits on the boss are heard on their sides.
            double left = 0, right = 0, apart = 0;
            // The sums of squares show that neither side is silent, and the largest gap within a
            // frame shows that the sides differ; a centred mix would leave that gap at 0.
            for (size_t i = 0; i + 1 < wav.samples.size(); i += 2) {
                left += wav.samples[i] * wav.samples[i];
                right += wav.samples[i + 1] * wav.samples[i + 1];
                apart = std::max(apart, static_cast<double>(std::fabs(wav.samples[i] - wav.samples[i + 1])));
            }
            EXPECT_GT(apart, 0.01) << "the battle is in stereo";
            EXPECT_GT(left, 0);
            EXPECT_GT(right, 0);
        }
    }
    {
        // The designer's figures come after the run's own lines.
        apptest::TempFolder folder("audioout-report");
        // The scenario runs without a fixed clock here, since no two outputs are compared.
        const std::string script = std::string(BOSSFALL_SCENARIO_DIR) + "/game_over_win.script";
        ASSERT_EQ(RunBossfall("--headless --script " + apptest::ShellQuote(script) + " --save-dir " +
                                  apptest::ShellQuote((folder.Path() / "s").string()) + " --audio-out " +
                                  apptest::ShellQuote((folder.Path() / "r.wav").string()) + " --audio-report",
                              folder.Path() / "out"),
                  0);
        const std::string out = apptest::ReadText(folder.Path() / "out");
        // Just the labels are looked for, so a change in the measured values does not break the
        // test.
        for (const char* figure : {"mix: integrated", "limiter: more than 1 dB", "scene GamePlay",
                                   "in battle, music to effects"}) {
            EXPECT_NE(out.find(figure), std::string::npos) << figure << " in:\n" << out;
        }
    }
    apptest::TempFolder folder("audioout-bad");
    // The script is an ordinary scenario, so the unwritable WAV path is what should give the
    // status 1.
    const std::string script = std::string(BOSSFALL_SCENARIO_DIR) + "/step_time.script";
    EXPECT_EQ(RunBossfall("--headless --script " + apptest::ShellQuote(script) + " --save-dir " +
                              apptest::ShellQuote((folder.Path() / "c").string()) +
                              " --audio-out /proc/x/y.wav",
                          folder.Path() / "out"),
              1);
}

} // namespace
