// Sound on the desktop: SDL_mixer channels playing synthesised clips.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

constexpr int kExtraChannels = 8; // for sources without a game channel
constexpr int kBufferFrames = 1024;

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

SdlAudio::SdlAudio(RecipeLookup recipes) : lookup(std::move(recipes)) {}

SdlAudio::~SdlAudio() {
    Close();
}

bool SdlAudio::Open() {
    if (open) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "bossfall: no sound (%s)\n", SDL_GetError());
        return false;
    }
    // The exact format asked for: SDL converts for the device when it differs.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
        std::fprintf(stderr, "bossfall: no sound (%s)\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kGameChannels + kExtraChannels);
    Mix_ReserveChannels(kGameChannels); // "any free channel" never takes a game channel
    open = true;
    return true;
}

void SdlAudio::Close() {
    if (!open) {
        return;
    }
    Mix_HaltChannel(-1);
    for (auto& [name, sound] : sounds) {
        if (sound->chunk != nullptr) {
            Mix_FreeChunk(sound->chunk); // the samples belong to `sound`
        }
    }
    sounds.clear();
    playing.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
}

Mix_Chunk* SdlAudio::ChunkOf(const engine::AudioClip& clip) {
    std::unique_ptr<Sound>& sound = sounds[clip.name];
    if (sound) {
        return sound->chunk;
    }
    sound = std::make_unique<Sound>();
    SynthRecipe recipe;
    if (!lookup || !lookup(clip.name, recipe)) {
        return nullptr;
    }
    sound->pcm = ToStereoPcm16(SynthesizeClip(recipe, kSampleRate));
    if (sound->pcm.empty()) {
        return nullptr;
    }
    sound->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->pcm.data()),
                                     static_cast<Uint32>(sound->pcm.size() * sizeof(int16_t)));
    return sound->chunk;
}

int SdlAudio::ChannelOf(const engine::AudioSource& source) const {
    const auto it = playing.find(&source);
    if (it == playing.end() || it->second.channel < 0) {
        return -1;
    }
    // Another sound may have taken the channel since.
    const int channel = it->second.channel;
    return Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == it->second.chunk ? channel : -1;
}

void SdlAudio::Play(const engine::AudioSource& source, const engine::AudioClip& clip) {
    if (echo != nullptr) {
        echo->Play(source, clip);
    }
    if (!open) {
        return;
    }
    Mix_Chunk* chunk = ChunkOf(clip);
    if (chunk == nullptr) {
        return;
    }
    const int wanted = source.channel >= 0 && source.channel < kGameChannels ? source.channel : -1;
    if (wanted < 0) {
        if (const int previous = ChannelOf(source); previous >= 0) {
            Mix_HaltChannel(previous); // a source plays one clip at a time
        }
    }
    const int channel = Mix_PlayChannel(wanted, chunk, source.loop ? -1 : 0);
    if (channel < 0) {
        playing.erase(&source);
        return;
    }
    Mix_Volume(channel, MixerVolume(source.volume));
    playing[&source] = {channel, chunk};
}

void SdlAudio::Stop(const engine::AudioSource& source) {
    if (echo != nullptr) {
        echo->Stop(source);
    }
    if (!open) {
        return;
    }
    if (const int channel = ChannelOf(source); channel >= 0) {
        Mix_HaltChannel(channel);
    }
    playing.erase(&source);
}

void SdlAudio::SetVolume(const engine::AudioSource& source, float volume) {
    if (echo != nullptr) {
        echo->SetVolume(source, volume);
    }
    if (!open) {
        return;
    }
    if (const int channel = ChannelOf(source); channel >= 0) {
        Mix_Volume(channel, MixerVolume(volume)); // a later play sets it anew
    }
}

} // namespace platform
