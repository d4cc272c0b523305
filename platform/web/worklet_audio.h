// The game's sound in the page, off the page's main thread: the clips are
// synthesised in a worker and mixed in an audio worklet, both running the
// sound module (platform/web/worklet/sound_module.cpp); this backend only
// hands over what the game asks for.
//
//   platform::WorkletAudio audio(app::LookUpRecipe, app::ClipNames());   // every clip sent for synthesis
//   world.SetAudio(&audio);
//
// Every clip's recipe goes to the worker once, at construction (a clip that is
// not in the list goes at its first play); the worker hands the samples to the
// worklet as a transferred buffer. Plays, stops and volume changes go to the
// worklet through its port in the order the game made them (a play with its
// source's pan; a source's pitch is a clip of its own), with the
// channels of platform/audio/mixer_audio_backend.h: a source on game channel
// 0..7 plays on that mixer channel, one without takes a free channel of 8 and
// up. The page (platform/web/page/game.js) holds the game's frames until the
// worker has made every clip sent at construction, so no frame can play a
// clip that is not there.
//
// Where the browser has no audio worklet the page says so and the game uses
// platform::WebAudio (platform/web/web_audio.h) instead.
//
// Lifetime: must outlive every world it serves. Main thread only.
#pragma once

#include "engine/audio.h"
#include "platform/audio/mixer_audio_backend.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

class WorkletAudio final : public engine::AudioBackend {
public:
    WorkletAudio(MixerAudioBackend::RecipeLookup lookup, const std::vector<std::string>& clips);
    WorkletAudio(const WorkletAudio&) = delete;
    WorkletAudio& operator=(const WorkletAudio&) = delete;

    void Play(const engine::AudioSource& source, const engine::AudioClip& clip) override;
    void Stop(const engine::AudioSource& source) override;
    void SetVolume(const engine::AudioSource& source, float volume) override;

private:
    // The number in the worklet of the recipe at `pitch`, sent for synthesis when
    // new; -1 when it has no recipe.
    int ClipId(const std::string& clip, float pitch = 1);

    MixerAudioBackend::RecipeLookup lookup;
    std::map<std::pair<std::string, float>, int> clipIds; // by recipe and pitch
    std::map<const engine::AudioSource*, int> voices; // source -> the worklet's voice handle
    int nextHandle = 1;
};

} // namespace platform
