/*
 * Turns the scene's sound requests into playback on a fixed set of channels, and keeps the music
 * and effects volumes in step between the store, the sliders and the channels. Starting registers
 * the listener, then reads the volumes and asks for the scene's music through that same request
 * path. A button or slider changes a volume member, and the Apply methods copy it to the channels.
 * Playing a clip leaves volume alone, so a new clip inherits what its channel was last given.
 */
#include "screens/sound_manager.h"

#include "core/event_dispatcher.h"
#include "core/prefs_keys.h"
#include "core/sounds.h"
#include "engine/world.h"
#include "screens/audio_catalog.h"

SoundManager::SoundManager() {
    RegisterHandler("BtnMusic", [this](int) { BtnMusic(); });
    RegisterHandler("BtnSound", [this](int) { BtnSound(); });
    RegisterHandler("SliderMusic", [this](int) { SliderMusic(); });
    RegisterHandler("SliderSound", [this](int) { SliderSound(); });
}

void SoundManager::Start() {
    // Must come before LoadSound, which posts the scene's music as an ordinary request that this
    // listener answers.
    RegisterListener();
    LoadSound();
}

void SoundManager::RegisterListener() {
    Observer::EventDispatcherExtension::RegisterListener(
        this, Observer::EventID::OnPlaySound,
        Observer::EventCallback::Typed<Observer::InforSound>(
            this, [this](const Observer::InforSound& request) { Sound(request); }));
}

void SoundManager::LoadSound() {
    const engine::PrefsStore& prefs = GetWorld().Prefs();
    numberMusic = PrefsKeys::GetNumberMusic(prefs);
    numberSound = PrefsKeys::GetNumberSound(prefs);
    Sounds::Post(this, Sounds::SceneMusic, inforSound);
    // A scene without the sliders skips them both.
    if (engine::Slider* music = sliderMusic.Get()) {
        music->SetValue(numberMusic);
        if (engine::Slider* sound = sliderSound.Get()) {
            sound->SetValue(numberSound);
        }
    }
    // Applied directly as well, because a scene without sliders gets no notification to do it.
    ApplyMusicVolume();
    ApplySoundVolume();
}

void SoundManager::Sound(const Observer::InforSound& inforsound) {
    const int32_t channel = inforsound.idSpeaker;
    const int32_t clip = inforsound.idSound;
    if (channel < 0 || static_cast<size_t>(channel) >= listAudioSource.size() || clip < 0 ||
        static_cast<size_t>(clip) >= listAudioClip.size()) {
        return;
    }
    engine::AudioSource* source = listAudioSource[static_cast<size_t>(channel)].Get();
    const engine::AudioClip* audioClip = listAudioClip[static_cast<size_t>(clip)];
    if (!source || !audioClip) {
        return;
    }
    source->clip = audioClip;
    // Loop and pan are set for every request, or the channel would keep those of the clip it
    // played before.
    source->loop = Loops(*audioClip);
    source->pan = Sounds::RequestPan(); // where the asker stands; centred for music and screens
    source->Play();
}

bool SoundManager::Loops(const engine::AudioClip& clip) {
    // Clips are matched by address, so the list gains one entry per distinct clip and the search
    // stays short.
    for (const auto& [known, loops] : knownLoops) {
        if (known == &clip) {
            return loops;
        }
    }
    const bool loops = ClipLoops(clip);
    knownLoops.emplace_back(&clip, loops);
    return loops;
}

void SoundManager::BtnMusic() {
    Sounds::Post(this, Sounds::Click, inforSound);
    // Switching back on gives full volume, not the earlier level: a slider at 0.4 goes to 0, then
    // to 1.
    numberMusic = checkMusic ? 1.0f : 0.0f;
    if (engine::Slider* music = sliderMusic.Get()) {
        music->SetValue(numberMusic); // its notification stores the volume
    }
    checkMusic = !checkMusic;
    ApplyMusicVolume();
}

void SoundManager::BtnSound() {
    Sounds::Post(this, Sounds::Click, inforSound); // the click plays before the volume changes
    engine::Slider* sound = sliderSound.Get();
    if (checkSound) {
        numberSound = 1;
        if (sound) {
            sound->SetValue(1);
        }
        checkSound = false;
    } else {
        checkSound = true;
        numberSound = 0;
        if (sound) {
            sound->SetValue(0);
        }
    }
    ApplySoundVolume();
}

void SoundManager::SliderMusic() {
    engine::Slider* music = sliderMusic.Get();
    if (!music) {
        return;
    }
    numberMusic = music->Value();
    ApplyMusicVolume();
    PrefsKeys::SetNumberMusic(GetWorld().Prefs(), numberMusic);
}

void SoundManager::SliderSound() {
    engine::Slider* sound = sliderSound.Get();
    if (!sound) {
        return;
    }
    numberSound = sound->Value();
    ApplySoundVolume();
    PrefsKeys::SetNumberSound(GetWorld().Prefs(), numberSound);
}

void SoundManager::ApplyMusicVolume() {
    // Guards the index below, since a scene may leave the channel list empty.
    if (!listAudioSource.empty()) {
        if (engine::AudioSource* music = listAudioSource[kMusicChannel].Get()) {
            music->SetVolume(numberMusic);
        }
    }
}

void SoundManager::ApplySoundVolume() {
    // Starts at 1 because channel 0 carries the music, which has its own volume.
    for (size_t i = 1; i < listAudioSource.size(); ++i) {
        if (engine::AudioSource* source = listAudioSource[i].Get()) {
            source->SetVolume(numberSound);
        }
    }
}
