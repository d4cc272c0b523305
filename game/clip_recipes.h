// The game's clip recipes (data/audio/clips.json, read by screens/audio_catalog.h):
// the recipe lookup that every sound backend is given.
//
//   platform::MixerAudioBackend audio(mixer, app::LookUpRecipe);
//
// Main thread only (the catalogue is loaded on first use).
#pragma once

#include "engine/sound_recipe.h"

#include <string>
#include <vector>

namespace app {

// False when no clip has that name.
bool LookUpRecipe(const std::string& clip, engine::SoundRecipe& recipe);

// The names of every clip, in the order of data/audio/clips.json.
std::vector<std::string> ClipNames();

} // namespace app
