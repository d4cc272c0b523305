/*
 * Converts float samples to 16-bit PCM and streams them to a file whose header is written twice.
 * Open writes it with a data size of 0, Append converts blocks and counts frames, and Close goes
 * back to fill in the final size. A write error sets a flag that stops later appends and is
 * reported by Close, so its result decides whether the file is complete.
 */
#include "platform/audio/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr size_t kHeaderBytes = 44;

void Put16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value & 0xff);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xff);
}

void Put32(uint8_t* at, uint32_t value) {
    Put16(at, value & 0xffff);
    Put16(at + 2, value >> 16);
}

// The canonical 44-byte header of 16-bit PCM.
void FillHeader(uint8_t* h, int rate, int channels, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1); // PCM
    Put16(h + 22, static_cast<uint32_t>(channels));
    Put32(h + 24, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(h + 28, static_cast<uint32_t>(rate * channels * 2));
    Put16(h + 32, static_cast<uint32_t>(channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

} // namespace

int16_t ToPcm16(float sample) {
    // NaN is tested first because clamp would pass it through to lround, which has no defined
    // result for it. Scaling by 32767 keeps both signs symmetric: -1 becomes -32767, and 0.5
    // becomes 16384.
    const float clamped = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}

WavWriter::~WavWriter() {
    std::string ignored;
    (void)Close(ignored);
}

bool WavWriter::Open(const std::string& target, int sampleRate, int channelCount, std::string& error) {
    if (file != nullptr) {
        error = "a WAV file is open already";
        return false;
    }
    file = std::fopen(target.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + target + ": " + std::strerror(errno);
        return false;
    }
    path = target;
    channels = channelCount;
    frames = 0;
    failed = false;
    uint8_t header[kHeaderBytes];
    FillHeader(header, sampleRate, channels, 0);
    // A failure here does not fail Open; it is remembered and comes out at Close.
    failed = std::fwrite(header, 1, kHeaderBytes, file) != kHeaderBytes;
    rate = sampleRate; // the header is written again with the sizes at Close
    return true;
}

void WavWriter::Append(const float* interleaved, size_t frameCount) {
    if (file == nullptr || failed) {
        return;
    }
    std::vector<uint8_t> bytes(frameCount * static_cast<size_t>(channels) * 2);
    for (size_t i = 0; i < frameCount * static_cast<size_t>(channels); ++i) {
        // Going through unsigned bits makes the shift well defined, and splitting by hand gives
        // low byte first on any machine: -32767 is 0x8001, stored as 01 80.
        const auto value = static_cast<uint16_t>(ToPcm16(interleaved[i]));
        bytes[2 * i] = static_cast<uint8_t>(value & 0xff);
        bytes[2 * i + 1] = static_cast<uint8_t>(value >> 8);
    }
    failed = std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size();
    frames += frameCount;
}

bool WavWriter::Close(std::string& error) {
    if (file == nullptr) {
        return true;
    }
    const uint64_t dataBytes = frames * static_cast<uint64_t>(channels) * 2;
    // The header adds 36 to this size in a 32-bit field. Beyond that limit the failed flag also
    // skips the rewrite below, so no truncated size is written.
    if (dataBytes > 0xffffffffull - 36) {
        failed = true;
    }
    uint8_t header[kHeaderBytes];
    FillHeader(header, rate, channels, static_cast<uint32_t>(dataBytes));
    failed = failed || std::fseek(file, 0, SEEK_SET) != 0 ||
             std::fwrite(header, 1, kHeaderBytes, file) != kHeaderBytes;
    // fclose stands first so that it runs even after an earlier failure; it also flushes buffered
    // data, so it can be the first to notice a full disk.
    failed = std::fclose(file) != 0 || failed;
    file = nullptr;
    if (failed) {
        error = "cannot write " + path + " (disk full, or longer than a WAV file holds)";
        return false;
    }
    return true;
}

bool WriteMonoWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
                  std::string& error) {
    WavWriter wav;
    if (!wav.Open(path, sampleRate, 1, error)) {
        return false;
    }
    // Append returns nothing; a failed write surfaces through Close.
    wav.Append(samples.data(), samples.size());
    return wav.Close(error);
}

} // namespace platform
