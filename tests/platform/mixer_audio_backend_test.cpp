// Sources played through the mixer: game channels replace each other, sources
// without a channel share the spare ones, volumes and stops reach the voices,
// and every call is echoed to the recorder.
#include "engine/audio.h"
#include "engine/world.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/sim/recording_audio_backend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The mixer under test renders at this rate, and the tests size their buffers with it: 0.05 s is
// 2205 frames, or 4410 floats in stereo.
constexpr int kRate = 44100;

// Stands in for the game's recipes. One clip name has no recipe and returns false; all other names
// get the same tone, so a change in loudness comes from the number or volume of the voices and not
// from the clip.
bool SteadyTone(const std::string& clip, engine::SoundRecipe& recipe) {
    if (clip == "MixerBackendTest.silent") {
        return false;
    }
    engine::SoundLayer layer;
    layer.wave = engine::SoundWave::Square;
    // Equal start and end frequencies keep the pitch from sliding. At 44100 Hz a period of 441 Hz
    // is exactly 100 samples.
    layer.freq = layer.freqEnd = 441;
    layer.duration = 0.5f;
    recipe.layers = {layer};
    recipe.volume = 0.25f;
    return true;
}

class MixerAudioBackendTest : public ::testing::Test {
protected:
    // Plays of any source in the world go to the backend, which passes them on to the echo, so a
    // test can check both the sound and the record.
    MixerAudioBackendTest() {
        backend.SetEcho(&echo);
        world.SetAudio(&backend);
    }

    // A channel of -1 means the source has no game channel. The source stays silent until the test
    // plays it.
    engine::AudioSource* Source(int channel, const char* clip) {
        auto* source = world.CreateObject("Speaker")->AddComponent<engine::AudioSource>();
        source->channel = channel;
        source->clip = engine::AudioClips::Register({clip, "", 0.5f, ""});
        return source;
    }

    // Returns the peak of the second half of what it renders, so that the fades of voices just
    // started, replaced or stopped don't count. Each call also moves the mixer on: ten calls of
    // 0.05 s use up the half-second clip.
    float Level(float seconds) {
        std::vector<float> out(static_cast<size_t>(seconds * kRate) * 2);
        mixer.Render(out.data(), static_cast<int>(out.size() / 2), 2);
        float peak = 0;
        for (size_t i = out.size() / 2; i < out.size(); ++i) {
            peak = std::max(peak, std::fabs(out[i]));
        }
        return peak;
    }

    // The backend is built from the mixer, so the mixer must be declared before it. Destruction
    // runs the other way: the world goes before the backend it plays through.
    platform::Mixer mixer{kRate};
    platform::RecordingAudioBackend echo;
    platform::MixerAudioBackend backend{mixer, SteadyTone};
    engine::World world;
};

TEST_F(MixerAudioBackendTest, ClipsAreSynthesisedOnceAndKept) {
    const platform::ClipSamples first = backend.SamplesOf("MixerBackendTest.tone");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), static_cast<size_t>(kRate / 2));
    // Compares the handles, not the samples: the second request must return the very same clip.
    EXPECT_EQ(backend.SamplesOf("MixerBackendTest.tone"), first);
    EXPECT_EQ(backend.SamplesOf("MixerBackendTest.silent"), nullptr);
}

TEST_F(MixerAudioBackendTest, SourcesOnOneGameChannelReplaceEachOther) {
    engine::AudioSource* a = Source(6, "MixerBackendTest.a");
    engine::AudioSource* b = Source(6, "MixerBackendTest.b");
    engine::AudioSource* other = Source(5, "MixerBackendTest.c");
    a->Play();
    other->Play();
    const float both = Level(0.05f);
    b->Play();
    // 0.05 s is about 22 periods, so b starts nearly in step with c. Were b added beside a, the
    // peak would rise past the tolerance.
    EXPECT_NEAR(Level(0.05f), both, 0.02f) << "b took a's place; c still plays";
    a->Stop(); // a was replaced already: b keeps playing
    EXPECT_NEAR(Level(0.05f), both, 0.02f);
    ASSERT_EQ(echo.Played().size(), 3u);
    // The echo keeps plays in call order: a, c, then b at index 2, at the default volume of 1.
    EXPECT_EQ(echo.Played()[2], (platform::PlayedSound{6, "MixerBackendTest.b", 1.0f}));
}

TEST_F(MixerAudioBackendTest, VolumeAndStopReachTheVoice) {
    engine::AudioSource* source = Source(2, "MixerBackendTest.v");
    source->Play();
    const float full = Level(0.05f);
    EXPECT_GT(full, 0.05f);
    source->SetVolume(0.5f);
    // There is no new Play here: the volume must change the voice that is already sounding.
    EXPECT_NEAR(Level(0.05f), full * 0.5f, 0.01f);
    source->Stop();
    // Exact silence is expected because any fade-out has to end within the skipped first 25 ms.
    EXPECT_EQ(Level(0.05f), 0.0f);
    EXPECT_EQ(echo.StopCount(), 1);
}

TEST_F(MixerAudioBackendTest, SourcesWithoutAChannelShareTheSpareOnes) {
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 3; ++i) {
        sources.push_back(Source(-1, "MixerBackendTest.free"));
        sources.back()->Play();
    }
    const float three = Level(0.05f);
    sources[0]->Play(); // restarts on a channel of its own: still three voices
    EXPECT_NEAR(Level(0.05f), three, 0.02f);
    Source(-1, "MixerBackendTest.silent")->Play(); // no recipe: plays nothing
    EXPECT_NEAR(Level(0.05f), three, 0.02f);
}

TEST_F(MixerAudioBackendTest, PreloadedClipsAreTheSameAsThoseMadeOnFirstPlay) {
    // A second backend does the preloading, so the fixture's own can make the same clips on demand
    // for comparison.
    platform::Mixer other(kRate);
    platform::MixerAudioBackend preloading(other, SteadyTone);
    preloading.PreloadInBackground({"MixerBackendTest.p1", "MixerBackendTest.silent", "MixerBackendTest.p2"});
    preloading.PreloadInBackground({"MixerBackendTest.p3"}); // one preload at a time: made on first use
    // Asks for p2 before p1, against the preload order, so the result must not depend on how far
    // the background thread has got.
    for (const char* clip : {"MixerBackendTest.p2", "MixerBackendTest.p1", "MixerBackendTest.p3"}) {
        const platform::ClipSamples early = preloading.SamplesOf(clip);
        ASSERT_NE(early, nullptr) << clip;
        EXPECT_EQ(*early, *backend.SamplesOf(clip)) << clip;
        EXPECT_EQ(preloading.SamplesOf(clip), early) << "kept once taken";
    }
    EXPECT_EQ(preloading.SamplesOf("MixerBackendTest.silent"), nullptr);
}

TEST_F(MixerAudioBackendTest, ABackendGoneDuringAPreloadStopsIt) {
    platform::Mixer other(kRate);
    std::vector<std::string> many;
    // Enough clips that the preload is probably still running at the end of the scope. The test
    // expects nothing more than to return from there.
    for (int i = 0; i < 200; ++i) {
        many.push_back("MixerBackendTest.many" + std::to_string(i));
    }
    platform::MixerAudioBackend preloading(other, SteadyTone);
    preloading.PreloadInBackground(many);
} // the destructor stops the thread and waits for it

} // namespace

namespace {

// Counts the rising zero crossings of the left side: the tone's frequency.
int Crossings(platform::Mixer& mixer, float seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate) * 2);
    mixer.Render(out.data(), static_cast<int>(out.size() / 2), 2);
    int crossings = 0;
    // Steps by two to stay on the left side of the interleaved pairs. At 441 Hz, 0.2 s gives about
    // 88 crossings; silence gives none, since no sample is below zero.
    for (size_t i = 2; i < out.size(); i += 2) {
        crossings += out[i - 2] < 0 && out[i] >= 0 ? 1 : 0;
    }
    return crossings;
}

TEST_F(MixerAudioBackendTest, ASourcesPitchAndPanReachTheVoice) {
    engine::AudioSource* source = Source(4, "MixerBackendTest.pitched");
    source->Play();
    const int plain = Crossings(mixer, 0.2f);
    source->pitch = 1.25f;
    source->pan = -1;
    // Pitch and pan are set before this second Play, which starts a new voice with them on the
    // same channel.
    source->Play();
    (void)Crossings(mixer, 0.02f); // the plain tone fades out
    std::vector<float> out(static_cast<size_t>(0.2f * kRate) * 2);
    const int higher = Crossings(mixer, 0.2f);
    // About 88 crossings become about 110. Panning left doesn't disturb the count, which reads the
    // left side only.
    EXPECT_NEAR(static_cast<double>(higher) / plain, 1.25, 0.05) << "the clip plays a major third higher";
    mixer.Render(out.data(), static_cast<int>(out.size() / 2), 2);
    float right = 0;
    // Odd indices are the right side. The whole buffer is checked, as the earlier centred tone has
    // long faded.
    for (size_t i = 1; i < out.size(); i += 2) {
        right = std::max(right, std::fabs(out[i]));
    }
    EXPECT_EQ(right, 0.0f) << "panned hard left, nothing on the right";
}

} // namespace
