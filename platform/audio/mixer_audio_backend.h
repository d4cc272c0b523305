// The engine's audio backend over the software mixer (platform/audio/mixer.h):
// every platform that makes sound uses it, and only the device that pulls
// Mixer::Render differs (SDL's callback, the web's worklet, a WAV file).
//
//   platform::Mixer mixer(44100);
//   platform::MixerAudioBackend audio(mixer, LookUpRecipe);   // clip name -> recipe
//   world.SetAudio(&audio);
//   ... the device calls mixer.Render(out, frames) ...
//
// Each clip is synthesised once, the first time it plays, and kept. A source
// on game channel 0..7 plays on that mixer channel, so a new clip on a channel
// replaces (cross-fades) the one playing there; a source without a channel
// takes a free one of the mixer's channels 8 and up. A looping source repeats
// its clip until it stops. The source's volume (0..1) is the voice's, ramped
// when it changes. `SetEcho` passes every call on to a second backend as well
// (the scenario runner's recorder, so that the plays are still traced).
//
// Lifetime: must outlive every world it is given to (sources stop through it
// while their objects are destroyed); the mixer must outlive it. Main thread only.
#pragma once

#include "engine/audio.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"

#include <functional>
#include <map>
#include <string>

namespace platform {

class MixerAudioBackend final : public engine::AudioBackend {
public:
    // False: the clip has no recipe and plays nothing.
    using RecipeLookup = std::function<bool(const std::string& clip, engine::SoundRecipe& recipe)>;

    static constexpr int kGameChannels = 8;

    MixerAudioBackend(Mixer& mixer, RecipeLookup lookup);

    void SetEcho(engine::AudioBackend* also) { echo = also; }

    void Play(const engine::AudioSource& source, const engine::AudioClip& clip) override;
    void Stop(const engine::AudioSource& source) override;
    void SetVolume(const engine::AudioSource& source, float volume) override;

    // The clip's samples at the mixer's rate, synthesised on first use; nullptr
    // when it has no recipe.
    ClipSamples SamplesOf(const std::string& clip);

private:
    Mixer& mixer;
    RecipeLookup lookup;
    engine::AudioBackend* echo = nullptr;
    std::map<std::string, ClipSamples> bank; // nullptr: no recipe
    std::map<const engine::AudioSource*, Mixer::VoiceId> voices;
};

} // namespace platform
