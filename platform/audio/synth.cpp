// Sound synthesis from recipes: layered tones, note sequences, shaped noise.
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

using engine::SoundFilter;
using engine::SoundLayer;
using engine::SoundNote;
using engine::SoundOvertone;
using engine::SoundRecipe;
using engine::SoundVoice;
using engine::SoundWave;

// Builds a clip by adding sounds into one zeroed mono buffer and scaling the sum by the recipe's
// volume. A sequence recipe plays its voices as notes laid end to end, while any other recipe adds
// layers, each with its own start and duration. Both paths make a sample in the same order:
// oscillator partials or noise, then the filter, then the envelope and gain. Oscillator phases and
// filter states carry over from sample to sample, so samples must be made in order. Noise seeds
// are fixed, which makes the result repeatable.
constexpr double kPi = 3.14159265358979323846;
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kNoteRiseSeconds = 0.005f;
constexpr float kNoteFallSeconds = 0.03f;
constexpr float kHighestShare = 0.45f;     // partials and cutoffs stay below this share of the rate
constexpr int kFilterUpdateSamples = 16;   // a moving cutoff is recomputed this often
constexpr float kLongestClipSeconds = 300; // a guard against a recipe that would fill the memory

// A small fixed-seed generator: the same noise on every run.
class NoiseSource {
public:
    // A zero state would stay zero through the shifts and give a constant, so it is replaced.
    explicit NoiseSource(uint32_t seed) : state(seed == 0 ? 0x9E3779B9u : seed) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The state runs from 1 to 2^32 - 1, so dividing by 2^31 and subtracting 1 gives about -1
        // to 1.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state;
};

// The correction of a band-limited step at phase `t` for a phase increment `dt`.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// The correction of a band-limited corner (a jump in slope) at phase `t`: the
// polyBLEP above integrated once, for a slope change of 2 per sample.
float PolyBlamp(float t, float dt) {
    if (t < dt) {
        const float x = 1 - t / dt;
        return x * x * x / 3;
    }
    if (t > 1 - dt) {
        const float x = 1 + (t - 1) / dt;
        return x * x * x / 3;
    }
    return 0;
}

// One sample of the wave at `phase` (0..1) advancing `dt` per sample.
float Oscillator(SoundWave wave, float phase, float dt) {
    switch (wave) {
    case SoundWave::Saw:
        // The saw drops from 1 to -1 at the wrap; taking the correction away brings both sides to
        // 0 there, so the jump is spread over two samples.
        return 2 * phase - 1 - PolyBlep(phase, dt);
    case SoundWave::Square: {
        // The phase moved by half a cycle, which wraps where the square falls, so the same
        // correction serves that edge with the opposite sign.
        float second = phase + 0.5f;
        second -= std::floor(second);
        return (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, dt) - PolyBlep(second, dt);
    }
    case SoundWave::Triangle: {
        // Corners at 0 (slope -4 to +4 per cycle) and at 0.5 (back).
        float second = phase + 0.5f;
        second -= std::floor(second);
        // The slope changes by 8 per cycle, or 8 dt per sample. PolyBlamp is made for a change of
        // 2, hence the factor 4 dt.
        return WaveSample(wave, phase) + 4 * dt * (PolyBlamp(phase, dt) - PolyBlamp(second, dt));
    }
    default:
        return WaveSample(wave, phase);
    }
}

// A state-variable filter in the trapezoidal form: stays stable while its cutoff moves.
class Filter {
public:
    Filter(const SoundFilter& form, int sampleRate) : shape(form), rate(static_cast<float>(sampleRate)) {}

    bool Active() const { return shape.kind != SoundFilter::Kind::None; }

    // The cutoff for `share` (0..1) of the way from freq to freqEnd.
    void Follow(float share) {
        const float from = std::max(shape.freq, 1.0f);
        const float to = std::max(shape.freqEnd, 1.0f);
        // Moves by equal ratios: from 200 to 800 Hz, the halfway point is 400. The limits of 1 Hz
        // above keep the division and the power defined, and the upper limit keeps the tangent
        // below away from its pole at half the rate.
        const float cutoff = std::min(from * std::pow(to / from, share), kHighestShare * rate);
        const double g = std::tan(kPi * cutoff / rate);
        k = 1.0 / std::max(shape.q, 0.05f);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }

    float Run(float x) {
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        // The two integrator states advance whichever output is chosen below.
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (shape.kind) {
        case SoundFilter::Kind::LowPass:
            return static_cast<float>(v2);
        case SoundFilter::Kind::HighPass:
            return static_cast<float>(x - k * v1 - v2);
        case SoundFilter::Kind::BandPass:
            return static_cast<float>(k * v1); // unity at the centre
        case SoundFilter::Kind::None:
            break;
        }
        return x;
    }

private:
    SoundFilter shape;
    float rate;
    double k = 1, a1 = 0, a2 = 0, a3 = 0;
    double ic1 = 0, ic2 = 0;
};

// The wave and its overtones at `frequency`; `phases` holds one phase per partial.
float Partials(SoundWave wave, const std::vector<SoundOvertone>& overtones, float frequency, float rate,
               std::vector<float>& phases) {
    float sum = 0;
    for (size_t p = 0; p < phases.size(); ++p) {
        const float ratio = p == 0 ? 1.0f : overtones[p - 1].ratio;
        const float gain = p == 0 ? 1.0f : overtones[p - 1].gain;
        const float dt = frequency * ratio / rate;
        // A partial too close to half the rate is left out because it would alias. At 44100 the
        // limit is 19845 Hz, so a ratio of 4 over 5000 Hz is silent. Its phase still advances, so
        // it comes back in step when a glide brings it down.
        if (dt < kHighestShare) {
            sum += gain * Oscillator(wave, phases[p], dt);
        }
        phases[p] += dt;
        phases[p] -= std::floor(phases[p]);
    }
    return sum;
}

// Linear rise over `rise` seconds from the start, fall over the last `fall` seconds.
float Envelope(float t, float length, float rise, float fall, bool sharp) {
    float gain = 1;
    if (rise > 0 && t < rise) {
        gain = std::min(gain, t / rise);
    }
    if (fall > 0 && t > length - fall) {
        const float left = std::max(0.0f, (length - t) / fall);
        gain = std::min(gain, sharp ? left * left * left : left);
    }
    return gain;
}

// Samples past the end of the buffer are cut off.
void AddLayer(const SoundLayer& layer, uint32_t seed, int sampleRate, std::vector<float>& out) {
    NoiseSource noise(seed);
    Filter noiseFilter(layer.noiseFilter, sampleRate);
    Filter filter(layer.filter, sampleRate);
    const auto rate = static_cast<float>(sampleRate);
    const float length = layer.duration;
    const auto first = static_cast<size_t>(std::llround(static_cast<double>(layer.start) * sampleRate));
    const auto count = static_cast<size_t>(std::llround(static_cast<double>(length) * sampleRate));
    const size_t stepCount = layer.steps.size();
    std::vector<float> phases(layer.overtones.size() + 1, 0.0f);
    const float from = std::max(layer.freq, 1.0f);
    const float to = std::max(layer.freqEnd, 1.0f);
    // The share of noise in the mix: 0.25 gives three quarters tone and one quarter noise. A Noise
    // wave has no tone, so it takes the whole share and the partials are skipped.
    const float noiseShare = layer.wave == SoundWave::Noise ? 1.0f : layer.noise;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float share = length > 0 ? std::min(t / length, 1.0f) : 0.0f;
        float frequency = layer.expGlide ? from * std::pow(to / from, share) : from + (to - from) * share;
        if (stepCount > 0) {
            // Splits the duration into equal parts: with 4 steps a share of 0.5 picks index 2. A
            // share of 1 would give index 4, hence the limit. The step is in semitones on top of
            // the glide, so 12 doubles the frequency.
            const size_t step =
                std::min(static_cast<size_t>(share * static_cast<float>(stepCount)), stepCount - 1);
            frequency *= std::pow(2.0f, layer.steps[step] / 12.0f);
        }
        if (layer.vibratoSemitones != 0) {
            frequency *=
                std::pow(2.0f, layer.vibratoSemitones * std::sin(kTwoPi * layer.vibratoHz * t) / 12.0f);
        }
        if (i % kFilterUpdateSamples == 0) {
            if (noiseFilter.Active()) {
                noiseFilter.Follow(share);
            }
            if (filter.Active()) {
                filter.Follow(share);
            }
        }
        const float voice =
            noiseShare < 1 ? Partials(layer.wave, layer.overtones, frequency, rate, phases) : 0.0f;
        float grain = noiseShare > 0 ? noise.Next() : 0.0f;
        if (noiseFilter.Active()) {
            grain = noiseFilter.Run(grain);
        }
        float mixed = voice * (1 - noiseShare) + grain * noiseShare;
        if (filter.Active()) {
            mixed = filter.Run(mixed);
        }
        out[first + i] +=
            mixed * Envelope(t, length, layer.attack, layer.decay, layer.sharpDecay) * layer.gain;
    }
}

void AddVoice(const SoundVoice& voice, float secondsPerBeat, uint32_t seed, int sampleRate,
              std::vector<float>& out) {
    NoiseSource noise(seed);
    const double rate = sampleRate;
    // Multiplied in once per sample, this brings the gain to 1/e (about 0.37) after `pluck`
    // seconds. Zero or less means no decay.
    const float pluckFactor =
        voice.pluck > 0 ? std::exp(-1.0f / (voice.pluck * static_cast<float>(sampleRate))) : 1.0f;
    double start = 0; // seconds
    for (const SoundNote& note : voice.notes) {
        const double length = note.beats * secondsPerBeat;
        const auto first = static_cast<size_t>(std::llround(start * rate));
        // The end is rounded from the same running time as the next note's start, so notes meet
        // without gap or overlap and rounding does not add up over the sequence.
        const auto last = std::min(out.size(), static_cast<size_t>(std::llround((start + length) * rate)));
        // Advanced before the rest is skipped, so that a rest still takes its time.
        start += length;
        if (note.rest) {
            continue;
        }
        // Filter and phases start afresh for each note, while the noise generator runs on through
        // the voice.
        Filter filter(voice.filter, sampleRate);
        // Notes shorter than 0.1 s fall over 30% of their length instead: a 0.05 s note falls over
        // 0.015 s.
        const float fall = std::min(kNoteFallSeconds, static_cast<float>(length) * 0.3f);
        std::vector<float> phases(voice.overtones.size() + 1, 0.0f);
        float pluck = 1;
        for (size_t i = first; i < last; ++i) {
            const auto t = static_cast<float>(static_cast<double>(i - first) / rate);
            if (filter.Active() && (i - first) % kFilterUpdateSamples == 0) {
                filter.Follow(std::min(1.0f, t / static_cast<float>(length)));
            }
            float sample =
                voice.wave == SoundWave::Noise
                    ? noise.Next()
                    : Partials(voice.wave, voice.overtones, note.frequency, static_cast<float>(rate), phases);
            if (filter.Active()) {
                sample = filter.Run(sample);
            }
            out[i] += sample * voice.gain * pluck *
                      Envelope(t, static_cast<float>(length), kNoteRiseSeconds, fall, false);
            pluck *= pluckFactor;
        }
    }
}

} // namespace

float WaveSample(SoundWave wave, float phase) {
    switch (wave) {
    case SoundWave::Sine:
        return std::sin(kTwoPi * phase);
    case SoundWave::Square:
        return phase < 0.5f ? 1.0f : -1.0f;
    case SoundWave::Triangle:
        return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
    case SoundWave::Saw:
        return 2 * phase - 1;
    case SoundWave::Noise:
        break;
    }
    return 0;
}

std::vector<float> SynthesizeClip(const SoundRecipe& recipe, int sampleRate) {
    const float length = std::min(recipe.LengthSeconds(), kLongestClipSeconds);
    // The negated test also turns away a NaN length, which passes through the min above.
    if (sampleRate <= 0 || !(length > 0)) {
        return {};
    }
    std::vector<float> out(static_cast<size_t>(std::llround(static_cast<double>(length) * sampleRate)), 0.0f);
    uint32_t seed = 0x9E3779B9u;
    if (recipe.sequence) {
        const float secondsPerBeat = 60.0f / recipe.tempo;
        for (const SoundVoice& voice : recipe.voices) {
            AddVoice(voice, secondsPerBeat, seed, sampleRate, out);
            // A different seed for each voice or layer keeps their noise from being identical and
            // simply adding up; the unsigned sum may wrap.
            seed += 0x6D2B79F5u;
        }
    } else {
        for (const SoundLayer& layer : recipe.layers) {
            AddLayer(layer, seed, sampleRate, out);
            seed += 0x6D2B79F5u;
        }
    }
    for (float& sample : out) {
        sample *= recipe.volume;
    }
    return out;
}

} // namespace platform
