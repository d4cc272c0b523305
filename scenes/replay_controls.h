// What a watched replay shows over its battle: a title, the pause, speed and
// leave buttons, and a line once the replay has ended; laid out from
// data/scenes/replay_controls.json.
//
// None of them takes the pointer: the battle below is driven by the recorded
// input, which must reach it as it did when it was played. The viewer
// (game/replay_viewer.h) hit-tests the watcher's own presses on them.
//
//   scenes::ReplayControls controls = scenes::BuildReplayControls(world);
//
// Lifetime: the objects belong to the battle scene being watched.
#pragma once

#include "engine/object.h"
#include "engine/ui.h"

namespace engine {
class World;
}

namespace scenes {

struct ReplayControls {
    engine::ComponentRef<engine::Text> title;
    engine::ComponentRef<engine::Image> pause; // btn_pause, or btn_resume while paused
    engine::ComponentRef<engine::Image> speed;
    engine::ComponentRef<engine::Text> speedLabel;
    engine::ComponentRef<engine::Image> leave;
    engine::ObjectRef ended; // inactive until the replay has ended
};

ReplayControls BuildReplayControls(engine::World& world);
void LoadReplayControlsData();

} // namespace scenes
