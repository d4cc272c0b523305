// Sound on the desktop: the SDL device pulls float samples from the mixer.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstdio>

namespace platform {

namespace {

constexpr int kBufferFrames = 512; // about 12 ms at 44.1 kHz

void PullFromMixer(void* mixer, Uint8* stream, int bytes) {
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    static_cast<Mixer*>(mixer)->Render(reinterpret_cast<float*>(stream), frames, 2);
}

} // namespace

SdlAudio::SdlAudio(MixerAudioBackend::RecipeLookup lookup)
    : mixer(kSampleRate), backend(mixer, std::move(lookup)) {}

SdlAudio::~SdlAudio() {
    Close();
}

bool SdlAudio::Open() {
    if (device != 0) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "bossfall: no sound (%s)\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = PullFromMixer;
    want.userdata = &mixer;
    // The exact format asked for: SDL converts for the device when it differs.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        std::fprintf(stderr, "bossfall: no sound (%s)\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlAudio::Close() {
    if (device == 0) {
        return;
    }
    // What still plays fades out first: closing the device mid-wave would click.
    mixer.StopAll();
    SDL_Delay(static_cast<Uint32>((Mixer::kFadeSeconds + Mixer::kLookAheadSeconds) * 1000) +
              2 * 1000 * kBufferFrames / kSampleRate);
    SDL_CloseAudioDevice(device); // waits for the callback to return
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::SetEcho(engine::AudioBackend* also) {
    echo = also;
    backend.SetEcho(also);
}

void SdlAudio::Play(const engine::AudioSource& source, const engine::AudioClip& clip) {
    if (device != 0) {
        backend.Play(source, clip);
    } else if (echo != nullptr) {
        echo->Play(source, clip);
    }
}

void SdlAudio::Stop(const engine::AudioSource& source) {
    if (device != 0) {
        backend.Stop(source);
    } else if (echo != nullptr) {
        echo->Stop(source);
    }
}

void SdlAudio::SetVolume(const engine::AudioSource& source, float volume) {
    if (device != 0) {
        backend.SetVolume(source, volume);
    } else if (echo != nullptr) {
        echo->SetVolume(source, volume);
    }
}

} // namespace platform
