// The desktop's audio backend: SDL_mixer playing clips synthesised from their
// recipes (platform/sdl/clip_synth.h).
//
//   platform::SdlAudio audio([](const std::string& clip, platform::SynthRecipe& recipe) {
//       return LookUpRecipe(clip, recipe);        // false: a clip without a recipe plays nothing
//   });
//   audio.Open();                                 // false (one line on stderr): runs silently
//   world.SetAudio(&audio);
//
// Each clip is synthesised once, the first time it plays, and kept. A source
// on game channel 0..7 plays on that mixer channel, so a new clip on a channel
// replaces the one playing there; a source without a channel takes any free
// one of eight more. A looping source repeats its clip (the scene music on
// channel 0) until it stops. The source's volume (0..1) is the channel's.
// `SetEcho` passes every call on to a second backend as well (the scenario
// runner's recorder, so that a script in the window still traces its plays).
//
// Lifetime: must outlive every world it is given to (sources stop through it
// while their objects are destroyed). The destructor stops all sound and
// closes the device.
#pragma once

#include "engine/audio.h"
#include "platform/sdl/clip_synth.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace platform {

class SdlAudio final : public engine::AudioBackend {
public:
    using RecipeLookup = std::function<bool(const std::string& clip, SynthRecipe& recipe)>;

    static constexpr int kGameChannels = 8;
    static constexpr int kSampleRate = 44100;

    explicit SdlAudio(RecipeLookup lookup);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the sound device; false (with one line on standard error) when there
    // is none, and then every play is silent.
    bool Open();
    bool IsOpen() const { return open; }
    void SetEcho(engine::AudioBackend* also) { echo = also; }

    void Play(const engine::AudioSource& source, const engine::AudioClip& clip) override;
    void Stop(const engine::AudioSource& source) override;
    void SetVolume(const engine::AudioSource& source, float volume) override;

private:
    struct Sound {
        std::vector<int16_t> pcm; // interleaved stereo
        Mix_Chunk* chunk = nullptr;
    };
    struct Playing {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* ChunkOf(const engine::AudioClip& clip);
    // The mixer channel the source is heard on now, or -1.
    int ChannelOf(const engine::AudioSource& source) const;
    void Close();

    RecipeLookup lookup;
    engine::AudioBackend* echo = nullptr;
    bool open = false;
    std::map<std::string, std::unique_ptr<Sound>> sounds; // nullptr chunk: no recipe
    std::map<const engine::AudioSource*, Playing> playing;
};

} // namespace platform
