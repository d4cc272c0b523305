// The catalogue of the game's scenes: their names and the registration of
// their builders with a world.
//
//   engine::World world;
//   scenes::RegisterScenes(world);
//   world.LoadScene(SceneNames::kMenu);
//
// Lifetime: registration lasts as long as the world.
#pragma once

#include "core/scene_names.h"

namespace engine {
class World;
}

namespace scenes {

// Registers a builder under each of SceneNames::kAll.
void RegisterScenes(engine::World& world);

} // namespace scenes
