// The game's sprites: every entry of data/art/manifest.json registered with
// engine::Sprites before the first scene is built, in headless runs and on the
// desktop alike (so a widget sized from its sprite has the same size in both).
//
//   app::RegisterArtManifest();                      // once at start-up; a fault ends the program
//   const engine::Sprite* boss = engine::Sprites::Get("boss_3");   // file "art/boss_3.svg", 360 x 360
//
// The manifest is a list of {"name", "file", "width", "height"}: the file is an
// SVG under data/art/, the size the sprite's native size in canvas units. A
// missing or unreadable file, a missing field, a wrong type, a size that is not
// positive or a name used twice stops the program with one message naming the
// file, the entry and the field (exit status 3, like all authored data).
//
// Lifetime: the registered sprites live for the whole run (engine/assets.h).
#pragma once

#include "core/data_folder.h"
#include "engine/assets.h"
#include "engine/data_reader.h"

#include <string>
#include <vector>

namespace app {

// Reads the manifest of the data folder `folder` (files become "art/<file>").
engine::DataResult<std::vector<engine::Sprite>> ReadArtManifest(const DataFolder& folder);

// Reads the shipped manifest and registers every sprite; a fault ends the program.
void RegisterArtManifest();

} // namespace app
