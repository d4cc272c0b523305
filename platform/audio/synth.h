// The game's sound synthesiser: turns a clip recipe (engine/sound_recipe.h)
// into samples, once per clip. Shared by every platform that makes sound (no
// SDL here).
//
//   engine::SoundRecipe recipe = ...;                                   // from data/audio/clips.json
//   std::vector<float> mono = platform::SynthesizeClip(recipe, 44100);  // -1..1
//
// Tones: each layer is its wave (band-limited: square and saw are corrected
// at every jump, the triangle at every corner, so nothing folds back below
// the pitch, also in glides) plus its overtones,
// gliding from `freq` to `freqEnd` (with steps and vibrato), mixed with
// white noise through its own filter, the whole through the layer's filter,
// under a linear rise and a linear or sharp fall. Layers add up.
// Sequences: every voice plays its notes one after another; each note rises
// over 5 ms, falls over its last 30 ms (less for short notes), and decays by
// its voice's `pluck`, so notes never click and a loop ends in silence where it
// begins. Noise voices are drums: each note is a burst through the filter.
// `volume` scales the whole clip. The noise is the same on every run.
//
// Lifetime: plain functions.
#pragma once

#include "engine/sound_recipe.h"

#include <vector>

namespace platform {

// One cycle of a naive wave at phase 0..1, in -1..1 (noise reads as 0).
float WaveSample(engine::SoundWave wave, float phase);

// The clip as mono samples at `sampleRate`; empty for a rate of 0 or less or a
// recipe without length.
std::vector<float> SynthesizeClip(const engine::SoundRecipe& recipe, int sampleRate);

} // namespace platform
