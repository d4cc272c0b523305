// The game's sound synthesiser: turns a clip recipe into samples, once per clip.
// Shared by every platform that makes sound (no SDL here).
//
//   platform::SynthRecipe click;
//   click.wave = platform::SynthWave::Square;
//   click.freq = 880; click.freqEnd = 660; click.duration = 0.06f; click.decay = 0.05f;
//   std::vector<float> mono = platform::SynthesizeClip(click, 44100);   // -1..1
//
// Two kinds of recipe (the game's data/audio/clips.json describes the same):
// - a tone: one voice of `wave` gliding linearly from `freq` to `freqEnd` Hz
//   over `duration` seconds, mixed with white noise by `noise` (0 none, 1 only
//   noise), rising linearly over `attack` seconds and falling linearly over the
//   last `decay` seconds; `steps` (when given) are semitone offsets played one
//   after another in equal parts of the duration;
// - a sequence: `notes` at `tempo` beats per minute in `wave`, with an optional
//   `bass` line in `bassWave`; each note has a short rise and fall so that
//   notes do not click. Rests are silent.
// `volume` scales the whole clip. The noise is the same on every run.
//
// Lifetime: plain values and functions; no SDL needed.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

enum class SynthWave { Sine, Square, Triangle, Saw };

struct SynthNote {
    bool rest = false;
    float frequency = 0; // Hz
    float beats = 0;
};

struct SynthRecipe {
    bool sequence = false;
    float volume = 1;
    bool loop = false; // repeats when its source loops (scene music)
    // A tone.
    SynthWave wave = SynthWave::Sine;
    float freq = 440, freqEnd = 440, duration = 0, attack = 0, decay = 0, noise = 0;
    std::vector<float> steps;
    // A sequence.
    float tempo = 120;
    std::vector<SynthNote> notes;
    SynthWave bassWave = SynthWave::Triangle;
    std::vector<SynthNote> bass;

    // Seconds of one play (one pass of a sequence).
    float LengthSeconds() const;
};

// One cycle of the wave at phase 0..1, in -1..1.
float WaveSample(SynthWave wave, float phase);

// The clip as mono samples in -1..1 at `sampleRate`; empty for a rate of 0 or less.
std::vector<float> SynthesizeClip(const SynthRecipe& recipe, int sampleRate);

} // namespace platform
