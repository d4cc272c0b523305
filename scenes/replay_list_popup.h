// The level select's replay button and its list of kept replays
// (screens/replay_list.h), laid out from data/scenes/replays.json.
//
//   scenes::BuildReplayList(world, *canvas);   // before the fade layer, which stays on top
//
// Objects (under the canvas):
//   btnReplays                 beside the shop button; opens the list
//   shadowReplays              the shade behind the list, inactive
//   popupReplays               the panel, inactive: txtRibbon, btnCloseReplays,
//     replayRow0..3              a row each (its label txtReplayRow<k>), with btnShareReplay<k>
//     btnReplaysPrev, btnReplaysNext, txtReplaysNote
//
// Lifetime: the objects belong to the scene being built.
#pragma once

namespace engine {
class World;
class Object;
} // namespace engine

namespace scenes {

void BuildReplayList(engine::World& world, engine::Object& canvas);
// Reads and checks data/scenes/replays.json (at start, with the level select's data).
void LoadReplayListData();

} // namespace scenes
