// Watching a replay: the battle played again in a world of its own from the
// replay alone, at 1x, 2x or 4x, with a pause, under the replay's controls
// (scenes/replay_controls.h), until the watcher leaves.
//
//   app::PreparedReplay prepared = app::PrepareReplay(code);   // checks it first
//   if (!prepared.ok) tell(prepared.message);                   // refused: nothing else happens
//   app::ReplayViewer viewer(prepared.replay);
//   while (!viewer.LeaveRequested()) {
//       viewer.Press(livePointer, windowWidth, windowHeight);    // the watcher's own presses, if any
//       viewer.Keys(liveInput);
//       viewer.Advance(realSeconds);                             // runs the recorded frames now due
//       draw(viewer.GetWorld());
//   }
//
// Checking: a code is decoded (refused when it is not one, is damaged, or
// comes from other rules) and then played to its end headless, before
// anything is shown; a replay that would not reach its recorded end (the same
// winner, time, damage and revivals) is refused too.
//
// Time: Advance runs each recorded frame once the watcher's time reaches it,
// the recorded frame times multiplied by the speed; paused, none. The watched
// world is laid out for the recorded screen; a host draws it letterboxed.
//
// Lifetime: owns the watching game; the replay must outlive it. Only one
// game may exist at a time (the host ends its own game first).
#pragma once

#include "engine/input.h"
#include "game/game_app.h"
#include "replay/replay.h"
#include "scenes/replay_controls.h"

#include <memory>
#include <string>
#include <string_view>

namespace app {

struct PreparedReplay {
    bool ok = false;
    std::string message; // why it was refused
    replay::Replay replay;
};

// The message of a replay that does not play to its recorded end.
inline constexpr char kDivergedMessage[] =
    "This replay does not play to the end it was recorded with, so it cannot be shown.";

PreparedReplay PrepareReplay(std::string_view code);

class ReplayViewer {
public:
    explicit ReplayViewer(const replay::Replay& replay);
    ReplayViewer(const ReplayViewer&) = delete;
    ReplayViewer& operator=(const ReplayViewer&) = delete;

    engine::World& GetWorld() { return game.GetWorld(); }
    GameApp& Game() { return game; }

    void Advance(double realSeconds);
    // A press of the watcher at a pixel of a window of that size.
    void Press(engine::Vec2 windowPixel, int windowWidth, int windowHeight);
    // P pauses, 1 / 2 / 4 set the speed, Right steps it, Escape or the back key leaves.
    void Keys(const engine::InputState& live);

    void SetSpeed(int times);
    int Speed() const { return speed; }
    void TogglePause();
    bool Paused() const { return paused; }
    bool Ended() { return game.Player()->Done(); }
    bool LeaveRequested() const { return leave; }
    void Leave() { leave = true; }

private:
    void Show();

    const replay::Replay& replay;
    GameApp game;
    scenes::ReplayControls controls;
    int speed = 1;
    bool paused = false;
    bool leave = false;
    double due = 0; // the watcher's time not yet spent on frames
};

} // namespace app
