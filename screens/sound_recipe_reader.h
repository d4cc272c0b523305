// One clip's recipe in data/audio/clips.json, read into an engine::SoundRecipe
// (engine/sound_recipe.h) and checked field by field.
//
// A tone is either the fields of one layer on the entry itself, or
// "layers": [ {...}, ... ]; a layer's fields:
//   wave        sine, square, triangle, saw or noise (noise: only noise)
//   freq        Hz at the start (required but for noise); freqEnd Hz at the end (default freq)
//   glide       "linear" (default, even in Hz) or "exp" (even in pitch)
//   duration    seconds (required); start seconds into the clip (default 0)
//   attack      linear rise in seconds; decay the fall over the last seconds
//   decayCurve  "linear" (default) or "sharp" (steep first, soft at the end)
//   noise       0 (default) to 1: the share of white noise
//   noiseFilter, filter  {"type": "lowpass"|"highpass"|"bandpass", "freq": Hz,
//               "freqEnd": Hz (default freq), "q": (default 0.707)}: the noise
//               alone, or the whole layer, its cutoff moving over the layer
//   steps       semitone offsets played in equal parts of the duration
//   overtones   [{"ratio": 2, "gain": 0.5}, ...] partials above the wave
//   vibrato     {"hz": 6, "semitones": 0.3}
//   gain        the layer's share (default 1)
// A sequence has "tempo" and either "notes" (in "wave") with an optional
// "bass" (in "bassWave"), or "voices": [{"wave", "gain", "notes",
// "overtones", "pluck" (seconds to fall to a third), "filter"}]. Notes are
// words: PITCH:BEATS ("E5:1", "C#4:0.5"), R:BEATS a rest, X:BEATS a hit of a
// noise voice, and @NAME for a pattern of "patterns": [{"name", "notes"}],
// optionally moved by semitones and repeated: @A^5, @A*2, @A^-2*4. Every voice
// lasts as many beats as the first. "loop" says whether it repeats.
// "volume" (above 0, at most 1) scales the whole clip.
#pragma once

#include "engine/data_reader.h"
#include "engine/sound_recipe.h"

#include <string>

// The frequency of a pitch such as "A4" (440), "C#5" or "Bb3"; false when it is not one.
bool ParsePitch(const std::string& pitch, float& frequency);

// The recipe of one entry of clips.json; faults are recorded on the entry.
engine::SoundRecipe ReadSoundRecipe(engine::DataObject& entry);
