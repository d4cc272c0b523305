// Registers every scene of the game under its name.
#include "scenes/scene_catalog.h"

#include "engine/world.h"
#include "scenes/scenes.h"

namespace scenes {

void RegisterScenes(engine::World& world) {
    world.RegisterScene(kMenuScene, BuildMenuScene);
    world.RegisterScene(kSelectLevelScene, BuildSelectLevelScene);
    world.RegisterScene(kShopScene, BuildShopScene);
    world.RegisterScene(kGamePlayScene, BuildGamePlayScene);
}

} // namespace scenes
