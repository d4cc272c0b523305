// Sound synthesis from recipes: tones with glides and steps, note sequences.
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kMelodyGain = 0.6f;
constexpr float kBassGain = 0.45f;
constexpr float kNoteRiseSeconds = 0.005f;
constexpr float kNoteFallSeconds = 0.03f;

// A small fixed-seed generator: the same noise on every run.
class NoiseSource {
public:
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state = 0x9E3779B9u;
};

float TotalBeats(const std::vector<SynthNote>& notes) {
    float beats = 0;
    for (const SynthNote& note : notes) {
        beats += note.beats;
    }
    return beats;
}

// Linear rise over `rise` seconds from the start, linear fall over the last `fall` seconds.
float Envelope(float t, float length, float rise, float fall) {
    float gain = 1;
    if (rise > 0 && t < rise) {
        gain = std::min(gain, t / rise);
    }
    if (fall > 0 && t > length - fall) {
        gain = std::min(gain, std::max(0.0f, (length - t) / fall));
    }
    return gain;
}

void SynthesizeTone(const SynthRecipe& recipe, int sampleRate, std::vector<float>& out) {
    NoiseSource noise;
    const float rate = static_cast<float>(sampleRate);
    const float length = recipe.duration;
    const size_t stepCount = recipe.steps.size();
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float share = length > 0 ? std::min(t / length, 1.0f) : 0.0f;
        float frequency = recipe.freq + (recipe.freqEnd - recipe.freq) * share;
        if (stepCount > 0) {
            const size_t step =
                std::min(static_cast<size_t>(share * static_cast<float>(stepCount)), stepCount - 1);
            frequency *= std::pow(2.0f, recipe.steps[step] / 12.0f);
        }
        const float voice = WaveSample(recipe.wave, phase);
        const float mixed = voice * (1 - recipe.noise) + noise.Next() * recipe.noise;
        out[i] = mixed * Envelope(t, length, recipe.attack, recipe.decay) * recipe.volume;
        phase += frequency / rate;
        phase -= std::floor(phase);
    }
}

// Adds one line of notes into `out`, starting at sample 0.
void AddLine(const std::vector<SynthNote>& notes, SynthWave wave, float gain, float secondsPerBeat,
             int sampleRate, std::vector<float>& out) {
    const double rate = sampleRate;
    double start = 0; // seconds
    for (const SynthNote& note : notes) {
        const double length = note.beats * secondsPerBeat;
        const auto first = static_cast<size_t>(std::llround(start * rate));
        const auto last = std::min(out.size(), static_cast<size_t>(std::llround((start + length) * rate)));
        start += length;
        if (note.rest) {
            continue;
        }
        const float fall = std::min(kNoteFallSeconds, static_cast<float>(length) * 0.3f);
        float phase = 0;
        for (size_t i = first; i < last; ++i) {
            const auto t = static_cast<float>(static_cast<double>(i - first) / rate);
            out[i] += WaveSample(wave, phase) * gain *
                      Envelope(t, static_cast<float>(length), kNoteRiseSeconds, fall);
            phase += note.frequency / static_cast<float>(rate);
            phase -= std::floor(phase);
        }
    }
}

void SynthesizeSequence(const SynthRecipe& recipe, int sampleRate, std::vector<float>& out) {
    const float secondsPerBeat = 60.0f / recipe.tempo;
    AddLine(recipe.notes, recipe.wave, kMelodyGain, secondsPerBeat, sampleRate, out);
    AddLine(recipe.bass, recipe.bassWave, kBassGain, secondsPerBeat, sampleRate, out);
    for (float& sample : out) {
        sample *= recipe.volume;
    }
}

} // namespace

float SynthRecipe::LengthSeconds() const {
    if (!sequence) {
        return duration;
    }
    if (tempo <= 0) {
        return 0;
    }
    return std::max(TotalBeats(notes), TotalBeats(bass)) * 60.0f / tempo;
}

float WaveSample(SynthWave wave, float phase) {
    switch (wave) {
    case SynthWave::Sine:
        return std::sin(kTwoPi * phase);
    case SynthWave::Square:
        return phase < 0.5f ? 1.0f : -1.0f;
    case SynthWave::Triangle:
        return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
    case SynthWave::Saw:
        return 2 * phase - 1;
    }
    return 0;
}

std::vector<float> SynthesizeClip(const SynthRecipe& recipe, int sampleRate) {
    const float length = recipe.LengthSeconds();
    if (sampleRate <= 0 || !(length > 0)) {
        return {};
    }
    std::vector<float> out(static_cast<size_t>(std::llround(static_cast<double>(length) * sampleRate)), 0.0f);
    if (recipe.sequence) {
        SynthesizeSequence(recipe, sampleRate, out);
    } else {
        SynthesizeTone(recipe, sampleRate, out);
    }
    return out;
}

} // namespace platform
