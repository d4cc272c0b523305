// A clip recipe (engine/sound_recipe.h) as a flat list of numbers, so that it
// can cross into another WebAssembly instance (the web build synthesises its
// clips in a worker of the page) and come out the same recipe.
//
//   std::vector<float> wire = platform::EncodeRecipe(recipe);
//   engine::SoundRecipe back;
//   bool ok = platform::DecodeRecipe(wire.data(), wire.size(), back);
//
// Counts and flags travel as floats (exact below 2^24). A list that is cut
// short, too long, or has a count past its end does not decode.
//
// Lifetime: plain functions.
#pragma once

#include "engine/sound_recipe.h"

#include <cstddef>
#include <vector>

namespace platform {

std::vector<float> EncodeRecipe(const engine::SoundRecipe& recipe);

// False, leaving `recipe` unspecified, when `wire` is not a whole encoded recipe.
bool DecodeRecipe(const float* wire, size_t count, engine::SoundRecipe& recipe);

} // namespace platform
