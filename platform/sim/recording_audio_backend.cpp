/*
 * Turns each clip start into a count, an optional record entry and an observer call, in that
 * order, so the observer already finds the count and record updated.
 */
#include "platform/sim/recording_audio_backend.h"

namespace platform {

void RecordingAudioBackend::Play(const engine::AudioSource& source, const engine::AudioClip& clip) {
    ++playCount;
    if (keepRecord) {
        played.push_back({source.channel, clip.name, source.volume});
    }
    if (playObserver) {
        playObserver(source.channel, clip.name);
    }
}

void RecordingAudioBackend::Stop(const engine::AudioSource&) {
    ++stops;
}

void RecordingAudioBackend::Clear() {
    played.clear();
    playCount = 0;
    stops = 0;
}

} // namespace platform
