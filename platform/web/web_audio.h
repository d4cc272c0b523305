// The game's sound in a page without AudioWorklet (elsewhere
// platform/web/worklet_audio.h plays it off the main thread): the software
// mixer (platform/audio/mixer.h) pulled by the page's Web Audio graph
// (platform/web/page/game.js, a script processor that asks for one block of
// samples at a time on the page's thread).
//
//   platform::WebAudio audio(app::LookUpRecipe);   // at the page's sample rate
//   world.SetAudio(&audio.Backend());
//   // the page calls bossfall_web_audio_render(frames) for every block it plays
//
// Browsers start sound only after an input: the page's audio context is
// resumed by the first key, button, touch or click, and suspended while the
// page is hidden. Until the
// first block is pulled, what plays waits in the mixer.
//
// Lifetime: one per page (Instance() after construction); must outlive every
// world it serves. Main thread only.
#pragma once

#include "platform/audio/mixer.h"
#include "platform/audio/mixer_audio_backend.h"

#include <vector>

namespace platform {

class WebAudio {
public:
    WebAudio(int sampleRate, MixerAudioBackend::RecipeLookup lookup);
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    // The page's audio, or nullptr before one was made.
    static WebAudio* Instance();

    MixerAudioBackend& Backend() { return backend; }
    // `frames` interleaved stereo frames, valid until the next call.
    const float* Render(int frames);

private:
    Mixer mixer;
    MixerAudioBackend backend;
    std::vector<float> block;
};

} // namespace platform
