// Measurements of rendered sound for the audio tests and the clip table:
// peak, loudness (K-weighted, the loudest 400 ms), what a small speaker
// keeps (a 500 Hz high-pass), and the largest sample-to-sample step.
//
//   const std::vector<float> clip = ...;                 // mono, -1..1
//   double lufs = audiotest::LoudestMomentary(clip, 44100);
//   double loss = lufs - audiotest::LoudestMomentary(audiotest::HighPass(clip, 44100, 500), 44100);
//
// Loudness follows the usual broadcast measure, for a mono clip heard on both
// speakers alike: the signal through the two-stage K-weighting filter, mean
// square over a 400 ms window (moved in 10 ms steps; a shorter clip is padded
// with silence), as -0.691 + 10 log10(2 x mean square). Silence reads as -200.
// The small-speaker loss is unweighted: the clip's power over the power left
// after a 500 Hz high-pass of two second-order Butterworth sections (24 dB per
// octave, as steep as a phone speaker's roll-off), in dB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

constexpr double kSilence = -200;

double PeakDb(const std::vector<float>& samples);
// The loudest 400 ms window, in LUFS-style units.
double LoudestMomentary(const std::vector<float>& samples, int rate);
// Two second-order Butterworth high-pass sections (24 dB per octave): a small speaker.
std::vector<float> HighPass(const std::vector<float>& samples, int rate, double hz);
// Loudness lost through the 500 Hz high-pass, in dB.
double SmallSpeakerLoss(const std::vector<float>& samples, int rate);
// RMS of the loudest 400 ms window (10 ms steps; padded with silence), in dBFS.
double LoudestRmsDb(const std::vector<float>& samples, int rate);
// What a phone speaker takes away: LoudestRmsDb before minus after the phone
// curve (800 Hz high-pass twice, 10 kHz low-pass: platform/audio/loudness_meter.h), in dB.
double PhoneCurveLoss(const std::vector<float>& samples, int rate);
// Share of the power above `hz` (0..1), from the high-passed signal.
double PowerShareAbove(const std::vector<float>& samples, int rate, double hz);
// Largest |s[i] - s[i-1]| in [from, to) (to clamped to the size).
float LargestStep(const std::vector<float>& samples, size_t from = 0, size_t to = static_cast<size_t>(-1));
// Samples at or above full scale (|s| >= 32767/32768 after 16-bit rounding).
size_t FullScaleCount(const std::vector<float>& samples);

struct ClipFigures {
    std::string name;
    double peakDb = kSilence;
    double loudness = kSilence;
    double speakerLoss = 0;
    double phoneLoss = 0;
};
ClipFigures Measure(const std::string& name, const std::vector<float>& samples, int rate);
// "name  peak  loudness  loss  phone loss" lines with a header, for the clip table.
std::string FormatTable(const std::vector<ClipFigures>& rows);

} // namespace audiotest

namespace audiotest {

struct WavContents {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<float> samples; // interleaved, -1..1
};
// A canonical 16-bit PCM WAV file; false when it is not one.
bool ReadWav(const std::string& path, WavContents& wav);
// The first channel of interleaved samples.
std::vector<float> FirstChannel(const WavContents& wav);

} // namespace audiotest
