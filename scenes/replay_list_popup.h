// The level select's replay button and its list of kept replays
// (screens/replay_list.h), laid out from data/scenes/replays.json.
//
//   ReplayList* list = scenes::BuildReplayButton(world, *canvas);   // under the fade layer
//   ...the fade layer...
//   scenes::BuildReplayList(world, *canvas, *list);                  // over it: the list stays
//                                                                    // clear while the map fades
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

class ReplayList;

namespace scenes {

ReplayList* BuildReplayButton(engine::World& world, engine::Object& canvas);
void BuildReplayList(engine::World& world, engine::Object& canvas, ReplayList& list);
// Reads and checks data/scenes/replays.json (at start, with the level select's data).
void LoadReplayListData();

} // namespace scenes
