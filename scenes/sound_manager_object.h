// Builds a scene's sound manager: the object "SoundManager" with the
// SoundManager component and eight children "Channel0".."Channel7", each an
// AudioSource whose channel number is its index (the runner traces
// `play CHANNEL CLIP`). The clip list is the scene's list of
// data/audio/scene_clips.json.
//
//   SoundManager* sound = scenes::BuildSoundManager(world, "Menu");
//   sound->sliderMusic = musicSlider;                      // when the scene has the settings panel
//   musicSlider->BindValueChanged(sound, "SliderMusic");
//
// Sliders wired to it should be authored at 1 (the default volume), so that a
// scene starting with the default volumes writes no key.
//
// Lifetime: the objects belong to the scene being built.
#pragma once

#include <string>

namespace engine {
class World;
}
class SoundManager;

namespace scenes {

SoundManager* BuildSoundManager(engine::World& world, const std::string& scene);

} // namespace scenes
