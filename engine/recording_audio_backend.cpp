#include "engine/recording_audio_backend.h"

namespace engine {

void RecordingAudioBackend::Play(const AudioSource& source, const AudioClip& clip) {
    played.push_back({source.channel, clip.name, source.volume});
}

void RecordingAudioBackend::Stop(const AudioSource&) {
    ++stops;
}

// The source keeps its own volume; nothing to record until it plays again.
void RecordingAudioBackend::SetVolume(const AudioSource&, float) {}

void RecordingAudioBackend::Clear() {
    played.clear();
    stops = 0;
}

} // namespace engine
