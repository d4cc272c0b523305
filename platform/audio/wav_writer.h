// 16-bit PCM WAV files from float samples, written as they come.
//
//   platform::WavWriter wav;
//   if (!wav.Open("out.wav", 44100, 2, error)) { ... }
//   wav.Append(block, frames);                 // interleaved, -1..1 (clamped; NaN is 0)
//   if (!wav.Close(error)) { ... }             // writes the sizes into the header
//
//   platform::WriteMonoWav("hit.wav", samples, 44100, error);   // a whole clip at once
//
// Lifetime: the destructor closes an open file (errors then go unreported).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The 16-bit value of a sample: clamped to -1..1, NaN as 0, rounded.
int16_t ToPcm16(float sample);

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Open(const std::string& path, int sampleRate, int channels, std::string& error);
    bool IsOpen() const { return file != nullptr; }
    void Append(const float* interleaved, size_t frames);
    bool Close(std::string& error);

private:
    std::FILE* file = nullptr;
    std::string path;
    int rate = 0;
    int channels = 0;
    uint64_t frames = 0;
    bool failed = false;
};

bool WriteMonoWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
                  std::string& error);

} // namespace platform
