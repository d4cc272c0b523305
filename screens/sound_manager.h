// The scene's sound: eight audio channels, the scene's clip list, the music,
// and the music and sound controls of the settings panel.
//
// Every sound request of the game is an OnPlaySound event whose InforSound
// names a channel (idSpeaker, an index into listAudioSource: 0 music, 1 to 7
// effects) and a clip (idSound, an index into this scene's listAudioClip). The
// clip is set on that channel and played from its start, cutting off what the
// channel played; channels overlap, requests on one channel replace each other.
//
//   auto* sound = object->AddComponent<SoundManager>();
//   sound->listAudioSource = {channel0, ..., channel7};      // AudioSources with channel = 0..7
//   sound->listAudioClip = SceneClips("Menu");
//   sound->sliderMusic = musicSlider;                          // optional, with its change
//   musicSlider->BindValueChanged(sound, "SliderMusic");       // notification bound to SliderMusic
//
// When it starts it reads the two stored volumes, starts clip 0 on channel 0,
// moves the sliders to the volumes (when the scene has them) and applies them.
// Only the sliders' handlers write the volume keys; the on/off buttons set a
// volume and move the slider, and the slider's notification stores it.
// Requests naming a channel or clip outside the lists are ignored.
//
// Lifetime: a scene singleton (Singleton<SoundManager>); it and its channels
// go with the scene.
#pragma once

#include "core/event_id.h"
#include "core/singleton.h"
#include "engine/audio.h"
#include "engine/ui.h"

#include <utility>
#include <vector>

class SoundManager : public Singleton<SoundManager> {
public:
    BOSSFALL_COMPONENT(SoundManager)

    static constexpr int kChannelCount = 8;
    static constexpr int kMusicChannel = 0;

    SoundManager();

    std::vector<engine::ComponentRef<engine::AudioSource>> listAudioSource; // exactly 8
    std::vector<const engine::AudioClip*> listAudioClip;
    engine::ComponentRef<engine::Slider> sliderMusic; // may be empty
    engine::ComponentRef<engine::Slider> sliderSound; // may be empty
    bool checkMusic = false;                          // true after the music button switched the music off
    bool checkSound = false;                          // true after the sound button switched the sounds off
    float numberMusic = 1;
    float numberSound = 1;
    Observer::InforSound inforSound{};

    void Start() override;

    // Plays clip idSound on channel idSpeaker.
    void Sound(const Observer::InforSound& inforsound);
    void BtnMusic();
    void BtnSound();
    void SliderMusic();
    void SliderSound();

private:
    void RegisterListener();
    void LoadSound();
    void ApplyMusicVolume();
    void ApplySoundVolume();
    // Whether a clip loops, looked up by its name once per clip: a battle plays
    // a sound for every clash.
    bool Loops(const engine::AudioClip& clip);

    std::vector<std::pair<const engine::AudioClip*, bool>> knownLoops;
};
