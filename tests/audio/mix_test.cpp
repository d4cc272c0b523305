// The shipped clips through the real mixer: the worst overlaps of a battle at
// full volumes never reach full scale, and no stop, replace or volume change
// makes a step larger than the clips' own.
#include "platform/audio/loudness_meter.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"
#include "screens/audio_catalog.h"
#include "tests/audio/audio_measure.h"
#include "tests/audio/shipped_clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using audiotest::kGameRate;
using platform::Mixer;

// One effect to start during an overlap. Overlap renders the time between neighbouring cues, so a
// list must not go back in time; cues with equal times start in the same frame.
struct Cue {
    int channel;
    const char* clip;
    double at; // seconds after the start of the overlap
};

// Converts each clip once and keeps it for the whole test run, since the trials below play the
// same few clips many times. The lookup inserts an empty entry for a new name, which is then
// filled.
platform::ClipSamples Shipped(const std::string& name) {
    static std::map<std::string, platform::ClipSamples> bank;
    platform::ClipSamples& clip = bank[name];
    if (!clip) {
        clip = platform::MakeClip(audiotest::ShippedClipNamed(name).samples);
    }
    return clip;
}

// Renders the next stretch and keeps the left side only. The mixer moves on with each call, so
// consecutive results join into one continuous signal. The left side is enough here because the
// callers play without a pan.
std::vector<float> RenderMono(Mixer& mixer, double seconds) {
    const auto frames = static_cast<int>(std::lround(seconds * kGameRate));
    std::vector<float> stereo(static_cast<size_t>(std::max(frames, 0)) * 2);
    mixer.Render(stereo.data(), frames, 2);
    std::vector<float> mono(stereo.size() / 2);
    for (size_t i = 0; i < mono.size(); ++i) {
        mono[i] = stereo[2 * i];
    }
    return mono;
}

// The music from `musicAt` seconds in, then the cues (in order of time), at full volumes.
std::vector<float> Overlap(const std::vector<Cue>& cues, double musicAt) {
    // The master gain stays at its default here, unlike in the step tests below, so the overlaps
    // are heard at the mixer's normal level.
    Mixer mixer(kGameRate);
    mixer.Play(0, Shipped("music_battle"), true, 1);
    std::vector<float> out = RenderMono(mixer, musicAt);
    double now = 0;
    for (const Cue& cue : cues) {
        // Everything up to the cue has to be rendered before Play, because a clip starts at the
        // mixer's current position.
        const std::vector<float> gap = RenderMono(mixer, cue.at - now);
        out.insert(out.end(), gap.begin(), gap.end());
        now = cue.at;
        mixer.Play(cue.channel, Shipped(cue.clip), false, 1);
    }
    // Lets the effects sound on for 1.5 s after the last cue, so that peaks which come later than
    // the onset are measured too.
    const std::vector<float> tail = RenderMono(mixer, 1.5);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

TEST(BattleMix, WorstOverlapsNeverReachFullScale) {
    struct Case {
        const char* name;
        std::vector<Cue> cues;
        bool spread; // the cues move at random within 200 ms
    };
    const Case cases[] = {
        {"a boss kill over the music: the last hit and the boss's death in one frame",
         {{5, "hit", 0}, {3, "boss_death", 0}},
         false},
        {"three effects within 200 ms", {{2, "item_pickup", 0}, {5, "hit", 0}, {7, "boss_shot", 0}}, true},
        {"every channel at once",
         {{1, "heal", 0},
          {2, "item_pickup", 0},
          {3, "boss_death", 0},
          {4, "hit", 0},
          {5, "hit", 0},
          {6, "skill_orb", 0},
          {7, "boss_blast", 0}},
         false},
    };
    // The fixed seed makes a failing trial repeat on the next run. One generator serves all cases
    // in turn, so adding a draw or a case shifts the values of those after it.
    std::mt19937 random(14);
    std::uniform_real_distribution<double> musicAt(0.0, 30.0);
    std::uniform_real_distribution<double> within(0.0, 0.2);
    for (const Case& c : cases) {
        size_t limited = 0;
        for (int trial = 0; trial < 25; ++trial) {
            // Works on a copy because the times are overwritten in each trial.
            std::vector<Cue> cues = c.cues;
            if (c.spread) {
                for (Cue& cue : cues) {
                    cue.at = within(random);
                }
                // Random times come out in any order, while Overlap needs them ascending.
                std::sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) { return a.at < b.at; });
            }
            const std::vector<float> out = Overlap(cues, musicAt(random));
            ASSERT_EQ(audiotest::FullScaleCount(out), 0u) << c.name << ", trial " << trial;
            const double peak = audiotest::PeakDb(out);
            // The mixer's ceiling is the stricter bound, with 0.0001 dB left for rounding.
            ASSERT_LE(peak, 20 * std::log10(Mixer::kCeiling) + 1e-4) << c.name;
            // Counts the trials whose peak comes within 0.5 dB of the ceiling, a sign that the
            // overlap was loud enough to put the limiter to work. The count is only recorded in
            // the test report; no check depends on it.
            limited += peak > 20 * std::log10(Mixer::kCeiling) - 0.5 ? 1 : 0;
        }
        RecordProperty(c.name, static_cast<int>(limited));
    }
}

// The largest step the clip itself makes within 20 ms of `at` (wrapping like a loop).
float OwnStepNear(const std::vector<float>& clip, size_t at) {
    const size_t reach = kGameRate / 50;
    float largest = 0;
    // Adding the clip's size before subtracting keeps the unsigned index from wrapping below zero.
    // With a clip of 44100, a reach of 882 and `at` 0, i runs from 43218 to 44981: the last 882
    // steps, including the seam from sample 44099 back to 0, and then the first ones.
    for (size_t i = at + clip.size() - reach; i < at + clip.size() + reach; ++i) {
        largest = std::max(largest, std::fabs(clip[(i + 1) % clip.size()] - clip[i % clip.size()]));
    }
    return largest;
}

// Plays a clip up to a random moment, acts on it, renders on and compares the steps from there
// with those the clip makes around the same place. A cut without a fade would show as one larger
// step.
TEST(BattleMix, StopsReplacesAndMutesMakeNoStepLargerThanTheClipsOwn) {
    enum class Then { Stop, ReplaceWithJingle, Mute };
    struct Case {
        const char* clip;
        Then then;
        const char* replacement;
    };
    const Case cases[] = {
        {"music_select", Then::Stop, ""}, // the level select ends as the battle starts
        {"music_battle", Then::ReplaceWithJingle, "jingle_win"},
        {"music_battle", Then::ReplaceWithJingle, "jingle_lose"},
        {"music_menu", Then::Mute, ""}, // the music button
        {"music_shop", Then::Stop, ""},
        {"boss_death", Then::Stop, ""},
        {"heal", Then::ReplaceWithJingle, "skill_slash"}, // one effect channel's clip replaced
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        const std::vector<float>& own = audiotest::ShippedClipNamed(c.clip).samples;
        const float replacementStep =
            c.then == Then::ReplaceWithJingle
                ? audiotest::LargestStep(audiotest::ShippedClipNamed(c.replacement).samples)
                : 0.0f;
        const double length = static_cast<double>(own.size()) / kGameRate;
        // Keeps 50 ms away from both ends. The lower bound must exceed the mixer's look-ahead, or
        // `at - delay` would wrap below zero; the clip must be longer than 0.1 s for the bounds to
        // be in order.
        std::uniform_real_distribution<double> when(0.05, std::min(length - 0.05, 30.0));
        for (int trial = 0; trial < 20; ++trial) {
            Mixer mixer(kGameRate);
            mixer.SetMasterGain(1); // the clips' own scale; their peaks stay under the limiter
            // Looped even for effects, which matches the wrapping in OwnStepNear.
            const Mixer::VoiceId voice = mixer.Play(1, Shipped(c.clip), true, 1);
            std::vector<float> out = RenderMono(mixer, when(random));
            // Index of the first sample rendered after the action.
            const size_t at = out.size();
            // Where the clip is heard now: the limiter's look-ahead delays it.
            const size_t delay = static_cast<size_t>(std::lround(Mixer::kLookAheadSeconds * kGameRate));
            // While the old clip fades out the new one starts: their steps may add.
            const float allowed = OwnStepNear(own, at - delay) + replacementStep;
            switch (c.then) {
            case Then::Stop:
                mixer.Stop(voice);
                break;
            case Then::ReplaceWithJingle:
                mixer.Play(1, Shipped(c.replacement), false, 1);
                // Playing on the same channel is what replaces the old clip.
                break;
            case Then::Mute:
                mixer.SetVolume(voice, 0);
                break;
            }
            // The action is heard only after the look-ahead, so this stretch has to outlast the
            // look-ahead and the fade together if either is lengthened.
            const std::vector<float> after = RenderMono(mixer, 0.1);
            out.insert(out.end(), after.begin(), after.end());
            // Starting at `at - 1` takes in the join between the two renders. The 5 percent and
            // the small constant allow for rounding and for the fade's own slope.
            EXPECT_LE(audiotest::LargestStep(out, at - 1), allowed * 1.05f + 1e-6f)
                << c.clip << " at " << static_cast<double>(at) / kGameRate << " s";
        }
    }
}

} // namespace

namespace {

std::vector<float> RenderStereo(Mixer& mixer, double seconds) {
    const auto frames = static_cast<int>(std::lround(seconds * kGameRate));
    std::vector<float> stereo(static_cast<size_t>(std::max(frames, 0)) * 2);
    mixer.Render(stereo.data(), frames, 2);
    return stereo;
}

// Feed counts frames, hence half the number of samples. Both channels are measured as rendered,
// while audiotest::LoudestMomentary assumes two equal ones.
double LoudnessOfStereo(const std::vector<float>& stereo) {
    platform::LoudnessMeter meter(kGameRate, false);
    meter.Feed(stereo.data(), stereo.size() / 2);
    return meter.LoudestMomentary();
}

TEST(BattleMix, HitsLandingInOneFrameAreOneOnsetAsLoudAsOneHit) {
    // Over the battle music, as in a battle; `count` plays of the hit in one frame.
    const auto hitsInOneFrame = [](int count) {
        Mixer mixer(kGameRate);
        mixer.Play(0, Shipped("music_battle"), true, 1);
        (void)RenderStereo(mixer, 0.5);
        // Nothing is rendered between the plays, so all of them fall into one frame on the same
        // channel.
        for (int i = 0; i < count; ++i) {
            mixer.Play(5, Shipped("hit"), false, 1);
        }
        // The measured stretch begins with the hit and is longer than the 400 ms window. The
        // limiter's count, in contrast, covers the music before it too, which is the same for
        // every `count`.
        const std::vector<float> out = RenderStereo(mixer, 0.6);
        return std::make_pair(LoudnessOfStereo(out), mixer.LimiterStats().reducedFrames);
    };
    // One hit is the reference. Two identical hits simply added would double the amplitude, about
    // 6 dB more, far outside the 0.1 dB allowed below.
    const auto [one, oneLimited] = hitsInOneFrame(1);
    for (int count : {2, 3, 10}) {
        const auto [many, manyLimited] = hitsInOneFrame(count);
        EXPECT_GE(many, one - 0.1) << count << " hits in one frame are at least as loud as one";
        EXPECT_LE(many, one + 0.1) << count << " hits in one frame make one onset";
        EXPECT_EQ(manyLimited, oneLimited) << "the limiter has no more to do for " << count << " hits";
    }
}

TEST(BattleMix, AHitAlreadyHeardIsStillFadedOutWhenReplaced) {
    Mixer mixer(kGameRate);
    // At gain 1 and volume 1 the new hit alone would come out as its own samples, which the
    // comparison at the end relies on.
    mixer.SetMasterGain(1);
    mixer.Play(5, Shipped("hit"), false, 1);
    (void)RenderStereo(mixer, 0.05);
    mixer.Play(5, Shipped("hit"), false, 1);
    std::vector<float> left;
    // Half the fade only, so the old hit is still sounding throughout.
    const std::vector<float> out = RenderStereo(mixer, Mixer::kFadeSeconds / 2);
    for (size_t i = 0; i < out.size(); i += 2) {
        left.push_back(out[i]);
    }
    const std::vector<float>& hit = audiotest::ShippedClipNamed("hit").samples;
    const size_t delay = static_cast<size_t>(std::lround(Mixer::kLookAheadSeconds * kGameRate));
    const size_t at = static_cast<size_t>(0.05 * kGameRate) - delay;
    // The old hit, still fading, adds to the new one: the output is not the new hit alone.
    double differs = 0;
    // Output before `delay` stems from before the second Play; from there on, sample i carries the
    // new hit's sample i - delay. Half the fade must be longer than the look-ahead, or nothing is
    // compared and the test fails.
    for (size_t i = delay; i < left.size(); ++i) {
        differs = std::max(differs, static_cast<double>(std::fabs(left[i] - hit[i - delay])));
    }
    EXPECT_GT(differs, 0.01) << "the hit heard since " << at << " fades instead of stopping dead";
}

TEST(StereoMix, PanLawKeepsTheNearSideAndNeverCancelsInMono) {
    struct Case {
        float pan;
        float left, right;
    };
    // The near side stays at 1 and only the far side drops, to 0.541196 or about -5.3 dB at half
    // pan. A pan that is not a number counts as centred, and 7 is held to 1.
    const Case cases[] = {
        {0, 1, 1},
        {1, 0, 1},
        {-1, 1, 0},
        {0.5f, 0.541196f, 1},
        {-0.5f, 1, 0.541196f},
        {std::nanf(""), 1, 1},
        {7, 0, 1},
    };
    for (const Case& c : cases) {
        // Starts outside the valid range, so a gain that PanGains left unset would fail the
        // checks.
        float left = -1, right = -1;
        Mixer::PanGains(c.pan, left, right);
        EXPECT_NEAR(left, c.left, 1e-4) << "pan " << c.pan;
        EXPECT_NEAR(right, c.right, 1e-4) << "pan " << c.pan;
        EXPECT_GE(left, 0) << "no side is inverted: the mono sum cannot cancel";
        EXPECT_GE(right, 0);
        EXPECT_LE(std::max(left, right), 1.0f) << "a pan never raises a peak";
    }
    // Rendered: a hit at the boss's side and one at the fighter's, summed to
    // mono, keep at least the level of one side alone.
    Mixer mixer(kGameRate);
    mixer.SetMasterGain(1);
    mixer.Play(5, Shipped("hit"), false, 1, 0.6f);
    mixer.Play(4, Shipped("hit"), false, 1, -0.6f);
    std::vector<float> mono(static_cast<size_t>(0.3 * kGameRate));
    Mixer again(kGameRate);
    again.SetMasterGain(1);
    // The reference is a single hit panned right, so its right channel, at index 2i + 1, carries
    // it at the near side's gain.
    again.Play(5, Shipped("hit"), false, 1, 0.6f);
    std::vector<float> oneSide(mono.size() * 2);
    mixer.Render(mono.data(), static_cast<int>(mono.size()), 1);
    again.Render(oneSide.data(), static_cast<int>(mono.size()), 2);
    double monoPower = 0, rightPower = 0;
    for (size_t i = 0; i < mono.size(); ++i) {
        monoPower += static_cast<double>(mono[i]) * mono[i];
        rightPower += static_cast<double>(oneSide[2 * i + 1]) * oneSide[2 * i + 1];
    }
    // If the pan inverted one of the sides, the two equal hits would cancel and monoPower would
    // drop towards zero.
    EXPECT_GE(monoPower, 0.99 * rightPower) << "the two hits summed to mono reinforce each other";
}

TEST(StereoMix, HitsOnTheFighterAndOnTheBossAreHeardOnTheirSides) {
    // Channel 4: the boss hit the fighter (left); channel 5: the fighter hit the boss (right).
    const auto sides = [](int channel, float pan) {
        Mixer mixer(kGameRate);
        mixer.Play(channel, Shipped("hit"), false, 1, pan);
        const std::vector<float> out = RenderStereo(mixer, 0.3);
        double left = 0, right = 0;
        for (size_t i = 0; i < out.size(); i += 2) {
            left += static_cast<double>(out[i]) * out[i];
            right += static_cast<double>(out[i + 1]) * out[i + 1];
        }
        // Right over left in dB, so a negative value leans left.
        return 10 * std::log10(right / left);
    };
    const double onFighter = sides(4, -0.5f);
    const double onBoss = sides(5, 0.5f);
    // Half pan sets the sides about 5.3 dB apart by the gains checked above, which leaves some
    // margin around 4.
    EXPECT_LT(onFighter, -4) << "the hit the fighter takes leans left";
    EXPECT_GT(onBoss, 4) << "the hit the boss takes leans right";
}

} // namespace

namespace {

TEST(StereoMix, TheHitTheFighterTakesIsSharperThanTheHitOnTheBoss) {
    // Told apart on a single speaker too: channel 4 plays its clips transposed up.
    float pitch = 1;
    // If the scene sets nothing for channel 4, pitch stays 1 and the semitone check fails, since
    // log2(1) is 0.
    for (const ChannelSetting& setting : SceneChannels("GamePlay")) {
        if (setting.channel == 4) {
            pitch = setting.pitch;
        }
    }
    // Two semitones are a ratio of about 1.12. The absolute value accepts either direction; that
    // the hit goes up is shown by the power share below.
    EXPECT_GE(std::fabs(12 * std::log2(pitch)), 2) << "at least two semitones apart";
    const audiotest::ShippedClip& hit = audiotest::ShippedClipNamed("hit");
    // Synthesizes the transposed recipe directly, without the mixer, so the shares compare the
    // bare clips.
    const std::vector<float> taken = platform::SynthesizeClip(hit.recipe.Transposed(pitch), kGameRate);
    ASSERT_EQ(taken.size(), hit.samples.size()) << "the timing stays";
    const double given = audiotest::PowerShareAbove(hit.samples, kGameRate, 1000);
    const double sharper = audiotest::PowerShareAbove(taken, kGameRate, 1000);
    // A share of 0.30, for example, has to rise above 0.36.
    EXPECT_GT(sharper, given * 1.2) << "more of the transposed hit lies above 1 kHz";
    EXPECT_LE(audiotest::PhoneCurveLoss(taken, kGameRate), audiotest::MostPhoneCurveLossDb());
}

} // namespace
