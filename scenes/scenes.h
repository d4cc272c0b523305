// The builders of the game's four scenes, one per file. Each builds every
// object of its scene into the world; the engine wakes and starts them after
// the builder returns.
//
//   world.RegisterScene("Menu", scenes::BuildMenuScene);
//
// Lifetime: the objects belong to the world and go with the next scene load.
#pragma once

namespace engine {
class World;
}

namespace scenes {

void BuildMenuScene(engine::World& world);
void BuildSelectLevelScene(engine::World& world);
void BuildShopScene(engine::World& world);
void BuildGamePlayScene(engine::World& world);

} // namespace scenes
