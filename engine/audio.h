// Audio: clips, sources and the backend that plays them.
//
//   const AudioClip* hit = AudioClips::Get("hit");     // registered from data at start-up
//   auto* source = obj->AddComponent<AudioSource>();
//   source->clip = hit; source->volume = 0.8f; source->channel = 3;
//   source->Play();                                      // the backend plays it (or nothing, headless)
//
// Lifetime: clips live for the whole run in the registry; a source stops when
// its object is deactivated or destroyed.
#pragma once

#include "engine/component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    std::string file; // a sound file under data/, or empty for a synthesised recipe
    float lengthSeconds = 0;
    // The recipe that makes its sound when it is not the one of its name: one
    // clip slot of a scene sounding differently by level (the battle's music).
    std::string recipe;

    const std::string& RecipeName() const { return recipe.empty() ? name : recipe; }
};

// The one registry of clips by name.
class AudioClips {
public:
    static const AudioClip* Register(AudioClip clip);
    // nullptr when no clip has that name.
    static const AudioClip* Get(const std::string& name);
};

class AudioSource;

// Implemented by the platform (SDL mixer on the desktop, a recorder in headless runs).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(const AudioSource& source, const AudioClip& clip) = 0;
    virtual void Stop(const AudioSource& source) = 0;
    virtual void SetVolume(const AudioSource& source, float volume) = 0;
};

class AudioSource : public Component {
public:
    BOSSFALL_COMPONENT(AudioSource)

    const AudioClip* clip = nullptr;
    float volume = 1; // 0..1
    bool loop = false;
    int channel = -1; // the game's channel number, for traces; -1 when it has none
    float pan = 0;    // -1 left .. 1 right: where the next play is heard (0: centred)
    float pitch = 1;  // the clip played this many times higher (a setting of the source)

    // Starts the clip from the beginning (restarting it if it plays).
    void Play();
    void Stop();
    void SetVolume(float value);
    bool IsPlaying() const { return playing; }

    void OnDisable() override;

private:
    bool playing = false;
};

} // namespace engine
