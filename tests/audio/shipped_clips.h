// The shipped clips rendered once for the audio tests, with their loudness
// targets (data/audio/loudness.json).
//
//   for (const audiotest::ShippedClip& clip : audiotest::ShippedClips()) { clip.samples ... }
#pragma once

#include "engine/sound_recipe.h"

#include <string>
#include <vector>

namespace audiotest {

constexpr int kGameRate = 44100;

struct ShippedClip {
    std::string name;
    engine::SoundRecipe recipe;
    std::vector<float> samples; // one play at kGameRate
    std::string level;          // its group in loudness.json ("" when it has none)
    double targetLufs = 0;
};

// Every clip of data/audio/clips.json, in file order.
const std::vector<ShippedClip>& ShippedClips();
const ShippedClip& ShippedClipNamed(const std::string& name);

struct LoudnessLevel {
    std::string name;
    double lufs = 0;
    std::vector<std::string> clips;
};
// The levels of loudness.json, in file order.
const std::vector<LoudnessLevel>& LoudnessLevels();
double LevelLufs(const std::string& level);

// The phone-speaker target of loudness.json: the most any clip or music voice
// may lose through the phone curve, in dB.
double MostPhoneCurveLossDb();

// Every clip, and every voice of a sequence alone ("music_menu voice 1").
struct SoundPart {
    std::string name;
    std::vector<float> samples;
};
std::vector<SoundPart> PhoneParts();

} // namespace audiotest
