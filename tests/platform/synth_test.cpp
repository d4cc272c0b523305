// The sound synthesiser: clip lengths, envelopes, pitches, glides,
// steps, note sequences with rests, noise, and the conversion the mixer plays.
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using platform::SynthNote;
using platform::SynthRecipe;
using platform::SynthWave;

constexpr int kRate = 44100;

SynthRecipe Tone(SynthWave wave, float freq, float freqEnd, float duration) {
    SynthRecipe r;
    r.wave = wave;
    r.freq = freq;
    r.freqEnd = freqEnd;
    r.duration = duration;
    return r;
}

// Rising zero crossings (one per cycle) between two times in seconds.
int Cycles(const std::vector<float>& s, double from, double to) {
    int count = 0;
    const auto first = static_cast<size_t>(from * kRate) + 1;
    const auto last = std::min(s.size(), static_cast<size_t>(to * kRate));
    for (size_t i = first; i < last; ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            ++count;
        }
    }
    return count;
}

float Peak(const std::vector<float>& s, double from, double to) {
    float peak = 0;
    const auto last = std::min(s.size(), static_cast<size_t>(to * kRate));
    for (auto i = static_cast<size_t>(from * kRate); i < last; ++i) {
        peak = std::max(peak, std::fabs(s[i]));
    }
    return peak;
}

TEST(ClipSynth, ToneLastsItsDurationAndFollowsItsEnvelope) {
    SynthRecipe r = Tone(SynthWave::Square, 440, 440, 0.5f);
    r.attack = 0.1f;
    r.decay = 0.2f;
    r.volume = 0.8f;
    const std::vector<float> s = platform::SynthesizeClip(r, kRate);
    ASSERT_EQ(s.size(), static_cast<size_t>(kRate / 2));
    EXPECT_EQ(s.front(), 0.0f) << "the rise starts from silence";
    EXPECT_NEAR(Peak(s, 0.0, 0.05), 0.4f, 0.01f) << "half way up the rise";
    EXPECT_NEAR(Peak(s, 0.1, 0.3), 0.8f, 1e-4f) << "full volume between rise and fall";
    EXPECT_NEAR(Peak(s, 0.4, 0.5), 0.4f, 0.01f) << "half way down the fall";
    EXPECT_LT(std::fabs(s.back()), 0.001f) << "the fall ends in silence";
    EXPECT_LE(Peak(s, 0, 0.5), r.volume);
}

struct PitchCase {
    const char* name;
    SynthWave wave;
    float freq, freqEnd;
    std::vector<float> steps;
    int firstHalf, secondHalf; // cycles in each half of a one-second tone
};

TEST(ClipSynth, PitchGlidesAndSteps) {
    const PitchCase cases[] = {
        {"steady sine", SynthWave::Sine, 440, 440, {}, 220, 220},
        {"square up an octave half way", SynthWave::Square, 200, 200, {0, 12}, 100, 200},
        {"saw gliding 100 to 300 Hz", SynthWave::Saw, 100, 300, {}, 75, 125},
        {"triangle up a fifth", SynthWave::Triangle, 300, 300, {0, 7}, 150, 225},
        {"sine gliding down", SynthWave::Sine, 800, 400, {}, 350, 250},
    };
    for (const PitchCase& c : cases) {
        SynthRecipe r = Tone(c.wave, c.freq, c.freqEnd, 1.0f);
        r.steps = c.steps;
        const std::vector<float> s = platform::SynthesizeClip(r, kRate);
        EXPECT_NEAR(Cycles(s, 0.0, 0.5), c.firstHalf, 2) << c.name;
        EXPECT_NEAR(Cycles(s, 0.5, 1.0), c.secondHalf, 2) << c.name;
    }
}

TEST(ClipSynth, NoiseIsMixedInAndTheSameOnEveryRun) {
    SynthRecipe r = Tone(SynthWave::Sine, 440, 440, 0.2f);
    r.noise = 1;
    r.volume = 0.5f;
    const std::vector<float> noisy = platform::SynthesizeClip(r, kRate);
    EXPECT_EQ(noisy, platform::SynthesizeClip(r, kRate));
    EXPECT_GT(Peak(noisy, 0, 0.2), 0.3f);
    EXPECT_LE(Peak(noisy, 0, 0.2), 0.5f);
    // Only noise: far more sign changes than a 440 Hz tone has.
    EXPECT_GT(Cycles(noisy, 0, 0.2), 1000);
    r.noise = 0;
    EXPECT_NEAR(Cycles(platform::SynthesizeClip(r, kRate), 0, 0.2), 88, 2);
}

TEST(ClipSynth, SequencePlaysNotesAndRestsInTime) {
    SynthRecipe r;
    r.sequence = true;
    r.tempo = 120; // half a second per beat
    r.wave = SynthWave::Sine;
    r.notes = {{false, 440, 1}, {true, 0, 1}, {false, 880, 2}};
    EXPECT_FLOAT_EQ(r.LengthSeconds(), 2.0f);
    const std::vector<float> s = platform::SynthesizeClip(r, kRate);
    ASSERT_EQ(s.size(), static_cast<size_t>(2 * kRate));
    EXPECT_NEAR(Cycles(s, 0.0, 0.5), 220, 2);
    EXPECT_EQ(Peak(s, 0.5, 1.0), 0.0f) << "a rest is silent";
    EXPECT_NEAR(Cycles(s, 1.0, 2.0), 880, 2);
    EXPECT_LT(std::fabs(s[static_cast<size_t>(kRate)]), 0.01f) << "a note rises from silence: no click";

    // A bass line under the melody: heard in the melody's rest too.
    r.bass = {{false, 110, 4}};
    r.bassWave = SynthWave::Triangle;
    const std::vector<float> both = platform::SynthesizeClip(r, kRate);
    ASSERT_EQ(both.size(), s.size());
    EXPECT_NEAR(Cycles(both, 0.55, 0.95), 44, 2);
    EXPECT_GT(Peak(both, 0.55, 0.95), 0.3f);
    EXPECT_LE(Peak(both, 0, 2), 1.0f);
}

TEST(ClipSynth, NothingToPlay) {
    EXPECT_TRUE(platform::SynthesizeClip(Tone(SynthWave::Sine, 440, 440, 0.5f), 0).empty());
    EXPECT_TRUE(platform::SynthesizeClip(Tone(SynthWave::Sine, 440, 440, 0), kRate).empty());
    SynthRecipe silent;
    silent.sequence = true;
    silent.tempo = 0;
    silent.notes = {{false, 440, 1}};
    EXPECT_TRUE(platform::SynthesizeClip(silent, kRate).empty()) << "a tempo of 0 has no length";
}

} // namespace
