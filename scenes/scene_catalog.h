// The catalogue of the game's scenes: their names and the registration of
// their builders with a world.
//
//   engine::World world;
//   scenes::RegisterScenes(world);
//   world.LoadScene(scenes::kMenuScene);
//
// Lifetime: registration lasts as long as the world.
#pragma once

#include <array>
#include <string_view>

namespace engine {
class World;
}

namespace scenes {

inline constexpr const char* kMenuScene = "Menu";
inline constexpr const char* kSelectLevelScene = "SelectLevel";
inline constexpr const char* kShopScene = "Shop";
inline constexpr const char* kGamePlayScene = "GamePlay";

inline constexpr std::array<std::string_view, 4> kSceneNames = {kMenuScene, kSelectLevelScene, kShopScene,
                                                                kGamePlayScene};

// Registers "Menu", "SelectLevel", "Shop" and "GamePlay" with their builders.
void RegisterScenes(engine::World& world);

} // namespace scenes
