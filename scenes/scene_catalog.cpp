// Registers every scene of the game under its name.
#include "scenes/scene_catalog.h"

#include "core/scene_names.h"
#include "engine/world.h"
#include "scenes/scenes.h"

namespace scenes {

void RegisterScenes(engine::World& world) {
    world.RegisterScene(SceneNames::kMenu, BuildMenuScene);
    world.RegisterScene(SceneNames::kSelectLevel, BuildSelectLevelScene);
    world.RegisterScene(SceneNames::kShop, BuildShopScene);
    world.RegisterScene(SceneNames::kGamePlay, BuildGamePlayScene);
}

} // namespace scenes
