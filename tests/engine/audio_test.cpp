// Audio: the clip registry, sources playing through the backend, and the
// recording backend's record of channel, clip and volume.
#include "engine/audio.h"
#include "engine/world.h"
#include "platform/sim/recording_audio_backend.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;
using enginetest::kStep;
using platform::PlayedSound;
using platform::RecordingAudioBackend;

TEST(AudioTest, ClipsKeepTheirAddressWhenRegisteredAgain) {
    const AudioClip* first = AudioClips::Register({"AudioTest.hit", "sounds/hit.json", 0.4f, ""});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AudioClips::Get("AudioTest.hit"), first);
    const AudioClip* again = AudioClips::Register({"AudioTest.hit", "sounds/hit2.json", 0.6f, ""});
    EXPECT_EQ(again, first) << "updated in place: sources holding it see the new clip";
    // Read through the pointer from the first registration, which shows that the stored clip
    // itself was changed.
    EXPECT_EQ(first->file, "sounds/hit2.json");
    EXPECT_EQ(first->lengthSeconds, 0.6f);
    EXPECT_EQ(AudioClips::Get("AudioTest.none"), nullptr);
}

// A world with a recording backend and one source on channel 3, its clip already set, so a test
// only has to call Play.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        world.SetAudio(&audio);
        speaker = world.CreateObject("Speaker3");
        source = speaker->AddComponent<AudioSource>();
        source->clip = AudioClips::Register({"AudioTest.skill", "", 1.0f, ""});
        source->channel = 3;
    }

    // Members are destroyed in reverse order of declaration, so this has to stay above world,
    // which was given its address.
    RecordingAudioBackend audio; // outlives the world
    World world;
    ObjectRef speaker;
    AudioSource* source = nullptr;
};

// Only Play adds a record, with the volume at that moment: the 1.0 that 1.5 is clamped to never
// appears, while a play at volume 0 is still recorded.
TEST_F(AudioSourceTest, EveryPlayReachesTheBackendWithChannelClipAndVolume) {
    source->volume = 0.8f;
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->SetVolume(0.35f);
    source->Play(); // restarts: heard again
    source->SetVolume(1.5f);
    EXPECT_EQ(source->volume, 1.0f) << "volumes are kept in 0..1";
    source->SetVolume(-1);
    EXPECT_EQ(source->volume, 0.0f);
    source->Play();
    EXPECT_EQ(audio.Played(), (std::vector<PlayedSound>{{3, "AudioTest.skill", 0.8f},
                                                        {3, "AudioTest.skill", 0.35f},
                                                        {3, "AudioTest.skill", 0.0f}}));
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrWhileInactive) {
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    source->clip = AudioClips::Get("AudioTest.skill");
    speaker->SetActive(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // Disabled before the object is activated again, so in the last case the source's own flag is
    // all that keeps it silent.
    source->SetEnabled(false);
    speaker->SetActive(true);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(audio.Played().empty());
}

TEST_F(AudioSourceTest, StopsWhenStoppedDeactivatedOrDestroyed) {
    source->Play();
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.StopCount(), 1);
    source->Stop();
    EXPECT_EQ(audio.StopCount(), 1) << "stopping a silent source tells nobody";

    // Each way of stopping needs a fresh Play first, since a silent source would leave the count
    // where it was.
    source->Play();
    speaker->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.StopCount(), 2);

    speaker->SetActive(true);
    source->Play();
    world.Destroy(speaker);
    // The stop is counted after a step has followed Destroy.
    world.Step(kStep);
    EXPECT_EQ(audio.StopCount(), 3);
}

// SetAudio is not called here, so Play, SetVolume and Stop have to work with no backend to tell.
TEST(AudioTest, PlaysWithoutABackend) {
    World world;
    auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->clip = AudioClips::Register({"AudioTest.quiet", "", 1.0f, ""});
    source->Play();
    source->SetVolume(0.5f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

} // namespace
