// An audio backend that plays nothing and writes down every clip started,
// with the source's channel and volume at that moment. Tests and the headless
// platform read the record.
//
//   engine::RecordingAudioBackend audio;          // before the world: it must outlive it
//   World world;
//   world.SetAudio(&audio);
//   source->Play();
//   audio.Played().back();                         // {3, "hit", 0.8f}
//
// Lifetime: must outlive every world given it with SetAudio() (sources stop
// through it while their objects are destroyed). Main thread only.
#pragma once

#include "engine/audio.h"

#include <string>
#include <vector>

namespace engine {

struct PlayedSound {
    int channel = -1; // AudioSource::channel
    std::string clip; // the clip's name
    float volume = 1; // the source's volume when it started
    friend bool operator==(const PlayedSound& a, const PlayedSound& b) {
        return a.channel == b.channel && a.clip == b.clip && a.volume == b.volume;
    }
};

class RecordingAudioBackend final : public AudioBackend {
public:
    void Play(const AudioSource& source, const AudioClip& clip) override;
    void Stop(const AudioSource& source) override;
    void SetVolume(const AudioSource& source, float volume) override;

    // Every Play, oldest first.
    const std::vector<PlayedSound>& Played() const { return played; }
    int StopCount() const { return stops; }
    void Clear();

private:
    std::vector<PlayedSound> played;
    int stops = 0;
};

} // namespace engine
