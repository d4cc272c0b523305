// The audio backend of headless runs: plays nothing, tells an observer about
// every clip a source starts (the scenario runner traces it as
// `play CHANNEL CLIP`) and counts them.
//
//   platform::RecordingAudioBackend audio;
//   audio.SetPlayObserver([](int channel, const std::string& clip) { ... });
//   world.SetAudio(&audio);
//
// Lifetime: must outlive every world that was given it with SetAudio() (sources
// stop through it when their objects go away).
#pragma once

#include "engine/audio.h"

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

class RecordingAudioBackend final : public engine::AudioBackend {
public:
    // channel is AudioSource::channel (-1 when the source has none), clip the clip's name.
    using PlayObserver = std::function<void(int channel, const std::string& clip)>;

    void Play(const engine::AudioSource& source, const engine::AudioClip& clip) override;
    void Stop(const engine::AudioSource&) override {}
    void SetVolume(const engine::AudioSource&, float) override {}

    // An empty function removes the observer.
    void SetPlayObserver(PlayObserver observer) { playObserver = std::move(observer); }
    size_t PlayCount() const { return playCount; }

private:
    PlayObserver playObserver;
    size_t playCount = 0;
};

} // namespace platform
