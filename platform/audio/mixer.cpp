// The software mixer: voices with ramped gains, summed, master gain, limiter.
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

float ClampVolume(float volume) {
    return volume >= 0 ? std::min(volume, 1.0f) : 0.0f; // NaN reads as silence
}

size_t SamplesOf(float seconds, int rate) {
    return static_cast<size_t>(std::lround(static_cast<double>(seconds) * rate));
}

// 10^(-1/20). Limit counts a frame as reduced when its gain is below this.
constexpr float kOneDecibelDown = 0.891251f;

} // namespace

ClipSamples MakeClip(std::vector<float> samples) {
    // The samples become shared and constant, so voices can play one clip without copying it and
    // each keeps it alive for as long as it plays.
    return std::make_shared<const std::vector<float>>(std::move(samples));
}

// The rings hold lookAhead + 1 frames, the current one and those before it. The gain rings start
// at 1 and smoothedSum at their total, so the first output gain is 1. A full ramp from 0 to 1
// takes kRampSeconds.
Mixer::Mixer(int sampleRate)
    : rate(std::max(sampleRate, 1)), lookAhead(std::max<size_t>(SamplesOf(kLookAheadSeconds, rate), 1)),
      rampStep(1.0f / std::max(1.0f, kRampSeconds * static_cast<float>(rate))),
      releaseCoefficient(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(rate)))),
      delayed(2 * (lookAhead + 1), 0.0f), wanted(lookAhead + 1, 1.0f), smoothed(lookAhead + 1, 1.0f),
      smoothedSum(static_cast<double>(lookAhead + 1)) {}

// Id 0 marks a free slot, so it is refused here; otherwise it would match the first empty voice.
// The callers hold the lock.
Mixer::Voice* Mixer::Find(VoiceId voice) {
    if (voice == 0) {
        return nullptr;
    }
    for (Voice& v : voices) {
        if (v.id == voice) {
            return &v;
        }
    }
    return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId voice) const {
    return const_cast<Mixer*>(this)->Find(voice);
}

void Mixer::FadeOut(Voice& voice) {
    voice.fading = true;
    voice.target = 0;
    // The step is scaled to the current gain, so a quiet voice and a loud one both take
    // kFadeSeconds to fade. The small floor keeps the step above zero.
    voice.step = std::max(voice.gain, 1e-6f) / std::max(1.0f, kFadeSeconds * static_cast<float>(rate));
}

void Mixer::PanGains(float pan, float& left, float& right) {
    constexpr float kQuarterPi = 0.785398163f;
    const float p = pan >= -1 ? std::min(pan, 1.0f) : (pan < -1 ? -1.0f : 0.0f); // NaN is the centre
    // The near side stays at 1 and only the far side drops: pan 0 gives 1 for both, pan 0.5 gives
    // left about 0.54, pan 1 gives left 0. The max removes a tiny negative rounding result at the
    // end.
    const float far = std::max(0.0f, std::sqrt(2.0f) * std::cos(kQuarterPi * (1 + std::fabs(p))));
    left = p > 0 ? far : 1.0f;
    right = p < 0 ? far : 1.0f;
}

// Starts the clip and fades out what the channel was playing, so for a short while both sound.
// Returns 0, which is never a voice's id, for a channel out of range or a missing or empty clip.
Mixer::VoiceId Mixer::Play(int channel, ClipSamples clip, bool loop, float volume, float pan) {
    if (channel < 0 || channel >= kChannels || !clip || clip->empty()) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(lock);
    for (Voice& v : voices) {
        if (v.id != 0 && v.channel == channel && !v.fading) {
            // MixVoices advances the position right after reading a sample, even after a loop
            // restart, so 0 here means no sample has been mixed.
            if (v.position == 0) {
                v = Voice{}; // never heard: nothing to fade
            } else {
                FadeOut(v);
            }
        }
    }
    // A free slot, else the quietest fading voice, else the oldest voice.
    Voice* slot = nullptr;
    for (Voice& v : voices) {
        if (v.id == 0) {
            slot = &v;
            break;
        }
    }
    if (slot == nullptr) {
        for (Voice& v : voices) {
            // A fading voice beats one that is not, the lower gain wins among fading voices, and
            // the lower id, hence the older, among the rest. With ids 7 and 5 playing, 9 fading at
            // 0.2 and 8 fading at 0.1, the choice moves 7, 5, 9, 8.
            if (slot == nullptr || (v.fading && (!slot->fading || v.gain < slot->gain)) ||
                (!v.fading && !slot->fading && v.id < slot->id)) {
                slot = &v;
            }
        }
    }
    // Used as both the current gain and the target, so the clip begins at its volume without a
    // ramp that would soften its attack.
    const float gain = ClampVolume(volume);
    *slot = Voice{nextId++, channel, std::move(clip), 0, loop, false, gain, gain, rampStep};
    PanGains(pan, slot->left, slot->right);
    return slot->id;
}

// Only begins the fade; MixVoices frees the slot when the gain reaches 0. A voice already fading
// is left alone, so a second call does not restart it.
void Mixer::Stop(VoiceId voice) {
    std::lock_guard<std::mutex> guard(lock);
    if (Voice* v = Find(voice); v != nullptr && !v->fading) {
        FadeOut(*v);
    }
}

void Mixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard<std::mutex> guard(lock);
    // A fading voice is skipped, since a new target would bring back a sound that was stopped.
    if (Voice* v = Find(voice); v != nullptr && !v->fading) {
        v->target = ClampVolume(volume);
        v->step = rampStep;
        if (v->position == 0) {
            v->gain = v->target; // nothing heard yet: a stored volume of 0 must not let the start through
        }
    }
}

bool Mixer::IsPlaying(VoiceId voice) const {
    std::lock_guard<std::mutex> guard(lock);
    const Voice* v = Find(voice);
    // A voice that is fading out counts as stopped although it can still be heard.
    return v != nullptr && !v->fading;
}

void Mixer::StopAll() {
    std::lock_guard<std::mutex> guard(lock);
    for (Voice& v : voices) {
        if (v.id != 0 && !v.fading) {
            FadeOut(v);
        }
    }
}

// Searches from `from` up to but not including `to`, cut to the valid channels, and returns -1
// when all are busy. A channel with only fading voices is free. Nothing is reserved, as the lock
// is released on return.
int Mixer::FreeChannel(int from, int to) const {
    std::lock_guard<std::mutex> guard(lock);
    for (int channel = std::max(from, 0); channel < std::min(to, kChannels); ++channel) {
        const bool busy = std::any_of(voices.begin(), voices.end(), [&](const Voice& v) {
            return v.id != 0 && !v.fading && v.channel == channel;
        });
        if (!busy) {
            return channel;
        }
    }
    return -1;
}

void Mixer::SetMasterGain(float gain) {
    std::lock_guard<std::mutex> guard(lock);
    // A NaN or infinite gain mutes the output and a negative one becomes 0; gains above 1 are kept
    // for the limiter to handle.
    masterGain = std::isfinite(gain) ? std::max(gain, 0.0f) : 0.0f;
}

Mixer::LimiterTime Mixer::LimiterStats() const {
    std::lock_guard<std::mutex> guard(lock);
    return limiterTime;
}

// Adds each voice into `mix`, which must be zeroed beforehand, with the lock held.
void Mixer::MixVoices(float* mix, int frames) {
    for (Voice& v : voices) {
        if (v.id == 0) {
            continue;
        }
        const std::vector<float>& samples = *v.clip;
        for (int f = 0; f < frames; ++f) {
            // The end is noticed when the next sample is needed, so a clip that ends exactly with
            // a buffer keeps its slot until the next Render.
            if (v.position >= samples.size()) {
                if (!v.loop) {
                    // Clearing the voice drops its hold on the clip, and `samples` may then refer
                    // to freed memory, so the loop has to be left at once.
                    v = Voice{};
                    break;
                }
                v.position = 0;
            }
            if (v.gain != v.target) {
                // The min and max make the gain land exactly on the target, which ends the ramp
                // instead of swinging around it.
                v.gain = v.gain < v.target ? std::min(v.target, v.gain + v.step)
                                           : std::max(v.target, v.gain - v.step);
            }
            const float x = samples[v.position++] * v.gain;
            mix[2 * f] += x * v.left;
            mix[2 * f + 1] += x * v.right;
            if (v.fading && v.gain <= 0) {
                v = Voice{};
                break;
            }
        }
    }
}

// Look-ahead peak limiter. For every input sample the gain that would keep it
// at the ceiling is wanted; the smallest wanted gain of the window is held,
// released slowly (one pole) when it rises, and averaged over the window, so
// the gain reaches its low point exactly when the delayed peak comes out and
// never jumps.
void Mixer::Limit(float* mix, int frames) {
    const size_t window = lookAhead + 1;
    for (int f = 0; f < frames; ++f) {
        float l = mix[2 * f] * masterGain;
        float r = mix[2 * f + 1] * masterGain;
        // A NaN or infinite frame becomes silence before it enters the ring, because the final
        // clamp would let NaN through.
        if (!std::isfinite(l) || !std::isfinite(r)) {
            l = r = 0;
        }
        const float level = std::max(std::fabs(l), std::fabs(r)); // both sides together
        // ringAt points at the oldest entry, about to be overwritten. Its share leaves the count
        // here and the new entry's is added below, so overCount stays the number of frames in the
        // window above the ceiling.
        overCount -= wanted[ringAt] < 1.0f ? 1 : 0;
        delayed[2 * ringAt] = l;
        delayed[2 * ringAt + 1] = r;
        wanted[ringAt] = level > kCeiling ? kCeiling / level : 1.0f;
        overCount += wanted[ringAt] < 1.0f ? 1 : 0;
        // Most of the time nothing in the window is too loud: no search needed.
        const float hold = overCount == 0 ? 1.0f : *std::min_element(wanted.begin(), wanted.end());
        // Falls at once to a lower hold but climbs back only by a fraction of the distance per
        // frame.
        releasedGain = hold < releasedGain ? hold : releasedGain + (hold - releasedGain) * releaseCoefficient;
        smoothedSum += static_cast<double>(releasedGain) - smoothed[ringAt];
        smoothed[ringAt] = releasedGain;
        ringAt = (ringAt + 1) % window;
        if (ringAt == 0) {
            smoothedSum = 0; // once per window, against rounding drift
            for (float g : smoothed) {
                smoothedSum += g;
            }
        }
        // With a look-ahead of 3 and a peak that needs 0.5, the average goes 0.875, 0.75, 0.625,
        // 0.5, and the peak leaves the delay on that fourth frame.
        const auto gain = static_cast<float>(smoothedSum / static_cast<double>(window));
        limiterTime.reducedFrames += gain < kOneDecibelDown ? 1 : 0;
        // ringAt now holds the oldest frame: lookAhead frames ago.
        mix[2 * f] = std::clamp(delayed[2 * ringAt] * gain, -kCeiling, kCeiling);
        mix[2 * f + 1] = std::clamp(delayed[2 * ringAt + 1] * gain, -kCeiling, kCeiling);
    }
}

// Mixes, limits and then spreads the stereo result over the device's channels. The limiter also
// runs when no voice plays, so the frames still in its delay come out; the sound is lookAhead
// frames late.
void Mixer::Render(float* out, int frames, int outChannels) {
    if (out == nullptr || frames <= 0 || outChannels <= 0) {
        return;
    }
    std::lock_guard<std::mutex> guard(lock);
    mixBuffer.assign(2 * static_cast<size_t>(frames), 0.0f);
    MixVoices(mixBuffer.data(), frames);
    Limit(mixBuffer.data(), frames);
    limiterTime.frames += static_cast<uint64_t>(frames);
    const auto channels = static_cast<size_t>(outChannels);
    for (size_t f = 0; f < static_cast<size_t>(frames); ++f) {
        float* frame = out + f * channels;
        // One channel gets the average of both sides; with more than two, the first two carry the
        // sound and the others are silent.
        if (channels == 1) {
            frame[0] = 0.5f * (mixBuffer[2 * f] + mixBuffer[2 * f + 1]);
            continue;
        }
        frame[0] = mixBuffer[2 * f];
        frame[1] = mixBuffer[2 * f + 1];
        for (size_t c = 2; c < channels; ++c) {
            frame[c] = 0;
        }
    }
}

} // namespace platform
