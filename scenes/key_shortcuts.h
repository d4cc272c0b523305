// The keys and controller buttons of each scene (data/scenes/shortcuts.json):
// which buttons they tap, in which order of preference.
//
//   scenes::AddKeyShortcuts(world, SceneNames::kGamePlay);  // after the scene's own objects
//
// Lifetime: the object it adds belongs to the scene being built.
#pragma once

#include "engine/ui_shortcuts.h"

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace scenes {

// The shortcuts authored for the scene of that name (none for a scene not in the file).
const std::vector<engine::KeyShortcut>& KeyShortcutsOf(const std::string& scene);

// Adds the object "KeyShortcuts" with the scene's shortcuts.
void AddKeyShortcuts(engine::World& world, const std::string& scene);

} // namespace scenes
