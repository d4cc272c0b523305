// The engine's audio backend over the software mixer (platform/audio/mixer.h):
// every platform that makes sound uses it, and only the device that pulls
// Mixer::Render differs (SDL's callback, the web's worklet, a WAV file).
//
//   platform::Mixer mixer(44100);
//   platform::MixerAudioBackend audio(mixer, LookUpRecipe);   // clip name -> recipe
//   world.SetAudio(&audio);
//   ... the device calls mixer.Render(out, frames) ...
//
// Each clip is synthesised once, the first time it plays, and kept (by its
// recipe's name: a clip may sound by another recipe than its name's). A source
// on game channel 0..7 plays on that mixer channel, so a new clip on a channel
// replaces (cross-fades) the one playing there; a source without a channel
// takes a free one of the mixer's channels 8 and up. A looping source repeats
// its clip until it stops. The source's volume (0..1) is the voice's, ramped
// when it changes; its pan is the voice's, fixed when it starts; a source
// with a pitch other than 1 plays its clip transposed (synthesised so, once). `SetEcho` passes every call on to a second backend as well
// (the scenario runner's recorder, so that the plays are still traced).
//
// `PreloadInBackground` synthesises clips on a thread of its own ahead of their
// first play (the music loops take a tenth of a second each); a play that
// comes first waits for its clip only.
//
// Lifetime: must outlive every world it is given to (sources stop through it
// while their objects are destroyed); the mixer must outlive it. The destructor
// waits for a preload to stop. Main thread only (but for the preload's own thread).
#pragma once

#include "engine/audio.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

class MixerAudioBackend final : public engine::AudioBackend {
public:
    // False: the clip has no recipe and plays nothing.
    using RecipeLookup = std::function<bool(const std::string& clip, engine::SoundRecipe& recipe)>;

    static constexpr int kGameChannels = 8;

    MixerAudioBackend(Mixer& mixer, RecipeLookup lookup);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    // Looks up the recipes now and synthesises them on another thread, in order.
    // At most one preload runs; a second call while one runs does nothing.
    void PreloadInBackground(const std::vector<std::string>& clips);

    void SetEcho(engine::AudioBackend* also) { echo = also; }

    void Play(const engine::AudioSource& source, const engine::AudioClip& clip) override;
    void Stop(const engine::AudioSource& source) override;
    void SetVolume(const engine::AudioSource& source, float volume) override;

    // The clip's samples at the mixer's rate, `pitch` times higher, synthesised
    // on first use; nullptr when it has no recipe.
    ClipSamples SamplesOf(const std::string& clip, float pitch = 1);

private:
    struct Preload {
        std::mutex lock;
        std::condition_variable done;
        std::map<std::string, ClipSamples> ready;
        std::set<std::string> waiting; // looked up, not yet synthesised
        bool stop = false;
    };

    // The preloaded clip, waiting for it when it is still being made; false when it is not preloaded.
    bool TakePreloaded(const std::string& clip, ClipSamples& samples);

    Mixer& mixer;
    RecipeLookup lookup;
    engine::AudioBackend* echo = nullptr;
    std::map<std::pair<std::string, float>, ClipSamples> bank; // by recipe and pitch; nullptr: no recipe
    std::map<const engine::AudioSource*, Mixer::VoiceId> voices;
    Preload preload;
    std::thread preloader;
};

} // namespace platform
