// The page's sound module: a WebAssembly of its own (no emscripten runtime,
// no threads) with the game's synthesiser and mixer, run off the page's main
// thread. platform/web/page/sound_worker.js synthesises the clips with it, and
// platform/web/page/sound_worklet.js mixes them in the audio worklet, so
// neither a clip's synthesis nor a stalled frame of the game reaches the
// speaker.
//
//   float* in = bossfall_sound_input(n);   // the caller writes n floats there
//   int length = bossfall_sound_synthesize(n, 44100);   // a recipe (platform/audio/recipe_wire.h)
//   const float* samples = bossfall_sound_output();
//
//   bossfall_sound_mixer(48000);
//   bossfall_sound_clip(7, length);        // the clip's samples written to bossfall_sound_input first
//   bossfall_sound_play(1, 3, 7, 0, 0.8f, -0.4f); // voice handle 1 on channel 3, a little left
//   const float* block = bossfall_sound_render(128);   // interleaved stereo
//
// A play on channel -1 takes the first free one of the mixer's channels 8 and
// up (channel 8 when none is free), as platform/audio/mixer_audio_backend.h
// does. Voice handles are the caller's; a play for a clip that has not arrived
// plays nothing (the worklet keeps it until the clip comes).
#include "platform/audio/mixer.h"
#include "platform/audio/recipe_wire.h"
#include "platform/audio/synth.h"

#include <emscripten/emscripten.h>

#include <map>
#include <memory>
#include <vector>

namespace {

std::vector<float> input;
std::vector<float> output;
std::unique_ptr<platform::Mixer> mixer;
std::map<int, platform::ClipSamples> clips;
std::map<int, platform::Mixer::VoiceId> voices;

constexpr int kFirstFreeChannel = 8; // MixerAudioBackend::kGameChannels

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE float* bossfall_sound_input(int count) {
    input.assign(static_cast<size_t>(count > 0 ? count : 0), 0.0f);
    return input.data();
}

EMSCRIPTEN_KEEPALIVE const float* bossfall_sound_output() {
    return output.data();
}

// Synthesises the recipe of the first `count` input floats; its length in samples (0 when it
// does not decode or has no length).
EMSCRIPTEN_KEEPALIVE int bossfall_sound_synthesize(int count, int rate) {
    engine::SoundRecipe recipe;
    output.clear();
    if (count < 0 || static_cast<size_t>(count) > input.size() ||
        !platform::DecodeRecipe(input.data(), static_cast<size_t>(count), recipe)) {
        return 0;
    }
    output = platform::SynthesizeClip(recipe, rate);
    return static_cast<int>(output.size());
}

EMSCRIPTEN_KEEPALIVE void bossfall_sound_mixer(int rate) {
    voices.clear();
    mixer = std::make_unique<platform::Mixer>(rate);
}

// The clip numbered `id` is the first `count` input floats.
EMSCRIPTEN_KEEPALIVE void bossfall_sound_clip(int id, int count) {
    if (count <= 0 || static_cast<size_t>(count) > input.size()) {
        clips.erase(id);
        return;
    }
    clips[id] = platform::MakeClip(std::vector<float>(input.begin(), input.begin() + count));
}

EMSCRIPTEN_KEEPALIVE void bossfall_sound_play(int handle, int channel, int clip, int loop, float volume, float pan) {
    const auto found = clips.find(clip);
    if (!mixer || found == clips.end()) {
        voices.erase(handle);
        return;
    }
    if (channel < 0) {
        channel = mixer->FreeChannel(kFirstFreeChannel, platform::Mixer::kChannels);
        if (channel < 0) {
            channel = kFirstFreeChannel;
        }
    }
    const platform::Mixer::VoiceId voice = mixer->Play(channel, found->second, loop != 0, volume, pan);
    if (voice == 0) {
        voices.erase(handle);
    } else {
        voices[handle] = voice;
    }
}

EMSCRIPTEN_KEEPALIVE void bossfall_sound_stop(int handle) {
    const auto found = voices.find(handle);
    if (mixer && found != voices.end()) {
        mixer->Stop(found->second);
        voices.erase(found);
    }
}

EMSCRIPTEN_KEEPALIVE void bossfall_sound_volume(int handle, float volume) {
    const auto found = voices.find(handle);
    if (mixer && found != voices.end()) {
        mixer->SetVolume(found->second, volume);
    }
}

EMSCRIPTEN_KEEPALIVE const float* bossfall_sound_render(int frames) {
    output.assign(static_cast<size_t>(frames > 0 ? frames : 0) * 2, 0.0f);
    if (mixer && frames > 0) {
        mixer->Render(output.data(), frames, 2);
    }
    return output.data();
}

} // extern "C"
