// Sound on the desktop: the SDL device pulls float samples from the mixer.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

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

namespace {

// Standard error goes to /dev/null while it lives. Sound libraries under SDL
// (ALSA's above all) print lines of their own on a machine without a sound
// card; SDL's error, printed after, says what matters in one line.
class QuietStandardError {
public:
    QuietStandardError() {
#if defined(__unix__) || defined(__APPLE__)
        std::fflush(stderr);
        saved = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved >= 0 && null >= 0) {
            ::dup2(null, 2);
        }
        if (null >= 0) {
            ::close(null);
        }
#endif
    }
    ~QuietStandardError() {
#if defined(__unix__) || defined(__APPLE__)
        std::fflush(stderr);
        if (saved >= 0) {
            ::dup2(saved, 2);
            ::close(saved);
        }
#endif
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved = -1;
};

} // namespace

bool SdlAudio::Open() {
    if (device != 0) {
        return true;
    }
    if (!OpenQuietly()) {
        std::fprintf(stderr, "bossfall: no sound (%s)\n", SDL_GetError());
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

bool SdlAudio::OpenQuietly() {
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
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
        const std::string error = SDL_GetError(); // quitting the subsystem may reset it
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("%s", error.c_str());
        return false;
    }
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
