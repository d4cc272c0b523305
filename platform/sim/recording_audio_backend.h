// The audio backend of headless runs and of the tests: plays nothing, writes
// down every clip a source starts (with the source's channel and volume at that
// moment), tells an observer about it (the scenario runner traces it as
// `play CHANNEL CLIP`) and counts starts and stops.
//
//   platform::RecordingAudioBackend audio;        // before the world: it must outlive it
//   audio.SetPlayObserver([](int channel, const std::string& clip) { ... });
//   World world;
//   world.SetAudio(&audio);
//   source->Play();
//   audio.Played().back();                         // {3, "hit", 0.8f}
//
// A long run that only needs the observer turns the record off
// (SetKeepRecord(false)) so it does not grow for ever; the counts still count.
//
// Lifetime: must outlive every world given it with SetAudio() (sources stop
// through it while their objects are destroyed). Main thread only.
#pragma once

#include "engine/audio.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct PlayedSound {
    int channel = -1; // AudioSource::channel
    std::string clip; // the clip's name
    float volume = 1; // the source's volume when it started
    friend bool operator==(const PlayedSound& a, const PlayedSound& b) {
        return a.channel == b.channel && a.clip == b.clip && a.volume == b.volume;
    }
};

class RecordingAudioBackend final : public engine::AudioBackend {
public:
    // channel is AudioSource::channel (-1 when the source has none), clip the clip's name.
    using PlayObserver = std::function<void(int channel, const std::string& clip)>;

    void Play(const engine::AudioSource& source, const engine::AudioClip& clip) override;
    void Stop(const engine::AudioSource& source) override;
    // The source keeps its own volume; nothing to record until it plays again.
    void SetVolume(const engine::AudioSource&, float) override {}

    // An empty function removes the observer.
    void SetPlayObserver(PlayObserver observer) { playObserver = std::move(observer); }
    // Whether Played() keeps growing; on until turned off.
    void SetKeepRecord(bool keep) { keepRecord = keep; }

    // Every Play while the record was kept, oldest first.
    const std::vector<PlayedSound>& Played() const { return played; }
    size_t PlayCount() const { return playCount; }
    int StopCount() const { return stops; }
    // Empties the record and the counts.
    void Clear();

private:
    PlayObserver playObserver;
    std::vector<PlayedSound> played;
    bool keepRecord = true;
    size_t playCount = 0;
    int stops = 0;
};

} // namespace platform
