// Headless audio: counts and forwards every started clip.
#include "platform/headless/recording_audio_backend.h"

namespace platform {

void RecordingAudioBackend::Play(const engine::AudioSource& source, const engine::AudioClip& clip) {
    ++playCount;
    if (playObserver) {
        playObserver(source.channel, clip.name);
    }
}

} // namespace platform
