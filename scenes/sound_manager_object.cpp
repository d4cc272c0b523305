/*
 * Builds one sound object per call: the audio catalogue is loaded first, then the channels are
 * created, and last the scene's pitches and clips are filled in.
 */
#include "scenes/sound_manager_object.h"

#include "core/prefs_keys.h"
#include "engine/audio.h"
#include "engine/world.h"
#include "screens/audio_catalog.h"
#include "screens/sound_manager.h"

namespace scenes {

SoundManager* BuildSoundManager(engine::World& world, const std::string& scene) {
    LoadAudioCatalog();
    engine::Object* object = world.CreateObject("SoundManager").Get();
    auto* sound = object->AddComponent<SoundManager>();
    for (int channel = 0; channel < SoundManager::kChannelCount; ++channel) {
        engine::Object* child = world.CreateObject("Channel" + std::to_string(channel), object).Get();
        auto* source = child->AddComponent<engine::AudioSource>();
        source->channel = channel;
        // Pushed in channel order, so an entry's index equals its channel number; the pitch loop
        // below indexes the list by that number.
        sound->listAudioSource.push_back(source);
    }
    for (const ChannelSetting& setting : SceneChannels(scene)) {
        sound->listAudioSource[static_cast<size_t>(setting.channel)]->pitch = setting.pitch;
    }
    // Has to come before the music swap, which replaces entry 0 of this list.
    sound->listAudioClip = SceneClips(scene);
    // The battle's music (clip 0) is the loop of the stored level's group.
    if (!sound->listAudioClip.empty() && sound->listAudioClip[0] != nullptr &&
        sound->listAudioClip[0]->name == kBattleMusic) {
        sound->listAudioClip[0] = BattleMusicFor(PrefsKeys::GetIdLevel(world.Prefs()));
    }
    return sound;
}

} // namespace scenes
