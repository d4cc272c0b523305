// The game's software mixer: channels of synthesised clips summed into one
// signal, with fades, volume ramps, a master gain and a look-ahead limiter.
// Every platform that makes sound pulls its samples from here (the desktop's
// SDL audio callback, the web build's audio worklet, the headless recorder).
//
//   platform::Mixer mixer(44100);
//   platform::ClipSamples hit = platform::MakeClip(SynthesizeClip(recipe, 44100));
//   platform::Mixer::VoiceId voice = mixer.Play(3, hit, /*loop=*/false, /*volume=*/0.8f);
//   mixer.SetVolume(voice, 0.4f);              // ramps there over kRampSeconds
//   mixer.Stop(voice);                         // fades out over kFadeSeconds
//   float block[2 * 512];
//   mixer.Render(block, 512);                  // 512 frames, interleaved stereo
//   mixer.Play(5, hit, false, 0.8f, /*pan=*/0.4f);   // a little to the right
//
// Channels: kChannels replacement groups. A play on a channel fades out what
// that channel was playing (kFadeSeconds) while the new clip starts at once,
// so sounds on one channel replace each other without a click; different
// channels overlap. A voice replaced before any of it was rendered is dropped
// at once instead: it was never heard, so nothing can click, and several plays
// on one channel within one game frame (three hits landing together) make one
// onset, as loud as one hit, instead of a stack of cross-fades that the
// limiter would have to pull down. The game's channels 0..7 are used as they
// are; 8 and up are for sources without a channel (FreeChannel finds one).
//
// Stereo: every voice has a pan, -1 (left) to 1 (right), fixed when it starts.
// The pan law is the sine-cosine (constant-power) law with its nearer side
// held at unity: centred, both sides get the clip at full level (so a centred
// clip sounds as it did in mono); panned, the nearer side stays at full level
// and the farther one falls to sqrt(2) cos(pi/4 (1 + |pan|)), so a pan never
// raises a peak. Both gains are positive: summed to mono nothing cancels.
//
// Levels: a voice's volume (0..1) multiplies its clip; every volume change
// ramps linearly over kRampSeconds (a stop or a replace over kFadeSeconds).
// The voices' sum is multiplied by the master gain and then passes the
// limiter, whose ceiling is kCeiling (-1 dBFS): it looks kLookAheadSeconds
// ahead and lowers the gain of both sides together (so a sound does not move)
// smoothly before a peak, so no sum of voices, at any volumes, leaves the
// range -1..1. Below the ceiling the limiter does
// nothing (the output is the sum, kLookAheadSeconds late).
//
// Threads: Play, Stop, SetVolume, StopAll, IsPlaying and SetMasterGain may be
// called from one thread while Render runs on another (the audio device's);
// a mutex inside keeps them apart and is held only briefly. Clips are shared
// and immutable, so a clip may be dropped by the caller while it plays.
//
// Lifetime: plain object; destroy it only after the device stopped calling Render.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// Mono samples in -1..1 at the mixer's rate, shared between the clip bank and
// the voices that play them.
using ClipSamples = std::shared_ptr<const std::vector<float>>;
ClipSamples MakeClip(std::vector<float> samples);

class Mixer {
public:
    using VoiceId = uint64_t; // 0 is no voice

    static constexpr int kChannels = 16;
    static constexpr int kMaxVoices = 48; // playing and fading together
    static constexpr float kFadeSeconds = 0.015f;
    static constexpr float kRampSeconds = 0.02f;
    static constexpr float kLookAheadSeconds = 0.003f;
    static constexpr float kReleaseSeconds = 0.12f;
    static constexpr float kCeiling = 0.891251f; // -1 dBFS
    static constexpr float kDefaultMasterGain = 0.7f;

    explicit Mixer(int sampleRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int SampleRate() const { return rate; }

    // Starts `clip` on `channel` (0..kChannels-1) at `volume` (clamped to 0..1)
    // and `pan` (clamped to -1..1; NaN is the centre), fading out what the
    // channel played (dropping what it had not yet begun). A looping clip
    // repeats until stopped. 0 (nothing plays) for an empty clip or a channel
    // out of range.
    VoiceId Play(int channel, ClipSamples clip, bool loop, float volume, float pan = 0);
    // The pan law: the gains of the left and right side for `pan` (-1..1).
    static void PanGains(float pan, float& left, float& right);
    // Fades the voice out; nothing when it has ended or was replaced already.
    void Stop(VoiceId voice);
    // Ramps the voice's volume to `volume` (clamped to 0..1; NaN is 0); before
    // the voice's first sample is rendered the volume is set at once.
    void SetVolume(VoiceId voice, float volume);
    // True while the voice plays and has not been stopped or replaced.
    bool IsPlaying(VoiceId voice) const;
    // Fades out every voice.
    void StopAll();
    // The first channel in [from, to) with nothing playing, or -1.
    int FreeChannel(int from, int to) const;
    // Gain applied to the sum before the limiter (default kDefaultMasterGain).
    void SetMasterGain(float gain);

    // How long the limiter has worked so far: frames rendered, and those whose
    // gain was lowered by more than 1 dB (the designer's measure of a mix that
    // is too dense).
    struct LimiterTime {
        uint64_t frames = 0;
        uint64_t reducedFrames = 0;
    };
    LimiterTime LimiterStats() const;

    // Writes `frames` frames of `outChannels` interleaved samples, each in
    // -kCeiling..kCeiling: left and right for 2; for 1 their average (the mono
    // sum); for more, left and right and then silence.
    void Render(float* out, int frames, int outChannels = 2);

private:
    struct Voice {
        VoiceId id = 0;
        int channel = -1;
        ClipSamples clip;
        size_t position = 0;
        bool loop = false;
        bool fading = false; // stopped or replaced: ends when its gain reaches 0
        float gain = 0;
        float target = 0;
        float step = 0; // gain change per sample while ramping
        float left = 1, right = 1; // the pan's gains
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    void FadeOut(Voice& voice);
    void MixVoices(float* mix, int frames);
    void Limit(float* mix, int frames);

    const int rate;
    const size_t lookAhead;
    const float rampStep;
    const float releaseCoefficient;
    mutable std::mutex lock;
    std::array<Voice, kMaxVoices> voices{};
    VoiceId nextId = 1;
    float masterGain = kDefaultMasterGain;
    std::vector<float> mixBuffer; // interleaved stereo
    // The limiter: the last lookAhead + 1 frames (interleaved) and wanted gains, as rings.
    std::vector<float> delayed;
    std::vector<float> wanted;
    std::vector<float> smoothed; // released gains, averaged over the window
    size_t ringAt = 0;
    size_t overCount = 0; // wanted gains below 1 in the window
    double smoothedSum = 0;
    float releasedGain = 1;
    LimiterTime limiterTime;
};

} // namespace platform
