#include "engine/audio.h"

#include "engine/named_registry.h"
#include "engine/world.h"

#include <algorithm>

namespace engine {

namespace {
detail::NamedRegistry<AudioClip>& Registry() {
    static detail::NamedRegistry<AudioClip> registry;
    return registry;
}

// Keeps a volume in 0..1; NaN reads as silence.
float ClampVolume(float value) {
    return value >= 0 ? std::min(value, 1.0f) : 0.0f;
}
} // namespace

const AudioClip* AudioClips::Register(AudioClip clip) {
    return Registry().Register(std::move(clip));
}

const AudioClip* AudioClips::Get(const std::string& name) {
    return Registry().Get(name);
}

// A source that is not active and enabled plays nothing, like one without a clip.
void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) {
        return;
    }
    playing = true;
    if (AudioBackend* backend = GetWorld().Audio()) {
        backend->Play(*this, *clip);
    }
}

void AudioSource::Stop() {
    if (!playing) {
        return;
    }
    playing = false;
    if (AudioBackend* backend = GetWorld().Audio()) {
        backend->Stop(*this);
    }
}

void AudioSource::SetVolume(float value) {
    volume = ClampVolume(value);
    if (AudioBackend* backend = GetWorld().Audio()) {
        backend->SetVolume(*this, volume);
    }
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace engine
