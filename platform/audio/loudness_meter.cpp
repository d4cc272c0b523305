// K-weighted loudness, gating, peaks and the phone-speaker curve.
#include "platform/audio/loudness_meter.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Windows() builds each window from whole blocks, so this has to stay a multiple of kBlockSeconds;
// here it is 4 blocks.
constexpr double kWindowSeconds = 0.4;
constexpr double kBlockSeconds = 0.1;
constexpr double kAbsoluteGate = -70;
constexpr double kRelativeGate = -10;

// Converts energy to LUFS with the standard's offset, so a mean square of 0.01 reads -20.691. Zero
// has no logarithm and reads as kSilence.
double ToLufs(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : kSilence;
}

// A second-order Butterworth section (Q = 1/sqrt 2), high- or low-pass.
Biquad Butterworth(int rate, double hz, bool highPass) {
    // The corner is held below half the sample rate, where the design would break down: at 16000
    // Hz a 10000 Hz low-pass is placed at 7840 Hz.
    const double w0 = 2 * kPi * std::min(hz, 0.49 * rate) / rate;
    const double alpha = std::sin(w0) / (2 * std::sqrt(0.5));
    const double c = std::cos(w0);
    const double a0 = 1 + alpha;
    const double edge = highPass ? (1 + c) / 2 : (1 - c) / 2;
    Biquad f;
    // Everything is divided by a0 because Biquad::Run assumes a leading feedback coefficient of 1.
    // The numerator has the pattern 1, -2, 1 for high-pass, which blocks a constant signal, and 1,
    // 2, 1 for low-pass, which blocks half the sample rate.
    f.b0 = edge / a0;
    f.b1 = (highPass ? -2 : 2) * edge / a0;
    f.b2 = edge / a0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

} // namespace

Biquad Biquad::ButterworthHighPass(int rate, double hz) {
    return Butterworth(rate, hz, true);
}

Biquad Biquad::ButterworthLowPass(int rate, double hz) {
    return Butterworth(rate, hz, false);
}

// Computes the coefficients from the corner frequency, so the curve keeps its shape at different
// sample rates. The gain is 1 at the lowest frequencies and vh, about 1.585 or 4 dB, at the
// highest.
Biquad Biquad::KWeightingShelf(int rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    Biquad f;
    f.b0 = (vh + vb * k / q + k * k) / a0;
    f.b1 = 2 * (k * k - vh) / a0;
    f.b2 = (vh - vb * k / q + k * k) / a0;
    f.a1 = 2 * (k * k - 1) / a0;
    f.a2 = (1 - k / q + k * k) / a0;
    return f;
}

Biquad Biquad::KWeightingLowCut(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / rate);
    const double a0 = 1 + k / q + k * k;
    Biquad f;
    // The numerator stays 1, -2, 1 and is not divided by a0, unlike in the other sections; its sum
    // of zero removes a constant offset.
    f.b0 = 1;
    f.b1 = -2;
    f.b2 = 1;
    f.a1 = 2 * (k * k - 1) / a0;
    f.a2 = (1 - k / q + k * k) / a0;
    return f;
}

PhoneFilter::PhoneFilter(int rate)
    : first(Biquad::ButterworthHighPass(rate, 800)), second(Biquad::ButterworthHighPass(rate, 800)),
      low(Biquad::ButterworthLowPass(rate, 10000)) {}

// Each call starts with a filter at rest, and the output has as many samples as the input.
std::vector<float> PhoneCurve(const std::vector<float>& samples, int rate) {
    PhoneFilter filter(rate);
    std::vector<float> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        out[i] = static_cast<float>(filter.Run(samples[i]));
    }
    return out;
}

LoudnessMeter::Channel::Channel(int rate)
    : shelf(Biquad::KWeightingShelf(rate)), lowCut(Biquad::KWeightingLowCut(rate)), phone(rate) {}

// A rate below 1 is raised to 1 and a block has at least one frame, so the divisions and the block
// counter in Add stay valid. At 44100 Hz a block is 4410 frames.
LoudnessMeter::LoudnessMeter(int sampleRate, bool phoneCurve)
    : rate(std::max(sampleRate, 1)), phone(phoneCurve), left(rate), right(rate),
      blockLength(std::max<size_t>(static_cast<size_t>(std::lround(kBlockSeconds * rate)), 1)) {}

void LoudnessMeter::Add(double l, double r) {
    // The peak is taken before any filter, so PeakDb describes the input even when the phone curve
    // is on.
    peak = std::max({peak, std::fabs(l), std::fabs(r)});
    if (phone) {
        l = left.phone.Run(l);
        r = right.phone.Run(r);
    }
    const double wl = left.lowCut.Run(left.shelf.Run(l));
    const double wr = right.lowCut.Run(right.shelf.Run(r));
    // The channels are added, not averaged, so the same signal on both sides reads about 3 dB
    // above one side alone.
    blockSum += wl * wl + wr * wr;
    ++frames;
    if (++blockAt == blockLength) {
        blocks.push_back(blockSum / static_cast<double>(blockLength));
        blockAt = 0;
        blockSum = 0;
    }
}

void LoudnessMeter::Feed(const float* stereo, size_t count) {
    for (size_t f = 0; f < count; ++f) {
        Add(stereo[2 * f], stereo[2 * f + 1]);
    }
}

void LoudnessMeter::FeedMono(const float* mono, size_t count) {
    for (size_t f = 0; f < count; ++f) {
        Add(mono[f], mono[f]);
    }
}

// Slides a window of 4 blocks along in steps of one block, so 10 blocks give 7 windows that
// overlap.
std::vector<double> LoudnessMeter::Windows() const {
    const auto perWindow = static_cast<size_t>(std::lround(kWindowSeconds / kBlockSeconds));
    std::vector<double> all = blocks;
    if (blockAt > 0) {
        all.push_back(blockSum / static_cast<double>(blockLength)); // the last part, padded with silence
    }
    // Short input is filled up with silent blocks to one full window, so there is at least one
    // window even when nothing was fed.
    all.resize(std::max(all.size(), perWindow), 0.0);
    std::vector<double> windows;
    for (size_t start = 0; start + perWindow <= all.size(); ++start) {
        double sum = 0;
        for (size_t i = start; i < start + perWindow; ++i) {
            sum += all[i];
        }
        windows.push_back(sum / static_cast<double>(perWindow));
    }
    return windows;
}

// Two passes over the windows: the first averages those above the absolute gate, the second only
// those also within 10 LU of that average. With half the windows at -20 and half at -50 LUFS, the
// first average is about -23, the gate lies at -33, and the result is -20. Averages are of energy,
// not of decibels.
double LoudnessMeter::Integrated() const {
    const std::vector<double> windows = Windows();
    double sum = 0;
    size_t count = 0;
    for (double w : windows) {
        if (ToLufs(w) > kAbsoluteGate) {
            sum += w;
            ++count;
        }
    }
    if (count == 0) {
        return kSilence;
    }
    const double relativeGate = ToLufs(sum / static_cast<double>(count)) + kRelativeGate;
    sum = 0;
    count = 0;
    for (double w : windows) {
        const double lufs = ToLufs(w);
        if (lufs > kAbsoluteGate && lufs > relativeGate) {
            sum += w;
            ++count;
        }
    }
    return count == 0 ? kSilence : ToLufs(sum / static_cast<double>(count));
}

// Compares mean squares and converts once at the end, which picks the same window because the
// logarithm keeps the order. No gate applies.
double LoudnessMeter::LoudestMomentary() const {
    double loudest = 0;
    for (double w : Windows()) {
        loudest = std::max(loudest, w);
    }
    return ToLufs(loudest);
}

double LoudnessMeter::PeakDb() const {
    // Full scale is 1, so a peak of 0.5 reads about -6 dB.
    return peak > 0 ? 20 * std::log10(peak) : kSilence;
}

} // namespace platform
