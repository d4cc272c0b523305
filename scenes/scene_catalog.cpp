// Registers every scene of the game under its name.
#include "scenes/scene_catalog.h"

#include "core/scene_names.h"
#include "engine/world.h"
#include "scenes/key_shortcuts.h"
#include "scenes/scenes.h"

namespace scenes {

namespace {

// The scene's builder, then its keys and controller buttons.
engine::World::SceneBuilder WithShortcuts(const char* scene, void (*build)(engine::World&)) {
    return [scene, build](engine::World& world) {
        build(world);
        AddKeyShortcuts(world, scene);
    };
}

} // namespace

void RegisterScenes(engine::World& world) {
    world.RegisterScene(SceneNames::kMenu, WithShortcuts(SceneNames::kMenu, BuildMenuScene));
    world.RegisterScene(SceneNames::kSelectLevel,
                        WithShortcuts(SceneNames::kSelectLevel, BuildSelectLevelScene));
    world.RegisterScene(SceneNames::kShop, WithShortcuts(SceneNames::kShop, BuildShopScene));
    world.RegisterScene(SceneNames::kGamePlay, WithShortcuts(SceneNames::kGamePlay, BuildGamePlayScene));
}

} // namespace scenes
