// How a synthesised clip sounds: the recipe that data/audio/clips.json holds
// for each clip and that the synthesiser (platform/audio/synth.h) turns into
// samples. Plain data; the game reads it, every sound platform plays it.
//
//   engine::SoundRecipe hit;
//   engine::SoundLayer body;
//   body.wave = engine::SoundWave::Square; body.freq = 220; body.freqEnd = 90;
//   body.duration = 0.12f; body.decay = 0.1f;
//   body.overtones = {{2, 0.5f}};              // an octave up at half strength
//   hit.layers = {body};
//
// Two kinds of recipe:
// - a tone: one or more layers mixed, each starting `start` seconds in;
// - a sequence: voices of notes at `tempo` beats per minute (music, jingles).
// `volume` (0..1) scales the whole clip.
//
// Lifetime: plain values.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// Noise ignores the pitch (a sequence's drum voice).
enum class SoundWave { Sine, Square, Triangle, Saw, Noise };

// A resonant filter whose cutoff moves exponentially from `freq` to `freqEnd` Hz
// over the sound (a layer's duration, a note's length).
struct SoundFilter {
    enum class Kind { None, LowPass, HighPass, BandPass };
    Kind kind = Kind::None;
    float freq = 1000, freqEnd = 1000;
    float q = 0.707f;
};

// A partial above the fundamental: `ratio` times its frequency at `gain`.
struct SoundOvertone {
    float ratio = 2;
    float gain = 0.5f;
};

struct SoundLayer {
    SoundWave wave = SoundWave::Sine;
    float freq = 440, freqEnd = 440; // Hz, from the start to the end
    bool expGlide = false;           // the glide is even in pitch (exponential) instead of in Hz
    std::vector<float> steps;        // semitone offsets played in equal parts of the duration
    std::vector<SoundOvertone> overtones;
    float vibratoHz = 0, vibratoSemitones = 0;
    float start = 0;         // seconds into the clip
    float duration = 0;      // seconds
    float attack = 0;        // linear rise, seconds
    float decay = 0;         // fall over the last seconds
    bool sharpDecay = false; // the fall is steep first and gentle at the end (cubic) instead of linear
    float noise = 0;         // 0 only the wave, 1 only noise
    SoundFilter noiseFilter; // shapes the noise only
    SoundFilter filter;      // shapes the whole layer
    float gain = 1;
};

struct SoundNote {
    bool rest = false;
    float frequency = 0; // Hz; 0 for a hit of a noise voice
    float beats = 0;
};

struct SoundVoice {
    SoundWave wave = SoundWave::Triangle;
    float gain = 0.5f;
    std::vector<SoundNote> notes;
    std::vector<SoundOvertone> overtones;
    float pluck = 0;    // seconds for a note to fall to a third (0: held to its end)
    SoundFilter filter; // per note
};

struct SoundRecipe {
    bool sequence = false;
    float volume = 1;
    bool loop = false; // repeats when its source loops (scene music)
    std::vector<SoundLayer> layers;
    float tempo = 120;
    std::vector<SoundVoice> voices;

    // Seconds of one play (the longest layer; one pass of a sequence).
    float LengthSeconds() const {
        float length = 0;
        if (!sequence) {
            for (const SoundLayer& layer : layers) {
                length = std::max(length, layer.start + layer.duration);
            }
            return length;
        }
        if (tempo <= 0) {
            return 0;
        }
        for (const SoundVoice& voice : voices) {
            float beats = 0;
            for (const SoundNote& note : voice.notes) {
                beats += note.beats;
            }
            length = std::max(length, beats * 60.0f / tempo);
        }
        return length;
    }

    // The same sound `ratio` times higher (below 1: lower): every pitch and
    // every filter moves, the timing stays.
    SoundRecipe Transposed(float ratio) const {
        SoundRecipe moved = *this;
        const auto move = [ratio](SoundFilter& f) {
            f.freq *= ratio;
            f.freqEnd *= ratio;
        };
        for (SoundLayer& layer : moved.layers) {
            layer.freq *= ratio;
            layer.freqEnd *= ratio;
            move(layer.noiseFilter);
            move(layer.filter);
        }
        for (SoundVoice& voice : moved.voices) {
            for (SoundNote& note : voice.notes) {
                note.frequency *= ratio;
            }
            move(voice.filter);
        }
        return moved;
    }
};

} // namespace engine
