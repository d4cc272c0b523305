// The software mixer: replacing and stopping fade instead of cutting, volume
// changes ramp, loops repeat, and the limiter keeps any sum of voices under
// its ceiling while it leaves quiet sums alone.
#include "platform/audio/mixer.h"
#include "tests/audio/audio_measure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using platform::Mixer;

constexpr int kRate = 44100;
constexpr float kTwoPi = 6.2831853f;

// The length is cut to whole samples: 0.2 s gives 8820. The sine starts at zero, so a clip begins
// without a jump.
platform::ClipSamples Sine(float hz, float seconds, float amplitude) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = amplitude * std::sin(kTwoPi * hz * static_cast<float>(i) / kRate);
    }
    return platform::MakeClip(std::move(s));
}

// With a flat clip the output traces the gain itself, so fades and ramps can be read directly from
// the samples. The price is a jump at the clip's start, which some tests have to skip.
platform::ClipSamples Constant(float value, float seconds) {
    return platform::MakeClip(std::vector<float>(static_cast<size_t>(seconds * kRate), value));
}

// Mono frames of the mixer's output.
std::vector<float> Render(Mixer& mixer, float seconds) {
    // Rendering moves the mixer on, so a second call continues where the first one ended.
    const auto frames = static_cast<int>(seconds * kRate);
    std::vector<float> stereo(static_cast<size_t>(frames) * 2);
    mixer.Render(stereo.data(), frames, 2);
    std::vector<float> mono(static_cast<size_t>(frames));
    for (size_t i = 0; i < mono.size(); ++i) {
        // Every test that renders through here also checks that left and right are equal, which is
        // what allows keeping just one of them.
        EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]);
        mono[i] = stereo[2 * i];
    }
    return mono;
}

// A mixer whose output is the plain sum (unity master gain), for level checks.
struct UnityMixer : Mixer {
    UnityMixer() : Mixer(kRate) { SetMasterGain(1); }
};

TEST(Mixer, QuietSumsPassUnchangedAfterTheLookAhead) {
    UnityMixer mixer;
    const auto clip = Sine(440, 0.2f, 0.3f);
    mixer.Play(1, clip, false, 1);
    mixer.Play(2, clip, false, 0.5f);
    const std::vector<float> out = Render(mixer, 0.25f);
    // The limiter looks ahead, so the output lags by this many samples: sample i of the clip comes
    // out at i + delay. The rendered 0.25 s leaves room for that after the 0.2 s clip.
    const size_t delay = static_cast<size_t>(std::lround(Mixer::kLookAheadSeconds * kRate));
    // A 440 Hz cycle is about 100 samples long, so steps of 97 check roughly one point per cycle,
    // each at a slightly different phase.
    for (size_t i = 0; i < clip->size(); i += 97) {
        // The volumes 1 and 0.5 add up to 1.5, so the sum peaks at 0.45, quiet enough for the
        // limiter to leave it alone.
        ASSERT_NEAR(out[i + delay], (*clip)[i] * 1.5f, 1e-5f) << i;
    }
}

TEST(Mixer, NoSumOfVoicesAtFullVolumeLeavesTheCeiling) {
    struct Case {
        const char* name;
        int voices;
        float amplitude;
    };
    const Case cases[] = {{"two loud hits", 2, 0.9f},
                          {"every channel", Mixer::kChannels, 1.0f},
                          {"one at full scale", 1, 1.0f}};
    for (const Case& c : cases) {
        UnityMixer mixer;
        for (int v = 0; v < c.voices; ++v) {
            // Each voice has its own channel, so none replaces another. All are multiples of 110
            // Hz that start at zero together, so they rise together at first; two voices of 0.9
            // could reach 1.8 without a limiter.
            mixer.Play(v, Sine(110.0f * static_cast<float>(v + 1), 0.5f, c.amplitude), false, 1);
        }
        const std::vector<float> out = Render(mixer, 0.6f);
        // The comparison finds the sample largest in magnitude, which may be negative, hence the
        // outer fabs.
        const float peak = std::fabs(*std::max_element(
            out.begin(), out.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
        EXPECT_LE(peak, Mixer::kCeiling + 1e-6f) << c.name;
        EXPECT_GT(peak, Mixer::kCeiling * 0.8f) << c.name << ": limited, not muted";
        EXPECT_EQ(audiotest::FullScaleCount(out), 0u) << c.name;
        // The limiter's gain moves smoothly: no step beyond what the waves themselves make.
        EXPECT_LT(audiotest::LargestStep(out), 0.25f) << c.name;
    }
}

TEST(Mixer, ReplacingOrStoppingFadesInsteadOfCutting) {
    enum class Then { Replace, Stop, StopAll };
    for (Then then : {Then::Replace, Then::Stop, Then::StopAll}) {
        UnityMixer mixer;
        const auto music = Constant(0.5f, 2);
        const Mixer::VoiceId voice = mixer.Play(0, music, true, 1);
        std::vector<float> out = Render(mixer, 0.1f);
        if (then == Then::Replace) {
            mixer.Play(0, Constant(0, 1), false, 1); // silence: only the fade is heard
        } else if (then == Then::Stop) {
            mixer.Stop(voice);
        } else {
            mixer.StopAll();
        }
        // The id counts as stopped at once, although its fade is still to be heard in the next
        // block.
        EXPECT_FALSE(mixer.IsPlaying(voice));
        const std::vector<float> after = Render(mixer, 0.1f);
        // Joined into one run, so that a jump on the border between the two blocks would be found
        // as well.
        out.insert(out.end(), after.begin(), after.end());
        // A fade of kFadeSeconds from 0.5 moves at most this much per sample (after the clip's own start).
        const size_t started = static_cast<size_t>(std::lround(Mixer::kLookAheadSeconds * kRate)) + 1;
        EXPECT_LE(audiotest::LargestStep(out, started), 0.5f / (Mixer::kFadeSeconds * kRate) * 1.05f);
        EXPECT_NEAR(out.back(), 0.0f, 1e-6f) << "the fade is over within the block";
    }
}

TEST(Mixer, VolumeChangesRampOverTheRampTime) {
    UnityMixer mixer;
    const Mixer::VoiceId voice = mixer.Play(3, Constant(0.5f, 1), false, 1);
    // The voice must have sounded before the volume changes; a volume set before the first sample
    // applies at once, without a ramp.
    Render(mixer, 0.05f);
    mixer.SetVolume(voice, 0);
    const std::vector<float> out = Render(mixer, 0.05f); // starts 0.05 s into the clip
    const auto rampFrames = static_cast<size_t>(Mixer::kRampSeconds * kRate);
    // Dropping 0.5 evenly over rampFrames samples moves 0.5 / rampFrames each; the factor 1.05
    // leaves five percent for rounding.
    EXPECT_LE(audiotest::LargestStep(out), 0.5f / static_cast<float>(rampFrames) * 1.05f);
    EXPECT_NEAR(out.back(), 0.0f, 1e-6f);
    EXPECT_TRUE(mixer.IsPlaying(voice)) << "a voice at volume 0 still plays (it can be turned up again)";
    // Anything computed with NaN is NaN, so if this value stayed in the gain, the level of 0.5
    // expected below could not come back. The 2 that follows counts as 1.
    mixer.SetVolume(voice, std::nanf(""));
    mixer.SetVolume(voice, 2);
    EXPECT_NEAR(Render(mixer, 0.05f).back(), 0.5f, 1e-6f) << "volumes are clamped to 0..1";
}

TEST(Mixer, AVolumeSetBeforeTheFirstSampleHoldsFromTheStart) {
    UnityMixer mixer; // a scene's music starts, then the stored music volume of 0 is applied
    const Mixer::VoiceId voice = mixer.Play(0, Constant(0.5f, 1), true, 1);
    mixer.SetVolume(voice, 0);
    const std::vector<float> out = Render(mixer, 0.05f);
    // Exact zeros from the first sample on: a ramp down from volume 1 would let the start of the
    // music through.
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0; }));
}

TEST(Mixer, LoopsRepeatAndOneShotsEndAndFreeTheirChannel) {
    UnityMixer mixer;
    std::vector<float> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i) {
        // The values run from 0 to 0.099 and no two are equal, so an output sample tells which
        // position of the clip it came from.
        ramp[i] = static_cast<float>(i) / 1000.0f;
    }
    const auto clip = platform::MakeClip(ramp);
    const Mixer::VoiceId looping = mixer.Play(0, clip, true, 1);
    const Mixer::VoiceId once = mixer.Play(9, clip, false, 1);
    // The range excludes its end. From 8 on, channel 8 itself is free; 9 to 10 holds only channel
    // 9, which is taken, so the answer is -1.
    EXPECT_EQ(mixer.FreeChannel(8, Mixer::kChannels), 8);
    EXPECT_EQ(mixer.FreeChannel(9, 10), -1);
    const std::vector<float> out = Render(mixer, 0.01f);
    const size_t delay = static_cast<size_t>(std::lround(Mixer::kLookAheadSeconds * kRate));
    // Sample 250 is two passes of 100 plus 50. The one-shot ended after its 100 samples, so the
    // loop is heard alone.
    EXPECT_NEAR(out[delay + 250], ramp[50], 1e-6f) << "the third pass of the loop";
    EXPECT_TRUE(mixer.IsPlaying(looping));
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_EQ(mixer.FreeChannel(9, 10), 9);
}

TEST(Mixer, BadRequestsPlayNothing) {
    Mixer mixer(kRate);
    // An id of 0 means that nothing was started. A channel outside the range, a null clip and an
    // empty clip all end this way.
    EXPECT_EQ(mixer.Play(-1, Constant(0.5f, 1), false, 1), 0u);
    EXPECT_EQ(mixer.Play(Mixer::kChannels, Constant(0.5f, 1), false, 1), 0u);
    EXPECT_EQ(mixer.Play(1, nullptr, false, 1), 0u);
    EXPECT_EQ(mixer.Play(1, platform::MakeClip({}), false, 1), 0u);
    // Neither an unknown id nor the id 0 may disturb anything; the silent output below confirms
    // it.
    mixer.Stop(12345);
    mixer.SetVolume(0, 1);
    const std::vector<float> out = Render(mixer, 0.01f);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0; }));
}

TEST(Mixer, MoreVoicesThanSlotsTakeTheQuietestFadingOnes) {
    UnityMixer mixer;
    std::vector<Mixer::VoiceId> ids;
    // Nothing is rendered inside the loop, so no fade can finish: each replaced voice keeps its
    // slot while it waits to fade, until the slots run out and one has to be given up for the new
    // voice.
    for (int i = 0; i < Mixer::kMaxVoices + 5; ++i) {
        ids.push_back(mixer.Play(1, Constant(0.01f, 1), false, 1)); // each replaces the last
    }
    EXPECT_TRUE(mixer.IsPlaying(ids.back()));
    const std::vector<float> out = Render(mixer, 0.1f);
    // 0.1 s is enough for the remaining fades to end, so just the newest voice's 0.01 is left.
    EXPECT_NEAR(out.back(), 0.01f, 1e-6f) << "only the last one is left";
}

} // namespace
