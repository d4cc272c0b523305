/*
 * Turns live window input into script commands, and runs and records those commands one frame at a
 * time. RunRecordedPlay first starts the game, then sets up seed, clock and platform, and after
 * that polls the window once per frame and builds a list of commands that ends with a single-frame
 * step. Recording and execution share one path, so the recorder gets the same commands in the same
 * order as the runner. RunScriptRecording instead runs a ready script and records through the
 * runner's command observer.
 */
#include "harness/recorded_play.h"

#include "engine/clock.h"
#include "harness/script_runner.h"

#include <chrono>
#include <string>

namespace app {

namespace {

constexpr double kAdOnScreenSeconds = 2; // as in the window's own play

engine::DateTime NowUtc() {
    // The cast drops the fraction of a second, which the script's clock form YYYY-MM-DDTHH:MM:SS
    // cannot express.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return engine::FromUnixSeconds(seconds.count());
}

} // namespace

void InputCommands(const engine::InputState& live, std::vector<CommandBody>& out) {
    for (const engine::Touch& touch : live.touches) {
        if (touch.phase == engine::TouchPhase::Stationary) {
            continue;
        }
        // The touch command of a script has no word for a cancelled touch, so it is passed on as
        // ended, which lifts the finger too.
        const engine::TouchPhase phase =
            touch.phase == engine::TouchPhase::Cancelled ? engine::TouchPhase::Ended : touch.phase;
        out.push_back(TouchCommand{phase, touch.position, touch.fingerId});
    }
    // A key pressed and released within one frame gives both commands, the press first.
    for (size_t k = 0; k < static_cast<size_t>(engine::Key::Count); ++k) {
        if (live.keysPressed[k]) {
            out.push_back(KeyCommand{static_cast<engine::Key>(k), true});
        }
        if (live.keysReleased[k]) {
            out.push_back(KeyCommand{static_cast<engine::Key>(k), false});
        }
    }
}

bool UsesController(const engine::InputState& live) {
    if (live.padStick.x != 0 || live.padStick.y != 0) {
        return true;
    }
    for (bool held : live.padHeld) {
        if (held) {
            return true;
        }
    }
    return false;
}

int RunScriptRecording(GameApp& game, const Script& script, std::FILE* record) {
    ScriptRunner runner(game, stdout, stderr);
    std::optional<ScriptRecorder> recorder;
    if (record != nullptr) {
        recorder.emplace(record);
        runner.SetCommandObserver([&](const Command& command) { recorder->Record(command.body); });
    }
    const int status = runner.Run(script);
    if (recorder) {
        recorder->Finish();
    }
    return status;
}

int RunRecordedPlay(GameApp& game, const std::function<bool(engine::InputState&)>& poll,
                    ScriptRecorder& recorder, std::FILE* out, std::optional<uint64_t> seed) {
    ScriptRunner runner(game, out, stderr);
    std::string error;
    if (!runner.StartGame(error)) {
        std::fprintf(stderr, "bossfall: %s\n", error.c_str());
        return 2;
    }
    auto run = [&](const CommandBody& body) {
        // Recorded before it is executed, so the recording also contains a command that fails.
        recorder.Record(body);
        if (!runner.Execute(Command{0, body}, error)) {
            std::fprintf(stderr, "bossfall: recorded play: %s\n", error.c_str());
            return false;
        }
        return true;
    };
    recorder.Comment("played in the window; replays headless to the same trace");
    if (seed) {
        run(SeedCommand{*seed});
    }
    run(ClockCommand{NowUtc()});
    run(PlatformCommand{game.Scripted().Platform()});

    engine::InputState live;
    live.screenWidth = game.Scripted().ScreenWidth();
    live.screenHeight = game.Scripted().ScreenHeight();
    // No window is 0 wide, so the first pass through the loop issues the `screen` command.
    int width = 0;
    int height = 0;
    double adSeconds = 0;
    bool controllerNoted = false;
    std::vector<CommandBody> commands;
    while (!runner.Finished()) {
        if (!poll(live)) {
            break; // the window was closed
        }
        commands.clear();
        if (live.screenWidth != width || live.screenHeight != height) {
            width = live.screenWidth;
            height = live.screenHeight;
            commands.push_back(ScreenCommand{width, height});
        }
        auto& ads = game.Services().Ads();
        if (ads.IsShowing()) {
            // Counts fixed frame steps, not wall time: with a step of 0.5 s the fourth frame
            // reaches 2 s and finishes the ad.
            adSeconds += game.Scripted().FrameStep();
            if (adSeconds >= kAdOnScreenSeconds) {
                AdCommand finish;
                finish.action = AdCommand::Action::Finish;
                finish.ending = platform::ads::AdEnding::Reward;
                commands.push_back(finish);
                adSeconds = 0;
            }
        } else {
            adSeconds = 0;
            InputCommands(live, commands); // an ad on the screen takes the input
        }
        if (!controllerNoted && UsesController(live)) {
            recorder.Comment("the game controller was used here: its stick and buttons are not recorded");
            controllerNoted = true;
        }
        // Last in the list, because the frame must see the size, ad and input commands put before
        // it.
        commands.push_back(FramesCommand{1});
        for (const CommandBody& body : commands) {
            if (!run(body)) {
                return 2;
            }
        }
        live.EndFrame();
    }
    recorder.Finish();
    return 0;
}

} // namespace app
