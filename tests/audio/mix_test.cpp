// The shipped clips through the real mixer: the worst overlaps of a battle at
// full volumes never reach full scale, and no stop, replace or volume change
// makes a step larger than the clips' own.
#include "platform/audio/mixer.h"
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

struct Cue {
    int channel;
    const char* clip;
    double at; // seconds after the start of the overlap
};

platform::ClipSamples Shipped(const std::string& name) {
    static std::map<std::string, platform::ClipSamples> bank;
    platform::ClipSamples& clip = bank[name];
    if (!clip) {
        clip = platform::MakeClip(audiotest::ShippedClipNamed(name).samples);
    }
    return clip;
}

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
    Mixer mixer(kGameRate);
    mixer.Play(0, Shipped("music_battle"), true, 1);
    std::vector<float> out = RenderMono(mixer, musicAt);
    double now = 0;
    for (const Cue& cue : cues) {
        const std::vector<float> gap = RenderMono(mixer, cue.at - now);
        out.insert(out.end(), gap.begin(), gap.end());
        now = cue.at;
        mixer.Play(cue.channel, Shipped(cue.clip), false, 1);
    }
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
    std::mt19937 random(14);
    std::uniform_real_distribution<double> musicAt(0.0, 30.0);
    std::uniform_real_distribution<double> within(0.0, 0.2);
    for (const Case& c : cases) {
        size_t limited = 0;
        for (int trial = 0; trial < 25; ++trial) {
            std::vector<Cue> cues = c.cues;
            if (c.spread) {
                for (Cue& cue : cues) {
                    cue.at = within(random);
                }
                std::sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) { return a.at < b.at; });
            }
            const std::vector<float> out = Overlap(cues, musicAt(random));
            ASSERT_EQ(audiotest::FullScaleCount(out), 0u) << c.name << ", trial " << trial;
            const double peak = audiotest::PeakDb(out);
            ASSERT_LE(peak, 20 * std::log10(Mixer::kCeiling) + 1e-4) << c.name;
            limited += peak > 20 * std::log10(Mixer::kCeiling) - 0.5 ? 1 : 0;
        }
        RecordProperty(c.name, static_cast<int>(limited));
    }
}

// The largest step the clip itself makes within 20 ms of `at` (wrapping like a loop).
float OwnStepNear(const std::vector<float>& clip, size_t at) {
    const size_t reach = kGameRate / 50;
    float largest = 0;
    for (size_t i = at + clip.size() - reach; i < at + clip.size() + reach; ++i) {
        largest = std::max(largest, std::fabs(clip[(i + 1) % clip.size()] - clip[i % clip.size()]));
    }
    return largest;
}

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
        std::uniform_real_distribution<double> when(0.05, std::min(length - 0.05, 30.0));
        for (int trial = 0; trial < 20; ++trial) {
            Mixer mixer(kGameRate);
            mixer.SetMasterGain(1); // the clips' own scale; their peaks stay under the limiter
            const Mixer::VoiceId voice = mixer.Play(1, Shipped(c.clip), true, 1);
            std::vector<float> out = RenderMono(mixer, when(random));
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
                break;
            case Then::Mute:
                mixer.SetVolume(voice, 0);
                break;
            }
            const std::vector<float> after = RenderMono(mixer, 0.1);
            out.insert(out.end(), after.begin(), after.end());
            EXPECT_LE(audiotest::LargestStep(out, at - 1), allowed * 1.05f + 1e-6f)
                << c.clip << " at " << static_cast<double>(at) / kGameRate << " s";
        }
    }
}

} // namespace
