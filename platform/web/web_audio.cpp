// The page's sound: the mixer and the block the page's audio graph pulls.
#include "platform/web/web_audio.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace platform {

namespace {
WebAudio* current = nullptr;
constexpr int kLargestBlock = 16384;
} // namespace

WebAudio::WebAudio(int sampleRate, MixerAudioBackend::RecipeLookup lookup)
    : mixer(sampleRate), backend(mixer, std::move(lookup)) {
    current = this;
}

WebAudio::~WebAudio() {
    if (current == this) {
        current = nullptr;
    }
}

WebAudio* WebAudio::Instance() {
    return current;
}

const float* WebAudio::Render(int frames) {
    frames = std::clamp(frames, 0, kLargestBlock);
    block.resize(static_cast<size_t>(frames) * 2);
    mixer.Render(block.data(), frames);
    return block.data();
}

} // namespace platform

// The page's audio graph asks for the next `frames` stereo frames; nullptr without sound.
extern "C" EMSCRIPTEN_KEEPALIVE const float* bossfall_web_audio_render(int frames) {
    platform::WebAudio* audio = platform::WebAudio::Instance();
    return audio != nullptr ? audio->Render(frames) : nullptr;
}
