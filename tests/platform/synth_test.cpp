// The sound synthesiser: clip lengths, envelopes, layers, pitches, glides,
// steps, band-limited waves, overtones, filters, note sequences, drums and noise.
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using engine::SoundLayer;
using engine::SoundNote;
using engine::SoundRecipe;
using engine::SoundVoice;
using engine::SoundWave;

// Builds small sound recipes, renders them with SynthesizeClip and measures the samples instead of
// comparing them with stored audio. Tone makes the one-layer recipe that the layer tests start
// from and then alter; the sequence tests fill in voices and notes themselves. Three probes read
// the result: Peak for loudness in a stretch of time, Cycles for pitch, and PowerAt for the
// strength of one frequency. Times are in seconds and turn into sample indices through this rate,
// so a clip has to be rendered at the same rate to be measured correctly.
constexpr int kRate = 44100;

// Leaves the other layer fields and the recipe's volume at their defaults, so a test changes just
// the field it measures, through layers[0].
SoundRecipe Tone(SoundWave wave, float freq, float freqEnd, float duration) {
    SoundLayer layer;
    layer.wave = wave;
    layer.freq = freq;
    layer.freqEnd = freqEnd;
    layer.duration = duration;
    SoundRecipe r;
    r.layers = {layer};
    return r;
}

// The power of the samples at one frequency (a single DFT bin, Hann window), in dB.
double PowerAt(const std::vector<float>& s, double hz) {
    double re = 0, im = 0;
    const double n = static_cast<double>(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // The window fades both ends of the clip to zero; without it a strong tone would leak into
        // distant bins and hide the weak partials the tests look for.
        const double window = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / n);
        const double angle = 2 * M_PI * hz * static_cast<double>(i) / kRate;
        re += s[i] * window * std::cos(angle);
        im += s[i] * window * std::sin(angle);
    }
    // Dividing by n squared makes the level independent of the clip's length. The tiny addend
    // keeps the logarithm finite: pure silence gives -300 dB.
    return 10 * std::log10((re * re + im * im) / (n * n) + 1e-30);
}

// Rising zero crossings (one per cycle) between two times in seconds.
int Cycles(const std::vector<float>& s, double from, double to) {
    int count = 0;
    // One sample later than the start, because the loop looks back at s[i - 1]; with from = 0 the
    // index would otherwise wrap below zero.
    const auto first = static_cast<size_t>(from * kRate) + 1;
    const auto last = std::min(s.size(), static_cast<size_t>(to * kRate));
    for (size_t i = first; i < last; ++i) {
        // A clip that starts at exactly 0 has no negative sample before it, so its first cycle is
        // not counted. The callers allow a difference of 2 for such edges.
        if (s[i - 1] < 0 && s[i] >= 0) {
            ++count;
        }
    }
    return count;
}

float Peak(const std::vector<float>& s, double from, double to) {
    float peak = 0;
    // Clamped to the clip, so a stretch that reaches past the end is cut short, and one wholly
    // past it gives 0.
    const auto last = std::min(s.size(), static_cast<size_t>(to * kRate));
    for (auto i = static_cast<size_t>(from * kRate); i < last; ++i) {
        peak = std::max(peak, std::fabs(s[i]));
    }
    return peak;
}

TEST(ClipSynth, ToneLastsItsDurationAndFollowsItsEnvelope) {
    SoundRecipe r = Tone(SoundWave::Sine, 440, 440, 0.5f);
    r.layers[0].attack = 0.1f;
    // In a tone of 0.5 s the rise ends at 0.1 s and the fall begins at 0.5 - 0.2 = 0.3 s. At 0.05
    // s and at 0.4 s the envelope is at one half, so the peak is 0.8 x 0.5 = 0.4.
    r.layers[0].decay = 0.2f;
    r.volume = 0.8f;
    const std::vector<float> s = platform::SynthesizeClip(r, kRate);
    ASSERT_EQ(s.size(), static_cast<size_t>(kRate / 2));
    EXPECT_EQ(s.front(), 0.0f) << "the rise starts from silence";
    EXPECT_NEAR(Peak(s, 0.0, 0.05), 0.4f, 0.01f) << "half way up the rise";
    EXPECT_NEAR(Peak(s, 0.1, 0.3), 0.8f, 1e-3f) << "full volume between rise and fall";
    EXPECT_NEAR(Peak(s, 0.4, 0.5), 0.4f, 0.01f) << "half way down the fall";
    EXPECT_LT(std::fabs(s.back()), 0.001f) << "the fall ends in silence";
    EXPECT_LE(Peak(s, 0, 0.5), r.volume);

    r.layers[0].sharpDecay = true;
    const std::vector<float> sharp = platform::SynthesizeClip(r, kRate);
    // An eighth of 0.8 is 0.1. At 0.4 s the tone has done 440 x 0.4 = 176 whole cycles, so the 44
    // samples measured begin at a zero crossing and take in the crest 25 samples later.
    EXPECT_NEAR(Peak(sharp, 0.4, 0.401), 0.1f, 0.01f) << "a sharp fall is at an eighth half way down";
}

TEST(ClipSynth, LayersStartWhereTheySayAndAddUp) {
    SoundRecipe r = Tone(SoundWave::Sine, 440, 440, 0.2f);
    SoundLayer late = r.layers[0];
    // The first layer ends at 0.2 s and this one runs from 0.3 to 0.5 s, which leaves a gap that
    // must be silent and sets the length of the clip.
    late.start = 0.3f;
    late.gain = 0.5f;
    r.layers.push_back(late);
    EXPECT_FLOAT_EQ(r.LengthSeconds(), 0.5f);
    const std::vector<float> s = platform::SynthesizeClip(r, kRate);
    ASSERT_EQ(s.size(), static_cast<size_t>(kRate / 2));
    EXPECT_NEAR(Peak(s, 0, 0.2), 1.0f, 1e-3f);
    EXPECT_EQ(Peak(s, 0.21, 0.29), 0.0f);
    EXPECT_NEAR(Peak(s, 0.3, 0.5), 0.5f, 1e-3f);
}

struct PitchCase {
    const char* name;
    SoundWave wave;
    float freq, freqEnd;
    // Semitones above the base pitch, sharing the tone's time equally: {0, 12} plays 200 Hz for
    // half a second and then 400 Hz, which gives 100 and 200 cycles.
    std::vector<float> steps;
    int firstHalf, secondHalf; // cycles in each half of a one-second tone
};

TEST(ClipSynth, PitchGlidesAndSteps) {
    // The expected cycles are the mean frequency of each half times 0.5 s. The saw averages 150 Hz
    // and then 250 Hz, so 75 and 125; a fifth above 300 Hz is about 449.5 Hz, so about 225.
    const PitchCase cases[] = {
        {"steady sine", SoundWave::Sine, 440, 440, {}, 220, 220},
        {"square up an octave half way", SoundWave::Square, 200, 200, {0, 12}, 100, 200},
        {"saw gliding 100 to 300 Hz", SoundWave::Saw, 100, 300, {}, 75, 125},
        {"triangle up a fifth", SoundWave::Triangle, 300, 300, {0, 7}, 150, 225},
        {"sine gliding down", SoundWave::Sine, 800, 400, {}, 350, 250},
    };
    for (const PitchCase& c : cases) {
        SoundRecipe r = Tone(c.wave, c.freq, c.freqEnd, 1.0f);
        r.layers[0].steps = c.steps;
        const std::vector<float> s = platform::SynthesizeClip(r, kRate);
        EXPECT_NEAR(Cycles(s, 0.0, 0.5), c.firstHalf, 2) << c.name;
        EXPECT_NEAR(Cycles(s, 0.5, 1.0), c.secondHalf, 2) << c.name;
    }
    // An even glide in pitch: 100 to 400 Hz passes 200 Hz half way (cycles 100..200 then 200..400).
    SoundRecipe r = Tone(SoundWave::Sine, 100, 400, 1.0f);
    // The frequency is now 100 x 4^t, and its sum over the first half is 100 / ln 4 = 72 cycles,
    // over the second 200 / ln 4 = 144. A straight glide would give 87.5 and 162.5.
    r.layers[0].expGlide = true;
    const std::vector<float> s = platform::SynthesizeClip(r, kRate);
    EXPECT_NEAR(Cycles(s, 0.0, 0.5), 72, 2);
    EXPECT_NEAR(Cycles(s, 0.5, 1.0), 144, 2);
}

TEST(ClipSynth, SquareAndSawAreBandLimited) {
    // A 3 kHz tone: its 11th partial (33 kHz) would fold back to 11.1 kHz, between real ones.
    for (SoundWave wave : {SoundWave::Saw, SoundWave::Square}) {
        // The 11th partial is odd, so a square has it as well as a saw, and one frequency serves
        // to test both.
        const std::vector<float> s = platform::SynthesizeClip(Tone(wave, 3000, 3000, 0.5f), kRate);
        const double fundamental = PowerAt(s, 3000);
        EXPECT_LT(PowerAt(s, 11100), fundamental - 30) << "folded partial of wave " << static_cast<int>(wave);
        // The 3rd partial of either wave has a third of the fundamental's amplitude, about 9.5 dB
        // less, so a limit of 12 dB leaves some room.
        EXPECT_GT(PowerAt(s, 9000), fundamental - 12) << "the real 3rd partial is there";
    }
}

TEST(ClipSynth, OvertonesAndFiltersShapeTheSpectrum) {
    SoundRecipe low = Tone(SoundWave::Sine, 150, 150, 0.5f);
    // Measured before the overtone is added: this is what a bare 150 Hz sine leaves in the 300 Hz
    // bin.
    const double plain = PowerAt(platform::SynthesizeClip(low, kRate), 300);
    // Twice the frequency at half the amplitude; 20 x log10(0.5) is the -6 dB expected below.
    low.layers[0].overtones = {{2, 0.5f}};
    const std::vector<float> octave = platform::SynthesizeClip(low, kRate);
    EXPECT_GT(PowerAt(octave, 300), plain + 40) << "an octave up";
    EXPECT_NEAR(PowerAt(octave, 300), PowerAt(octave, 150) - 6, 0.5) << "at half strength";

    SoundRecipe noise = Tone(SoundWave::Noise, 100, 100, 0.5f);
    const std::vector<float> white = platform::SynthesizeClip(noise, kRate);
    noise.layers[0].noiseFilter = {engine::SoundFilter::Kind::LowPass, 400, 400, 0.707f};
    const std::vector<float> dark = platform::SynthesizeClip(noise, kRate);
    EXPECT_LT(PowerAt(dark, 8000), PowerAt(white, 8000) - 40) << "a low-passed rumble has no hiss";
    // A single bin of noise varies widely from one noise sequence to another, so this close match
    // relies on both clips being made from the same sequence.
    EXPECT_NEAR(PowerAt(dark, 100), PowerAt(white, 100), 3) << "and keeps its low end";
    noise.layers[0].noiseFilter = {engine::SoundFilter::Kind::BandPass, 3000, 3000, 4};
    const std::vector<float> band = platform::SynthesizeClip(noise, kRate);
    EXPECT_GT(PowerAt(band, 3000), PowerAt(band, 600) + 15);
    EXPECT_GT(PowerAt(band, 3000), PowerAt(band, 12000) + 15);
}

TEST(ClipSynth, NoiseIsMixedInAndTheSameOnEveryRun) {
    SoundRecipe r = Tone(SoundWave::Sine, 440, 440, 0.2f);
    r.layers[0].noise = 1;
    r.volume = 0.5f;
    const std::vector<float> noisy = platform::SynthesizeClip(r, kRate);
    EXPECT_EQ(noisy, platform::SynthesizeClip(r, kRate));
    EXPECT_GT(Peak(noisy, 0, 0.2), 0.3f);
    EXPECT_LE(Peak(noisy, 0, 0.2), 0.5f);
    // Only noise: far more sign changes than a 440 Hz tone has.
    EXPECT_GT(Cycles(noisy, 0, 0.2), 1000);
    r.layers[0].noise = 0;
    EXPECT_NEAR(Cycles(platform::SynthesizeClip(r, kRate), 0, 0.2), 88, 2);
}

TEST(ClipSynth, SequencePlaysNotesAndRestsInTime) {
    SoundRecipe r;
    r.sequence = true;
    // The notes last 1 + 1 + 2 = 4 beats, so the clip is 2 s long and the 880 Hz note fills its
    // second half.
    r.tempo = 120; // half a second per beat
    SoundVoice melody;
    melody.wave = SoundWave::Sine;
    melody.gain = 0.6f;
    melody.notes = {{false, 440, 1}, {true, 0, 1}, {false, 880, 2}};
    r.voices = {melody};
    EXPECT_FLOAT_EQ(r.LengthSeconds(), 2.0f);
    const std::vector<float> s = platform::SynthesizeClip(r, kRate);
    ASSERT_EQ(s.size(), static_cast<size_t>(2 * kRate));
    EXPECT_NEAR(Cycles(s, 0.0, 0.5), 220, 2);
    EXPECT_EQ(Peak(s, 0.5, 1.0), 0.0f) << "a rest is silent";
    EXPECT_NEAR(Cycles(s, 1.0, 2.0), 880, 2);
    EXPECT_LT(std::fabs(s[static_cast<size_t>(kRate)]), 0.01f) << "a note rises from silence: no click";

    // A bass line under the melody: heard in the melody's rest too.
    SoundVoice bass;
    // Four beats make this voice as long as the melody, so the clip does not grow; voices start
    // together and sound at the same time.
    bass.notes = {{false, 110, 4}};
    bass.wave = SoundWave::Triangle;
    bass.gain = 0.45f;
    r.voices.push_back(bass);
    const std::vector<float> both = platform::SynthesizeClip(r, kRate);
    ASSERT_EQ(both.size(), s.size());
    // The stretch lies inside the melody's rest, so the bass is heard alone: 110 Hz x 0.4 s = 44
    // cycles.
    EXPECT_NEAR(Cycles(both, 0.55, 0.95), 44, 2);
    EXPECT_GT(Peak(both, 0.55, 0.95), 0.3f);
    // The two gains add up to 1.05, so this would catch peaks that meet and pass full scale.
    EXPECT_LE(Peak(both, 0, 2), 1.0f);
}

TEST(ClipSynth, PluckedNotesAndDrumHitsDieAway) {
    SoundRecipe r;
    r.sequence = true;
    // One beat per second, so the second hit starts at sample kRate.
    r.tempo = 60;
    SoundVoice drum;
    drum.wave = SoundWave::Noise;
    drum.gain = 1;
    // A time constant in seconds: after 0.5 s the level is e^-10, about 0.00005, well under the
    // limit of 0.001.
    drum.pluck = 0.05f;
    drum.notes = {{false, 0, 1}, {false, 0, 1}};
    r.voices = {drum};
    const std::vector<float> s = platform::SynthesizeClip(r, kRate);
    EXPECT_GT(Peak(s, 0.005, 0.02), 0.5f);
    EXPECT_LT(Peak(s, 0.5, 0.9), 0.001f) << "ten time constants later";
    EXPECT_GT(Peak(s, 1.005, 1.02), 0.5f) << "the second hit";
    EXPECT_NE(std::vector<float>(s.begin(), s.begin() + 400),
              std::vector<float>(s.begin() + kRate, s.begin() + kRate + 400))
        << "noise goes on, it does not repeat per hit";
}

TEST(ClipSynth, NothingToPlay) {
    EXPECT_TRUE(platform::SynthesizeClip(Tone(SoundWave::Sine, 440, 440, 0.5f), 0).empty());
    EXPECT_TRUE(platform::SynthesizeClip(Tone(SoundWave::Sine, 440, 440, 0), kRate).empty());
    EXPECT_TRUE(platform::SynthesizeClip(SoundRecipe{}, kRate).empty());
    SoundRecipe silent;
    silent.sequence = true;
    // A beat lasts 60 / tempo seconds, which has no value here; the answer has to be an empty
    // clip, not a huge or endless one.
    silent.tempo = 0;
    silent.voices = {SoundVoice{}};
    silent.voices[0].notes = {{false, 440, 1}};
    EXPECT_TRUE(platform::SynthesizeClip(silent, kRate).empty()) << "a tempo of 0 has no length";
}

} // namespace
