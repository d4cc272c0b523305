// The sound manager: channels and clips of a request, the music at the start,
// the stored volumes, and the on/off buttons and sliders of the settings panel
// (only the sliders' notifications write the keys).
#include "tests/screens/screen_flow_support.h"

#include "core/event_dispatcher.h"
#include "core/prefs_keys.h"
#include "engine/ui.h"
#include "scenes/sound_manager_object.h"
#include "screens/sound_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using screenstest::ScreenWorld;

// A scene with the battle's clip list (every index 0 to 18) and, when asked,
// the settings panel's two sliders authored at 1.
class SoundManagerTest : public ::testing::Test {
protected:
    // Registering only stores the builder. The lambda runs inside w.Start("Sound"), so preferences
    // and withSliders must be set before that call, and each further Start builds a new scene and
    // points the fixture's fields at it.
    void SetUp() override {
        w.world.RegisterScene("Sound", [this](engine::World& world) {
            sound = scenes::BuildSoundManager(world, "GamePlay");
            if (!withSliders) {
                return;
            }
            engine::Object* canvas = world.CreateObject("Canvas").Get();
            canvas->AddComponent<engine::Canvas>();
            music = world.CreateObject("sliderMusic", canvas)->AddComponent<engine::Slider>();
            effects = world.CreateObject("sliderSound", canvas)->AddComponent<engine::Slider>();
            // The authored value is set before the handlers are bound, so this step reaches no
            // handler and writes no key. Bound first, a change here could be stored over the
            // volume a test has prepared.
            music->SetValue(1);
            effects->SetValue(1);
            // The link runs both ways: the slider calls the manager's handler by name, and the
            // pointers assigned below let the manager move the slider when a button is pressed or
            // a stored volume is applied.
            music->BindValueChanged(sound, "SliderMusic");
            effects->BindValueChanged(sound, "SliderSound");
            sound->sliderMusic = music;
            sound->sliderSound = effects;
        });
    }

    // Requests go through the dispatcher as the game's events do, with the channel first and the
    // clip second. Both are plain ints, so swapped arguments would still compile.
    void Post(int channel, int clip) {
        Observer::EventDispatcherExtension::PostEvent(nullptr, Observer::EventID::OnPlaySound,
                                                      Observer::InforSound{channel, clip});
    }

    // Valid only after Start and for channels 0 to kChannelCount - 1. The index is not checked
    // here, and the cast would turn -1 into a huge one.
    float Volume(int channel) const { return sound->listAudioSource[static_cast<size_t>(channel)]->volume; }

    ScreenWorld w;
    // Read while the scene is being built, so changing it after Start has no effect on that scene.
    bool withSliders = true;
    // This pointer and the two below are null until Start has run. The sliders stay null when
    // withSliders is false.
    SoundManager* sound = nullptr;
    engine::Slider* music = nullptr;
    engine::Slider* effects = nullptr;
};

TEST_F(SoundManagerTest, FirstRunPlaysTheMusicAtFullVolumeAndWritesNothing) {
    w.Start("Sound");
    ASSERT_EQ(w.audio.Played().size(), 1u);
    EXPECT_EQ(w.audio.Played()[0].channel, 0);
    EXPECT_EQ(w.audio.Played()[0].clip, "music_battle");
    EXPECT_TRUE(sound->listAudioSource[0]->loop);
    EXPECT_EQ(sound->numberMusic, 1.0f);
    EXPECT_EQ(sound->numberSound, 1.0f);
    EXPECT_EQ(music->Value(), 1.0f);
    EXPECT_EQ(effects->Value(), 1.0f);
    for (int channel = 0; channel < SoundManager::kChannelCount; ++channel) {
        EXPECT_EQ(Volume(channel), 1.0f) << "channel " << channel;
    }
    // The volumes default to 1 and the sliders are authored at 1, so applying them changes no
    // slider, and without a change there is no notification to write a key.
    EXPECT_TRUE(w.writes.empty());
}

TEST_F(SoundManagerTest, StoredVolumesGoToTheMusicChannelAndTheSevenEffectChannels) {
    PrefsKeys::SetNumberMusic(w.world.Prefs(), 0.25f);
    PrefsKeys::SetNumberSound(w.world.Prefs(), 0.6f);
    w.Start("Sound");
    EXPECT_EQ(Volume(0), 0.25f);
    // Starts at 1 because channel 0 carries the music; channels 1 to 7 share the effects volume.
    for (int channel = 1; channel < SoundManager::kChannelCount; ++channel) {
        EXPECT_EQ(Volume(channel), 0.6f) << "channel " << channel;
    }
    EXPECT_EQ(music->Value(), 0.25f);
    EXPECT_EQ(effects->Value(), 0.6f);
}

TEST_F(SoundManagerTest, TheBattleMusicIsTheStoredLevelsLoopUnderTheSameClip) {
    // Levels 7 and 8 sit on either side of the change of loop, and 21 is the last level.
    const struct {
        int level;
        const char* loop;
    } cases[] = {{0, "music_battle"}, {7, "music_battle"}, {8, "music_battle_storm"}, {21, "music_battle_final"}};
    for (const auto& c : cases) {
        PrefsKeys::SetIdLevel(w.world.Prefs(), c.level);
        w.Start("Sound");
        ASSERT_FALSE(w.audio.Played().empty());
        // The clip keeps the name "music_battle" whichever loop is behind it, so the name alone
        // can't tell the loops apart. At level 8 the play is logged as "music_battle" while
        // RecipeName gives "music_battle_storm".
        EXPECT_EQ(w.audio.Played().back().clip, "music_battle") << "level " << c.level << " traces the scene's clip";
        EXPECT_EQ(sound->listAudioClip[0]->RecipeName(), c.loop) << "level " << c.level;
        // Channels 4 and 5 can play the same "hit" clip, so the pitch is what makes them sound
        // different.
        EXPECT_EQ(sound->listAudioSource[4]->pitch, 1.25f) << "the hits the fighter takes are sharper";
        EXPECT_EQ(sound->listAudioSource[5]->pitch, 1.0f);
    }
}

TEST_F(SoundManagerTest, EachRequestPlaysItsClipOnItsChannel) {
    w.Start("Sound");
    struct Case {
        int channel, clip;
        const char* name;
    };
    // A clip is not tied to one channel: clip 10 is requested on 6 and on 1, clip 5 on 4 and on 5.
    const std::vector<Case> cases = {
        {1, 1, "click"},        {2, 2, "item_pickup"}, {3, 4, "clash"},        {3, 8, "boss_death"},
        {4, 5, "hit"},          {5, 5, "hit"},         {6, 9, "skill_slash"},  {6, 10, "skill_burst"},
        {1, 10, "skill_burst"}, {6, 11, "skill_orb"},  {6, 13, "skill_lance"}, {1, 14, "heal"},
        {7, 15, "boss_blast"},  {7, 16, "boss_bolt"},  {7, 17, "boss_shot"},   {7, 18, "boss_orb"},
        {0, 6, "jingle_win"},   {0, 7, "jingle_lose"},
    };
    for (const Case& c : cases) {
        // Drops the music play of the start or the previous pass's play, so the size check below
        // counts this request alone.
        w.audio.Clear();
        Post(c.channel, c.clip);
        ASSERT_EQ(w.audio.Played().size(), 1u) << c.name;
        EXPECT_EQ(w.audio.Played()[0].channel, c.channel) << c.name;
        EXPECT_EQ(w.audio.Played()[0].clip, c.name);
        EXPECT_EQ(sound->listAudioSource[static_cast<size_t>(c.channel)]->clip->name, c.name);
    }
}

TEST_F(SoundManagerTest, ARequestReplacesItsChannelOnlyAndTheWinJingleReplacesTheMusicOnce) {
    w.Start("Sound");
    // Two requests on channel 6 with one on channel 5 between them: the second replaces
    // "skill_slash", while "hit" must keep playing.
    Post(6, 9);
    Post(5, 5);
    Post(6, 10);
    EXPECT_EQ(sound->listAudioSource[6]->clip->name, "skill_burst");
    EXPECT_TRUE(sound->listAudioSource[6]->IsPlaying());
    EXPECT_EQ(sound->listAudioSource[5]->clip->name, "hit");
    EXPECT_TRUE(sound->listAudioSource[5]->IsPlaying());

    Post(0, 6);
    EXPECT_EQ(sound->listAudioSource[0]->clip->name, "jingle_win");
    // The start leaves this source looping, so the jingle's request has to clear the flag or the
    // jingle would repeat.
    EXPECT_FALSE(sound->listAudioSource[0]->loop);
}

TEST_F(SoundManagerTest, ARequestOutsideTheListsPlaysNothing) {
    w.Start("Sound");
    w.audio.Clear();
    // Channels run from 0 to 7 and clips from 0 to 18. Each request breaks one limit by one step
    // and keeps its other number valid, so a play would show which check failed.
    Post(8, 1);
    Post(-1, 1);
    Post(1, 19);
    Post(1, -1);
    EXPECT_TRUE(w.audio.Played().empty());
}

TEST_F(SoundManagerTest, MusicButtonSwitchesOffAndOnAndTheSliderStoresIt) {
    w.Start("Sound");
    // The press requests the click, sets the flag and moves the slider to 0; the slider's
    // notification then stores the 0. A true checkMusic therefore means switched off.
    sound->BtnMusic();
    ASSERT_FALSE(w.PlaysOn(1).empty());
    EXPECT_EQ(w.PlaysOn(1).back().clip, "click");
    EXPECT_EQ(sound->numberMusic, 0.0f);
    EXPECT_EQ(music->Value(), 0.0f);
    EXPECT_TRUE(sound->checkMusic);
    EXPECT_EQ(Volume(0), 0.0f);
    EXPECT_EQ(Volume(1), 1.0f);
    // The fallback of -1 is no volume, so a key that was never written can't pass for a stored 0.
    EXPECT_EQ(w.world.Prefs().GetFloat(PrefsKeys::kNumberMusic, -1), 0.0f);

    sound->BtnMusic();
    EXPECT_EQ(sound->numberMusic, 1.0f);
    EXPECT_EQ(music->Value(), 1.0f);
    EXPECT_FALSE(sound->checkMusic);
    EXPECT_EQ(Volume(0), 1.0f);
    EXPECT_EQ(w.world.Prefs().GetFloat(PrefsKeys::kNumberMusic, -1), 1.0f);
    EXPECT_EQ(w.WritesOf(PrefsKeys::kNumberMusic).size(), 2u);
    EXPECT_TRUE(w.WritesOf(PrefsKeys::kNumberSound).empty());
}

TEST_F(SoundManagerTest, WithStoredMusicAtZeroTheFirstPressKeepsZeroAndWritesNothing) {
    PrefsKeys::SetNumberMusic(w.world.Prefs(), 0);
    w.Start("Sound");
    EXPECT_EQ(music->Value(), 0.0f);
    // Moving the slider from its authored 1 to the stored 0 notified, and the
    // notification stored the same 0 again.
    ASSERT_EQ(w.WritesOf(PrefsKeys::kNumberMusic).size(), 1u);
    EXPECT_EQ(std::get<float>(w.WritesOf(PrefsKeys::kNumberMusic)[0].value), 0.0f);

    // The flag starts false even with a stored 0, so the first press is a switch-off: 0 to 0 moves
    // no slider and stores nothing. The second press switches on, to full volume.
    sound->BtnMusic();
    EXPECT_EQ(sound->numberMusic, 0.0f);
    EXPECT_TRUE(sound->checkMusic);
    EXPECT_EQ(w.WritesOf(PrefsKeys::kNumberMusic).size(), 1u); // the slider did not change

    sound->BtnMusic();
    EXPECT_EQ(sound->numberMusic, 1.0f);
    EXPECT_EQ(Volume(0), 1.0f);
    EXPECT_EQ(w.world.Prefs().GetFloat(PrefsKeys::kNumberMusic, -1), 1.0f);
}

TEST_F(SoundManagerTest, SoundButtonPlaysTheClickBeforeTheEffectsGoSilent) {
    w.Start("Sound");
    sound->BtnSound();
    ASSERT_EQ(w.PlaysOn(1).size(), 1u);
    // The click plays on channel 1, itself an effects channel, so it must be requested before the
    // volumes drop to 0.
    EXPECT_EQ(w.PlaysOn(1)[0].volume, 1.0f); // heard at the old volume
    EXPECT_TRUE(sound->checkSound);
    EXPECT_EQ(effects->Value(), 0.0f);
    for (int channel = 1; channel < SoundManager::kChannelCount; ++channel) {
        EXPECT_EQ(Volume(channel), 0.0f) << "channel " << channel;
    }
    EXPECT_EQ(Volume(0), 1.0f);
    EXPECT_EQ(w.world.Prefs().GetFloat(PrefsKeys::kNumberSound, -1), 0.0f);

    sound->BtnSound();
    EXPECT_FALSE(sound->checkSound);
    EXPECT_EQ(Volume(3), 1.0f);
    EXPECT_EQ(w.world.Prefs().GetFloat(PrefsKeys::kNumberSound, -1), 1.0f);
}

TEST_F(SoundManagerTest, SoundSliderSetsTheEffectChannelsAndStoresTheValue) {
    w.Start("Sound");
    // Moves the slider directly, without a button. The value is passed on unchanged, which is why
    // exact float comparison works here.
    effects->SetValue(0.35f);
    for (int channel = 1; channel < SoundManager::kChannelCount; ++channel) {
        EXPECT_EQ(Volume(channel), 0.35f) << "channel " << channel;
    }
    EXPECT_EQ(Volume(0), 1.0f);
    ASSERT_EQ(w.WritesOf(PrefsKeys::kNumberSound).size(), 1u);
    EXPECT_EQ(std::get<float>(w.WritesOf(PrefsKeys::kNumberSound)[0].value), 0.35f);
    EXPECT_TRUE(w.WritesOf(PrefsKeys::kNumberMusic).empty());
}

TEST_F(SoundManagerTest, MusicSliderAtZeroIsStoredAndTheNextStartReadsZero) {
    w.Start("Sound");
    music->SetValue(0);
    EXPECT_EQ(Volume(0), 0.0f);

    // The preferences outlive the scene, so the stored 0 wins over the new slider's authored 1.
    w.Start("Sound"); // a new scene, new sliders at 1
    EXPECT_EQ(sound->numberMusic, 0.0f);
    EXPECT_EQ(music->Value(), 0.0f);
    EXPECT_EQ(Volume(0), 0.0f);
    EXPECT_FALSE(sound->checkMusic);    // the on/off flags are not stored
    EXPECT_EQ(w.PlaysOn(0).size(), 1u); // the music still starts, silent
}

TEST_F(SoundManagerTest, ASceneWithoutSlidersStillStartsItsMusicAndAppliesTheVolumes) {
    withSliders = false;
    PrefsKeys::SetNumberMusic(w.world.Prefs(), 0.5f);
    PrefsKeys::SetNumberSound(w.world.Prefs(), 0.2f);
    w.Start("Sound");
    ASSERT_EQ(w.PlaysOn(0).size(), 1u);
    EXPECT_EQ(Volume(0), 0.5f);
    EXPECT_EQ(Volume(7), 0.2f);

    sound->BtnMusic(); // no slider to move and none to store it
    // The volume still drops, so the button sets the channel itself and doesn't depend on the
    // slider's notification for it.
    EXPECT_EQ(Volume(0), 0.0f);
    // The two volumes stored before Start don't count here: the log holds only writes made since
    // then.
    EXPECT_TRUE(w.writes.empty());
}

TEST_F(SoundManagerTest, HandlersAreReachableByName) {
    w.Start("Sound");
    // Handlers are looked up by string, so renaming a method without its registered name would
    // break the bindings only at run time.
    for (const char* handler : {"BtnMusic", "BtnSound", "SliderMusic", "SliderSound"}) {
        EXPECT_TRUE(sound->HasHandler(handler)) << handler;
    }
    EXPECT_EQ(w.world.FindComponentByClass("SoundManager"), sound);
    EXPECT_EQ(SoundManager::Instance(), sound);
}

} // namespace
