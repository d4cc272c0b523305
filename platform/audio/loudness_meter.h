// Loudness measurement of the game's sound, for the designer's tools and the
// audio tests: the usual broadcast measure (K-weighting, 400 ms windows in
// 100 ms steps, the gated integrated loudness), peaks, and the phone-speaker
// curve the mix is designed for.
//
//   platform::LoudnessMeter meter(44100, /*phoneCurve=*/false);
//   meter.Feed(stereo, frames);                  // interleaved left, right
//   double lufs = meter.Integrated();            // gated, as LUFS
//   double loudest = meter.LoudestMomentary();   // the loudest 400 ms
//
//   std::vector<float> heard = platform::PhoneCurve(mono, 44100);
//
// The phone curve is what a small speaker lets through: two second-order
// Butterworth high-pass sections at 800 Hz (24 dB per octave) and a
// second-order low-pass at 10 kHz, the same chain as
// `sox in.wav out.wav highpass 800 highpass 800 lowpass 10000`.
//
// Loudness of stereo counts both channels (mean squares added); a mono clip
// is measured as heard on both speakers alike (its mean square twice), so a
// centred clip reads the same either way. Silence reads as kSilence.
//
// Lifetime: plain object and functions.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

constexpr double kSilence = -200;

// One second-order section (direct form II transposed).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double Run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
    static Biquad ButterworthHighPass(int rate, double hz);
    static Biquad ButterworthLowPass(int rate, double hz);
    // The two stages of the K-weighting: a high shelf (+4 dB above about
    // 1.7 kHz), then a low cut (about 38 Hz).
    static Biquad KWeightingShelf(int rate);
    static Biquad KWeightingLowCut(int rate);
};

// The small speaker's filter chain, one channel.
class PhoneFilter {
public:
    explicit PhoneFilter(int rate);
    double Run(double x) { return low.Run(second.Run(first.Run(x))); }

private:
    Biquad first, second, low;
};

// A mono signal through the phone curve.
std::vector<float> PhoneCurve(const std::vector<float>& samples, int rate);

class LoudnessMeter {
public:
    LoudnessMeter(int rate, bool phoneCurve);

    // `frames` frames of interleaved stereo.
    void Feed(const float* stereo, size_t frames);
    // A mono signal, heard on both speakers alike.
    void FeedMono(const float* mono, size_t frames);

    // Gated integrated loudness (absolute gate -70 LUFS, relative -10 LU).
    double Integrated() const;
    // The loudest 400 ms window (moved in 100 ms steps; a signal shorter than a
    // window is measured as one window padded with silence).
    double LoudestMomentary() const;
    // The largest sample magnitude, in dBFS.
    double PeakDb() const;
    double Seconds() const { return static_cast<double>(frames) / rate; }

private:
    struct Channel {
        Biquad shelf, lowCut;
        PhoneFilter phone;
        explicit Channel(int rate);
    };
    void Add(double left, double right);
    std::vector<double> Windows() const; // mean square of every 400 ms window

    int rate;
    bool phone;
    Channel left, right;
    size_t blockLength;
    size_t blockAt = 0;
    double blockSum = 0;
    std::vector<double> blocks; // summed mean square of both channels per 100 ms
    size_t frames = 0;
    double peak = 0;
};

} // namespace platform
