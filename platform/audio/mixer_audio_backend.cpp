// Sources played through the software mixer.
#include "platform/audio/mixer_audio_backend.h"

#include <cmath>

namespace platform {

// Turns the engine's play, stop and volume calls into calls on mixer voices. A play gets its
// samples from the bank, from the preload or by synthesising them on the spot, and the voice id
// that comes back is kept under the source's address, so that a later stop or volume change
// reaches that voice. The preload thread touches neither the bank nor the voice map; it hands
// finished clips over through the preload struct, under that struct's lock.
MixerAudioBackend::MixerAudioBackend(Mixer& target, RecipeLookup recipes)
    : mixer(target), lookup(std::move(recipes)) {}

// The thread reads the flag between clips, so the join waits for the clip in progress at most. The
// lock is released before the join because the thread needs it to see the flag.
MixerAudioBackend::~MixerAudioBackend() {
    {
        std::lock_guard<std::mutex> guard(preload.lock);
        preload.stop = true;
    }
    if (preloader.joinable()) {
        preloader.join();
    }
}

void MixerAudioBackend::PreloadInBackground(const std::vector<std::string>& clips) {
    // A finished thread stays joinable until the destructor joins it, so a backend starts its
    // preload thread once.
    if (preloader.joinable() || !lookup) {
        return;
    }
    std::vector<std::pair<std::string, engine::SoundRecipe>> work;
    for (const std::string& clip : clips) {
        engine::SoundRecipe recipe;
        if (bank.count({clip, 1.0f}) == 0 && lookup(clip, recipe)) {
            work.emplace_back(clip, std::move(recipe));
            // Filled before the thread exists, so it needs no lock, and a play right after this
            // call already finds the name and waits for it.
            preload.waiting.insert(clip);
        }
    }
    const int rate = mixer.SampleRate();
    preloader = std::thread([this, work = std::move(work), rate] {
        for (const auto& [clip, recipe] : work) {
            {
                std::lock_guard<std::mutex> guard(preload.lock);
                if (preload.stop) {
                    preload.waiting.clear(); // nobody waits for the rest
                    preload.done.notify_all();
                    return;
                }
            }
            // Synthesised with the lock free, so that a play of another clip is not held up
            // meanwhile.
            std::vector<float> mono = SynthesizeClip(recipe, rate);
            std::lock_guard<std::mutex> guard(preload.lock);
            preload.ready[clip] = mono.empty() ? nullptr : MakeClip(std::move(mono));
            preload.waiting.erase(clip);
            preload.done.notify_all();
        }
    });
}

// A clip that was not preloaded is not in the waiting set, so the wait returns at once. True can
// come with null samples, when synthesis gave nothing.
bool MixerAudioBackend::TakePreloaded(const std::string& clip, ClipSamples& samples) {
    std::unique_lock<std::mutex> guard(preload.lock);
    preload.done.wait(guard, [&] { return preload.waiting.count(clip) == 0; });
    const auto it = preload.ready.find(clip);
    if (it == preload.ready.end()) {
        return false;
    }
    samples = std::move(it->second);
    preload.ready.erase(it);
    return true;
}

ClipSamples MixerAudioBackend::SamplesOf(const std::string& clip, float pitch) {
    // Written so that NaN fails too: as part of a map key it would break the bank's ordering.
    if (!(pitch > 0) || !std::isfinite(pitch)) {
        pitch = 1;
    }
    const auto key = std::make_pair(clip, pitch);
    const auto it = bank.find(key);
    if (it != bank.end()) {
        return it->second;
    }
    ClipSamples samples;
    if (pitch == 1 && TakePreloaded(clip, samples)) {
        bank[key] = samples;
        return samples;
    }
    engine::SoundRecipe recipe;
    if (lookup && lookup(clip, recipe)) {
        std::vector<float> mono =
            SynthesizeClip(pitch == 1 ? recipe : recipe.Transposed(pitch), mixer.SampleRate());
        if (!mono.empty()) {
            samples = MakeClip(std::move(mono));
        }
    }
    // A null result is kept as well, so a clip without a recipe is not looked up again at this
    // pitch.
    bank[key] = samples;
    return samples;
}

void MixerAudioBackend::Play(const engine::AudioSource& source, const engine::AudioClip& clip) {
    if (echo != nullptr) {
        echo->Play(source, clip);
    }
    ClipSamples samples = SamplesOf(clip.RecipeName(), source.pitch);
    const auto previous = voices.find(&source);
    int channel = source.channel;
    if (channel < 0 || channel >= kGameChannels) {
        // A source plays one clip at a time; one without a game channel takes a free one.
        if (previous != voices.end()) {
            mixer.Stop(previous->second);
        }
        channel = mixer.FreeChannel(kGameChannels, Mixer::kChannels);
        // With no free channel left the source goes to channel 8 and replaces what plays there.
        if (channel < 0) {
            channel = kGameChannels;
        }
    }
    const Mixer::VoiceId voice = samples ? mixer.Play(channel, samples, source.loop, source.volume, source.pan) : 0;
    if (voice == 0) {
        voices.erase(&source);
        return;
    }
    voices[&source] = voice;
}

void MixerAudioBackend::Stop(const engine::AudioSource& source) {
    if (echo != nullptr) {
        echo->Stop(source);
    }
    const auto it = voices.find(&source);
    if (it != voices.end()) {
        mixer.Stop(it->second); // nothing when another clip has replaced it since
        voices.erase(it);
    }
}

void MixerAudioBackend::SetVolume(const engine::AudioSource& source, float volume) {
    if (echo != nullptr) {
        echo->SetVolume(source, volume);
    }
    const auto it = voices.find(&source);
    if (it != voices.end()) {
        mixer.SetVolume(it->second, volume); // a later play sets it anew
    }
}

} // namespace platform
