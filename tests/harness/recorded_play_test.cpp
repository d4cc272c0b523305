// Playing with a recording: the window's input, frame by frame, becomes the
// commands that reproduce it, and the recording of a played session replays
// to the very same trace. A scripted poll stands in for the window.
#include "engine/ui.h"
#include "game/game_app.h"
#include "harness/recorded_play.h"
#include "harness/script.h"
#include "harness/script_recorder.h"
#include "harness/script_runner.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using apptest::ReadBack;

// Checks how live input becomes a script, first for single frames and then for a whole session in
// process. In the session, a lambda feeds one game while a recorder writes the script; that game
// is shut down before the script is parsed and run on a second game. The two games use separate
// save folders and print their traces to separate temporary files, whose texts must be equal.
struct InputCase {
    const char* name;
    std::vector<engine::Touch> touches;
    std::vector<engine::Key> pressed, released;
    std::vector<std::string> lines;
};

TEST(RecordedPlay, TurnsAFrameOfInputIntoItsCommands) {
    using P = engine::TouchPhase;
    // Finger 0 is written without its number, other fingers with it, as in "touch began 1700 900
    // 1". The script language has no cancelled phase, so a cancelled touch has to be written as
    // ended or the finger would stay down in the replay.
    const InputCase cases[] = {
        {"nothing", {}, {}, {}, {}},
        {"a resting finger needs no command", {{0, {10, 20}, P::Stationary}}, {}, {}, {}},
        {"two thumbs",
         {{0, {100, 500}, P::Moved}, {1, {1700, 900}, P::Began}},
         {},
         {},
         {"touch moved 100 500", "touch began 1700 900 1"}},
        {"a cancelled touch ends", {{2, {5.5f, 6.25f}, P::Cancelled}}, {}, {}, {"touch ended 5.5 6.25 2"}},
        {"keys",
         {},
         {engine::Key::W, engine::Key::Num1},
         {engine::Key::Escape},
         {"key pressed W", "key pressed 1", "key released Escape"}},
    };
    for (const InputCase& c : cases) {
        engine::InputState live;
        live.touches = c.touches;
        for (engine::Key k : c.pressed) {
            // The key arrays are indexed by the numeric value of engine::Key.
            live.keysPressed[static_cast<size_t>(k)] = true;
        }
        for (engine::Key k : c.released) {
            live.keysReleased[static_cast<size_t>(k)] = true;
        }
        std::vector<app::CommandBody> commands;
        app::InputCommands(live, commands);
        std::vector<std::string> lines;
        for (const app::CommandBody& body : commands) {
            lines.push_back(app::FormatCommand(body));
        }
        // Both sides are sorted, so the order of commands within one frame is left open; a
        // missing, extra or doubled line still fails.
        std::sort(lines.begin(), lines.end());
        std::vector<std::string> expected = c.lines;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(lines, expected) << c.name;
    }
}

// A played session: the player waits, taps the menu's play button and waits
// for the level select; its recording, run as a script, prints the same trace.
TEST(RecordedPlay, APlayedSessionReplaysToTheSameTrace) {
    apptest::TempFolder folder("recorded-play");
    std::FILE* played = std::tmpfile();
    std::FILE* recording = std::tmpfile();
    {
        app::GameConfig config;
        config.saveDir = folder.Path() / "played";
        app::GameApp game(config);
        app::ScriptRecorder recorder(recording);
        int frame = 0;
        // Lives outside the lambda so that the release in frame 92 hits the very point that was
        // pressed in frame 90.
        engine::Vec2 play{};
        auto poll = [&](engine::InputState& input) {
            ++frame;
            // Touches are cleared on each call, so one pushed in an earlier frame is not reported
            // again.
            input.touches.clear();
            if (frame == 90) {
                for (auto* button : game.GetWorld().FindComponents<engine::Button>()) {
                    if (button->GetObject().Name() == "btnPlay") {
                        play = engine::ScreenRect(*button).Center();
                    }
                }
                input.touches.push_back({0, play, engine::TouchPhase::Began});
            } else if (frame == 92) {
                input.touches.push_back({0, play, engine::TouchPhase::Ended});
            }
            if (frame == 100) {
                input.keysPressed[static_cast<size_t>(engine::Key::P)] = true;
            }
            // Returning false ends the session. The counter is raised first, so calls 1 to 599
            // return true and call 600 returns false.
            return frame < 600;
        };
        // The last argument is the seed, which the script check below expects back as "seed 7".
        ASSERT_EQ(app::RunRecordedPlay(game, poll, recorder, played, 7), 0);
        game.Shutdown();
    }
    const std::string script = ReadBack(recording);
    EXPECT_EQ(script.rfind("# played in the window", 0), 0u) << script.substr(0, 200);
    EXPECT_NE(script.find("\nseed 7\nclock "), std::string::npos);
    EXPECT_NE(script.find("\ntouch began "), std::string::npos);

    app::Script parsed;
    app::ScriptError error;
    ASSERT_TRUE(app::ParseScript(script, parsed, error)) << app::FormatScriptError(error);
    std::FILE* replayed = std::tmpfile();
    {
        app::GameConfig config;
        config.saveDir = folder.Path() / "replayed";
        app::GameApp game(config);
        {
            // The runner works on the game, so an inner scope ends it before the game is shut
            // down.
            app::ScriptRunner runner(game, replayed, stderr);
            ASSERT_EQ(runner.Run(parsed), 0);
        }
        game.Shutdown();
    }
    const std::string trace = ReadBack(played);
    // Guards the comparison below, which two traces that both stopped at the menu would also pass.
    EXPECT_NE(trace.find(" scene SelectLevel"), std::string::npos) << "the tap reached the level select";
    EXPECT_EQ(ReadBack(replayed), trace);
    std::fclose(played);
    std::fclose(recording);
    std::fclose(replayed);
}

} // namespace
