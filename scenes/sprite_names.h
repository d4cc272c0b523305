// Every sprite a layout or a template names, with where it is named, so that
// one check at start finds a name the art manifest (data/art/manifest.json)
// does not list, instead of a picture that silently stays empty.
//
//   std::string sprite = scenes::ReadSpriteName(entry, "sprite");          // a loader: read and noted
//   scenes::NoteSprite("fighter_" + index, entry.FieldPlace("id"));        // a name an entry implies
//   renderer->sprite = scenes::SpriteNamed(sprite);                        // a builder
//   scenes::CheckSpriteNames();   // at start, after the manifest and every data file: a fault ends the
//   program
//
// The loaders note the names while they read (scenes::LoadAllData), each with
// the file, the entry and the field it comes from; CheckSpriteNames then stops
// the program (exit status 3) with a message like
//   battle/boss_templates.json: entry 3: field "sprite": sprite "boss_8" is not in the art manifest
// Sprites named only by a builder's code (a button's picture) are looked up
// through SpriteNamed too: once the manifest is in force (CheckSpriteNames), a
// name it lacks stops the program when its scene is built, naming the scene
// and the sprite.
//
// Lifetime: the notes live for the whole run (main thread).
#pragma once

#include "engine/assets.h"
#include "engine/data_reader.h"

#include <set>
#include <string>
#include <vector>

namespace scenes {

struct SpriteUse {
    std::string name;
    std::string where; // "file: entry: field" of the data that names it
};

// Reads the sprite name in `field` of `entry` (a non-empty text) and notes it.
std::string ReadSpriteName(engine::DataObject& entry, const char* field);
// Notes a sprite that a data entry implies (a fighter's body by its index).
void NoteSprite(const std::string& name, const std::string& where);
// Every use noted so far, in the order noted.
const std::vector<SpriteUse>& NotedSprites();

// The first noted use whose sprite is not registered, or nullptr.
const SpriteUse* FirstUnknownSprite();
// Ends the program with a data fault on the first unknown sprite; from then on
// SpriteNamed refuses a name that is not registered too.
void CheckSpriteNames();
// Whether SpriteNamed stops the program on a name the manifest lacks (false
// until CheckSpriteNames: tests build scenes without the game's art).
void RequireSprites(bool required);

// The registered sprite of that name; nullptr when there is none and sprites are not required.
const engine::Sprite* SpriteNamed(const std::string& name);
// Every name SpriteNamed was asked for so far (the art manifest's test).
const std::set<std::string>& AskedSprites();

} // namespace scenes
