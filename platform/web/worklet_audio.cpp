// Sound commands to the page's audio worklet, clip recipes to its synthesis worker.
#include "platform/web/worklet_audio.h"

#include "platform/audio/recipe_wire.h"
#include "platform/web/page_calls.h"

namespace platform {

namespace {

enum Command { kPlay = 0, kStop = 1, kVolume = 2 };

} // namespace

// The numbers are thrown away: the calls are made for their side effect, sending each recipe at
// pitch 1. A name listed twice is sent once, since ClipId remembers it.
WorkletAudio::WorkletAudio(MixerAudioBackend::RecipeLookup recipes, const std::vector<std::string>& clips)
    : lookup(std::move(recipes)) {
    for (const std::string& clip : clips) {
        ClipId(clip);
    }
}

// Pitch is part of the key, so one clip at pitches 1 and 1.5 gets two numbers and two syntheses.
int WorkletAudio::ClipId(const std::string& clip, float pitch) {
    const auto key = std::make_pair(clip, pitch);
    const auto found = clipIds.find(key);
    if (found != clipIds.end()) {
        return found->second;
    }
    engine::SoundRecipe recipe;
    int id = -1;
    if (lookup && lookup(clip, recipe)) {
        // Nothing is removed from the map, so its size is a number not yet used. Clips without a
        // recipe count too: after three entries, one of them -1, the next number is 3.
        id = static_cast<int>(clipIds.size());
        const std::vector<float> wire = EncodeRecipe(pitch == 1 ? recipe : recipe.Transposed(pitch));
        bossfall_page_audio_synthesize(id, wire.data(), static_cast<int>(wire.size()));
    }
    // A -1 is remembered as well, so a missing recipe is looked up only once per pitch.
    clipIds.emplace(key, id);
    return id;
}

void WorkletAudio::Play(const engine::AudioSource& source, const engine::AudioClip& clip) {
    const int id = ClipId(clip.RecipeName(), source.pitch > 0 ? source.pitch : 1.0f);
    const auto previous = voices.find(&source);
    int channel = source.channel;
    if (channel < 0 || channel >= MixerAudioBackend::kGameChannels) {
        // A source plays one clip at a time; one without a game channel takes a free one.
        if (previous != voices.end()) {
            bossfall_page_audio_command(kStop, previous->second, 0, 0, 0, 0, 0);
        }
        channel = -1;
    }
    if (id < 0) {
        voices.erase(&source);
        return;
    }
    // A new handle for each play keeps a late stop for an earlier voice from reaching this one.
    const int handle = nextHandle++;
    bossfall_page_audio_command(kPlay, handle, channel, id, source.loop ? 1 : 0, source.volume, source.pan);
    voices[&source] = handle;
}

void WorkletAudio::Stop(const engine::AudioSource& source) {
    const auto found = voices.find(&source);
    if (found != voices.end()) {
        bossfall_page_audio_command(kStop, found->second, 0, 0, 0, 0, 0); // nothing when replaced since
        voices.erase(found);
    }
}

void WorkletAudio::SetVolume(const engine::AudioSource& source, float volume) {
    const auto found = voices.find(&source);
    if (found != voices.end()) {
        bossfall_page_audio_command(kVolume, found->second, 0, 0, 0, volume, 0);
    }
}

} // namespace platform
