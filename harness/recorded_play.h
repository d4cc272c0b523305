// Playing with a recording: the player's own input, read from the window each
// frame, is turned into the script commands that reproduce it (a touch per
// finger that began, moved or ended; a key pressed or released), run through
// the scenario runner at the fixed frame step and written by a recorder. The
// recording replays headless to the same trace, so a bug a player meets in the
// window becomes a script.
//
//   app::ScriptRecorder recorder(file);
//   int status = app::RunRecordedPlay(game, [&](engine::InputState& in) { return window.PollEvents(&in); },
//                                     recorder, stdout);
//
// The run uses the scripted clock, set to the computer's UTC time when it
// starts (written as `clock`), the platform and screen size as `platform` and
// `screen` (again whenever the window's size changes), and an ad on the screen
// ends with its reward after 2 seconds, as in the window (`ad finish reward`).
// A game controller's stick and buttons have no script form: their first use
// is noted in the recording as a comment.
//
// Lifetime: runs until the poll function returns false or the game quits.
#pragma once

#include "engine/input.h"
#include "game/game_app.h"
#include "harness/script.h"
#include "harness/script_recorder.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace app {

// The commands that make the headless platform see `live` in the next frame,
// given that it saw `before` in this one: a touch command for every touch
// that began, moved, ended or was cancelled (a resting touch stays down by
// itself), a key command for every key pressed or released.
void InputCommands(const engine::InputState& live, std::vector<CommandBody>& out);

// True when the frame uses the controller (its stick or a button).
bool UsesController(const engine::InputState& live);

// Runs a script as ScriptRunner::Run does (trace on stdout); with `record`
// (the open file of --record, or nullptr) every command is written there as it runs.
int RunScriptRecording(GameApp& game, const Script& script, std::FILE* record);

int RunRecordedPlay(GameApp& game, const std::function<bool(engine::InputState&)>& poll,
                    ScriptRecorder& recorder, std::FILE* out, std::optional<uint64_t> seed = std::nullopt);

} // namespace app
