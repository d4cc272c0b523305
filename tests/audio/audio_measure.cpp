/*
 * Reduces a mono clip to a few figures in dB and prints them as a table, and loads 16-bit WAV
 * files into the same float scale. HighPass feeds PowerShareAbove, which in turn gives
 * SmallSpeakerLoss; LoudestMomentary and LoudestRmsDb use the same window and hop but differ in
 * weighting and in how they sum. Measure gathers the figures of one clip and FormatTable writes a
 * row for each. Filters are built anew in each call, so the measurements share no state and may
 * run in any order.
 */
#include "tests/audio/audio_measure.h"

#include "platform/audio/loudness_meter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace audiotest {

namespace {


using platform::Biquad;

// Takes a power, hence 10 and not 20 times the logarithm: 0.5 gives about -3 dB. Zero becomes
// kSilence instead of minus infinity.
double ToDb(double power) {
    return power > 0 ? 10 * std::log10(power) : kSilence;
}

} // namespace

double PeakDb(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak > 0 ? 20 * std::log10(peak) : kSilence;
}

double LoudestMomentary(const std::vector<float>& samples, int rate) {
    const auto window = static_cast<size_t>(rate * 4 / 10);
    // At 44100 the window is 17640 samples and the hop 441. The rate must be at least 100, or the
    // hop is 0 and the window loop never advances.
    const auto hop = static_cast<size_t>(rate / 100);
    std::vector<double> weighted(std::max(samples.size(), window), 0.0);
    Biquad shelf = Biquad::KWeightingShelf(rate);
    Biquad lowCut = Biquad::KWeightingLowCut(rate);
    for (size_t i = 0; i < weighted.size(); ++i) {
        const double x = i < samples.size() ? samples[i] : 0.0;
        const double y = lowCut.Run(shelf.Run(x));
        weighted[i] = y * y;
    }
    double loudest = 0;
    // Only whole windows count: of 18000 samples at 44100 just the window at 0 is measured, since
    // the next would end at 18081.
    for (size_t start = 0; start + window <= weighted.size(); start += hop) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) {
            sum += weighted[i];
        }
        loudest = std::max(loudest, sum / static_cast<double>(window));
    }
    // Heard on two speakers alike: both channels count.
    return loudest > 0 ? -0.691 + ToDb(2 * loudest) : kSilence;
}

std::vector<float> HighPass(const std::vector<float>& samples, int rate, double hz) {
    Biquad first = Biquad::ButterworthHighPass(rate, hz);
    Biquad second = Biquad::ButterworthHighPass(rate, hz);
    std::vector<float> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        out[i] = static_cast<float>(second.Run(first.Run(samples[i])));
    }
    return out;
}

// A share of 0.1 reads as a loss of 10 dB. A silent clip reads 200, so it fails an upper limit
// instead of slipping under it.
double SmallSpeakerLoss(const std::vector<float>& samples, int rate) {
    const double share = PowerShareAbove(samples, rate, 500);
    return share > 0 ? -ToDb(share) : -kSilence;
}

double LoudestRmsDb(const std::vector<float>& samples, int rate) {
    const auto window = static_cast<size_t>(rate * 4 / 10);
    const auto hop = static_cast<size_t>(rate / 100);
    double sum = 0, loudest = 0;
    std::vector<double> squares(std::max(samples.size(), window), 0.0);
    for (size_t i = 0; i < samples.size(); ++i) {
        squares[i] = static_cast<double>(samples[i]) * samples[i];
    }
    for (size_t i = 0; i < window; ++i) {
        sum += squares[i];
    }
    loudest = sum;
    for (size_t start = hop; start + window <= squares.size(); start += hop) {
        // Slides the sum by one hop instead of adding up the window again: for start 441 and
        // window 17640 it adds squares 17640 to 18080 and drops 0 to 440.
        for (size_t i = start - hop; i < start; ++i) {
            sum += squares[i + window] - squares[i];
        }
        loudest = std::max(loudest, sum);
    }
    return ToDb(loudest / static_cast<double>(window));
}

// Each side picks its own loudest window, so the two may lie at different times in the clip.
double PhoneCurveLoss(const std::vector<float>& samples, int rate) {
    return LoudestRmsDb(samples, rate) - LoudestRmsDb(platform::PhoneCurve(samples, rate), rate);
}

double PowerShareAbove(const std::vector<float>& samples, int rate, double hz) {
    const std::vector<float> high = HighPass(samples, rate, hz);
    double all = 0, above = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        all += static_cast<double>(samples[i]) * samples[i];
        above += static_cast<double>(high[i]) * high[i];
    }
    return all > 0 ? above / all : 0;
}

float LargestStep(const std::vector<float>& samples, size_t from, size_t to) {
    to = std::min(to, samples.size());
    float largest = 0;
    for (size_t i = std::max<size_t>(from, 1); i < to; ++i) {
        largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
    }
    return largest;
}

size_t FullScaleCount(const std::vector<float>& samples) {
    return static_cast<size_t>(std::count_if(samples.begin(), samples.end(),
                                             [](float s) { return std::fabs(s) * 32768.0f >= 32766.5f; }));
}

ClipFigures Measure(const std::string& name, const std::vector<float>& samples, int rate) {
    ClipFigures figures;
    figures.name = name;
    figures.peakDb = PeakDb(samples);
    figures.loudness = LoudestMomentary(samples, rate);
    figures.speakerLoss = SmallSpeakerLoss(samples, rate);
    figures.phoneLoss = PhoneCurveLoss(samples, rate);
    return figures;
}

std::string FormatTable(const std::vector<ClipFigures>& rows) {
    std::string text =
        "| clip | peak dBFS | loudness LUFS | loss through 500 Hz high-pass dB | loss through the phone curve dB |\n"
        "|---|---|---|---|---|\n";
    char line[160];
    for (const ClipFigures& row : rows) {
        std::snprintf(line, sizeof line, "| %s | %.1f | %.1f | %.1f | %.1f |\n", row.name.c_str(), row.peakDb,
                      row.loudness, row.speakerLoss, row.phoneLoss);
        text += line;
    }
    return text;
}

} // namespace audiotest

#include <fstream>
#include <iterator>

namespace audiotest {

namespace {
// Reads a little-endian number from its highest byte down: 44 AC gives 0xAC44, or 44100. The cast
// stops a signed char from spreading its sign bit. Callers must keep the range inside `bytes`.
uint32_t Le(const std::string& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}
} // namespace

bool ReadWav(const std::string& path, WavContents& wav) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // The size test comes first so that the fixed offsets below can be read. A file that cannot be
    // opened yields no bytes and fails here too.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        bytes.compare(36, 4, "data") != 0 || Le(bytes, 20, 2) != 1) {
        return false;
    }
    wav.channels = static_cast<int>(Le(bytes, 22, 2));
    wav.rate = static_cast<int>(Le(bytes, 24, 4));
    wav.bits = static_cast<int>(Le(bytes, 34, 2));
    const uint32_t dataBytes = Le(bytes, 40, 4);
    // Both stored sizes must match the real length exactly, so a truncated file or one with a
    // trailing chunk is refused. `wav` already holds the header fields by then.
    if (wav.bits != 16 || wav.channels < 1 || bytes.size() != 44 + static_cast<size_t>(dataBytes) ||
        Le(bytes, 4, 4) != 36 + dataBytes) {
        return false;
    }
    wav.samples.resize(dataBytes / 2);
    for (size_t i = 0; i < wav.samples.size(); ++i) {
        // The cast restores the sign: 0xFFFF becomes -1, not 65535.
        const auto value = static_cast<int16_t>(Le(bytes, 44 + 2 * i, 2));
        wav.samples[i] = static_cast<float>(value) / 32768.0f;
    }
    return true;
}

std::vector<float> FirstChannel(const WavContents& wav) {
    std::vector<float> first;
    // The channel count is the stride, so it must be at least 1 when there are samples; ReadWav
    // ensures that before it returns true.
    for (size_t i = 0; i < wav.samples.size(); i += static_cast<size_t>(wav.channels)) {
        first.push_back(wav.samples[i]);
    }
    return first;
}

} // namespace audiotest
