// The triangle folds almost nothing back into the audible band: the harmonics
// above half the rate, which a naive wave mirrors into the audible band as
// tones that glide the wrong way, stay far under the fundamental.
#include "platform/audio/synth.h"
#include "tests/audio/shipped_clips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using audiotest::kGameRate;

// Power at `hz` under a Hann window (one bin of a Fourier transform).
double PowerAt(const std::vector<float>& x, double hz) {
    const double pi = 3.14159265358979323846;
    double re = 0, im = 0;
    const auto n = static_cast<double>(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * pi * static_cast<double>(i) / n);
        const double angle = 2 * pi * hz * static_cast<double>(i) / kGameRate;
        re += w * x[i] * std::cos(angle);
        im -= w * x[i] * std::sin(angle);
    }
    return re * re + im * im;
}

TEST(Oscillator, HighTonesFoldNoAliasesBackBelowThePitch) {
    const double pitch = 2345.6; // the top of a glide; harmonics 11 to 15 lie above half the rate
    for (engine::SoundWave wave : {engine::SoundWave::Triangle}) {
        engine::SoundRecipe recipe;
        engine::SoundLayer tone;
        tone.wave = wave;
        tone.freq = tone.freqEnd = static_cast<float>(pitch);
        tone.duration = 0.2f;
        recipe.layers = {tone};
        const std::vector<float> samples = platform::SynthesizeClip(recipe, kGameRate);
        const double fundamental = PowerAt(samples, pitch);
        for (int harmonic : {11, 13, 15}) {
            const double alias = std::fabs(kGameRate - harmonic * pitch);
            EXPECT_LT(10 * std::log10(PowerAt(samples, alias) / fundamental), -50)
                << "wave " << static_cast<int>(wave) << ": harmonic " << harmonic << " folded to " << alias << " Hz";
        }
    }
}

} // namespace
