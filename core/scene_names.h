// The names of the game's four scenes, the one place that spells them.
//
//   GetWorld().LoadScene(SceneNames::kShop);
//
// scenes/scene_catalog.cpp registers a builder under each name; the clip
// lists of data/audio/scene_clips.json are keyed by them too.
#pragma once

#include <array>
#include <string_view>

namespace SceneNames {

inline constexpr const char* kMenu = "Menu";
inline constexpr const char* kSelectLevel = "SelectLevel";
inline constexpr const char* kShop = "Shop";
inline constexpr const char* kGamePlay = "GamePlay";

inline constexpr std::array<std::string_view, 4> kAll = {kMenu, kSelectLevel, kShop, kGamePlay};

} // namespace SceneNames
