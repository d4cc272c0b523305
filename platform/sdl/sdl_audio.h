// The desktop's audio: an SDL audio device whose callback pulls the game's
// software mixer (platform/audio/mixer.h); the clips are synthesised from
// their recipes by platform/audio.
//
//   platform::SdlAudio audio(LookUpRecipe);       // clip name -> recipe; false plays nothing
//   audio.Open();                                 // false (one line on stderr): runs silently
//   world.SetAudio(&audio);
//
// What plays where (channels, replacing, loops, volumes, fades, limiter) is
// platform::MixerAudioBackend's and platform::Mixer's. `SetEcho` passes every
// call on to a second backend as well (the scenario runner's recorder, so that
// a script in the window still traces its plays), also when there is no device.
//
// Lifetime: must outlive every world it is given to (sources stop through it
// while their objects are destroyed). The destructor fades out what still
// plays (about 40 ms) and closes the device.
#pragma once

#include "engine/audio.h"
#include "platform/audio/mixer.h"
#include "platform/audio/mixer_audio_backend.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class SdlAudio final : public engine::AudioBackend {
public:
    static constexpr int kSampleRate = 44100;

    explicit SdlAudio(MixerAudioBackend::RecipeLookup lookup);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the sound device; false (with one line on standard error) when there
    // is none, and then every play is silent.
    bool Open();
    bool IsOpen() const { return device != 0; }
    void SetEcho(engine::AudioBackend* also);
    // Synthesises the clips ahead of their first play, on another thread (see MixerAudioBackend).
    void PreloadInBackground(const std::vector<std::string>& clips) { backend.PreloadInBackground(clips); }

    void Play(const engine::AudioSource& source, const engine::AudioClip& clip) override;
    void Stop(const engine::AudioSource& source) override;
    void SetVolume(const engine::AudioSource& source, float volume) override;

private:
    // Opens the device with standard error silenced; false with SDL's error set.
    bool OpenQuietly();
    void Close();

    Mixer mixer;
    MixerAudioBackend backend;
    engine::AudioBackend* echo = nullptr;
    uint32_t device = 0; // SDL_AudioDeviceID; 0 when closed
};

} // namespace platform
