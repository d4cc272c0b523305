// Every data file of the game, read and checked once when the game starts, so
// that a fault in a file of a scene the player has not opened yet stops the
// start, not the middle of a run.
//
//   DataFolder::Use(...);     // app/ first chooses the folder
//   scenes::LoadAllData();    // a fault: one message on stderr, exit status 3
//
// Each loader keeps what it read for the whole run; the scene builders then use
// the kept values and never read a file again.
#pragma once

namespace scenes {

// All of the loaders below, and the tables, templates, sounds and ad settings.
void LoadAllData();

// One per file of scenes/ (each idempotent).
void LoadMenuData();
void LoadSelectLevelData();
void LoadShopData();
void LoadGamePlayData();
void LoadMenuPopupsData();
void LoadGamePlayPopupsData();
void LoadWatchVideoData();

} // namespace scenes
