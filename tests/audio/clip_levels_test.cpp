// Every shipped clip on its own: loudness at its target, heard on a small
// speaker, clean (no full scale, no offset, no click at its ends or where a
// loop meets itself), distinct where the events differ, and the noise shaped.
// `--gtest_also_run_disabled_tests --gtest_filter=*PrintClipTable` prints the
// designer's table (peak, loudness, small-speaker loss) of every clip.
#include "tests/audio/audio_measure.h"
#include "tests/audio/shipped_clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace {

using audiotest::kGameRate;
using audiotest::ShippedClip;
using audiotest::ShippedClipNamed;
using audiotest::ShippedClips;

constexpr double kLoudnessTolerance = 1.5;
// A loss of 10 dB leaves a tenth of the clip's power above the corner.
constexpr double kMostSpeakerLoss = 10; // dB lost through the 500 Hz high-pass

bool IsMusic(const ShippedClip& clip) {
    return clip.level == "music" || clip.level == "battle_music";
}

// Counts how often the levels name each clip, then strikes off the shipped ones. A clip without a
// target reads 0 here, because the map lookup inserts it; whatever is left at the end is a target
// without a clip.
TEST(ClipLevels, TargetsNameEveryClipOnceAndKeepTheMixApart) {
    std::map<std::string, int> named;
    for (const audiotest::LoudnessLevel& level : audiotest::LoudnessLevels()) {
        for (const std::string& clip : level.clips) {
            ++named[clip];
        }
    }
    for (const ShippedClip& clip : ShippedClips()) {
        EXPECT_EQ(named[clip.name], 1) << clip.name << " has one loudness target";
        named.erase(clip.name);
    }
    // The message is evaluated only when the check fails, so begin() then has an element to point
    // to.
    EXPECT_TRUE(named.empty()) << "targets for clips that do not exist, such as " << named.begin()->first;

    // These compare the targets with each other, not the rendered sound;
    // EveryClipMeetsItsLoudnessTarget ties the clips to them.
    const double combat = audiotest::LevelLufs("combat");
    const double battleMusic = audiotest::LevelLufs("battle_music");
    EXPECT_GE(combat - battleMusic, 2) << "the battle's music sits 2 to 4 LU under the effects at their loudest moments";
    EXPECT_LE(combat - battleMusic, 4);
    const double big = audiotest::LevelLufs("big") - combat;
    EXPECT_GE(big, 2) << "big events stand a few dB above the common ones";
    EXPECT_LE(big, 6);
    // A click's 50 ms count as a whole 400 ms window: no quieter than the music's
    // loudest moments, it stands some 9 dB above the music while it sounds.
    EXPECT_GE(audiotest::LevelLufs("interface") - audiotest::LevelLufs("music"), 0)
        << "a click is heard over the menu music";
}

TEST(ClipLevels, EveryClipMeetsItsLoudnessTarget) {
    std::map<std::string, std::pair<double, double>> musicRange; // group -> quietest, loudest
    for (const ShippedClip& clip : ShippedClips()) {
        const double lufs = audiotest::LoudestMomentary(clip.samples, kGameRate);
        EXPECT_NEAR(lufs, clip.targetLufs, kLoudnessTolerance) << clip.name << " (" << clip.level << ")";
        if (IsMusic(clip)) {
            // The first track of a group sets both ends of the range to its own loudness; later
            // ones find the entry present and only widen it.
            auto [range, added] = musicRange.try_emplace(clip.level, lufs, lufs);
            range->second.first = std::min(range->second.first, lufs);
            range->second.second = std::max(range->second.second, lufs);
        }
    }
    // The tolerance alone would let two tracks with the same target stand 3 LU apart, one 1.5
    // above and one 1.5 below, so the spread within a group is checked separately.
    for (const auto& [group, range] : musicRange) {
        EXPECT_LE(range.second - range.first, 1.0) << "the tracks of " << group << " stand within 1 LU";
    }
}

TEST(ClipLevels, EveryClipIsHeardOnASmallSpeaker) {
    for (const ShippedClip& clip : ShippedClips()) {
        EXPECT_LE(audiotest::SmallSpeakerLoss(clip.samples, kGameRate), kMostSpeakerLoss)
            << clip.name << " keeps enough energy above 500 Hz";
    }
}

TEST(ClipLevels, EveryClipAndMusicVoiceCarriesOnAPhoneSpeaker) {
    const double most = audiotest::MostPhoneCurveLossDb();
    ASSERT_GT(most, 0);
    for (const audiotest::SoundPart& part : audiotest::PhoneParts()) {
        EXPECT_LE(audiotest::PhoneCurveLoss(part.samples, kGameRate), most)
            << part.name << " keeps its level through a phone speaker";
    }
}

TEST(ClipLevels, EveryClipIsCleanOnItsOwn) {
    for (const ShippedClip& clip : ShippedClips()) {
        const std::vector<float>& s = clip.samples;
        // Must stop the test here: front(), back() and the divisions by the size below need at
        // least one sample.
        ASSERT_FALSE(s.empty()) << clip.name;
        EXPECT_LE(audiotest::PeakDb(s), -1.0) << clip.name << " leaves headroom";
        double sum = 0, power = 0;
        for (float x : s) {
            sum += x;
            power += static_cast<double>(x) * x;
        }
        const double mean = sum / static_cast<double>(s.size());
        // The offset is judged against the clip's own RMS: at an RMS of 0.1 the mean must stay
        // below 0.0051. The small constant keeps the limit above zero for a nearly silent clip.
        EXPECT_LT(std::fabs(mean), 0.05 * std::sqrt(power / static_cast<double>(s.size())) + 1e-4)
            << clip.name << " has no offset";
        // The clip's largest inner step is the yardstick for its edges. Starting from silence is a
        // step of |front|, ending is one of |back|, and a loop's seam is the step from the last
        // sample to the first; none may stand out from the steps inside.
        const float ownStep = audiotest::LargestStep(s);
        EXPECT_LE(std::fabs(s.front()), ownStep) << clip.name << " starts without a click";
        EXPECT_LE(std::fabs(s.back()), ownStep) << clip.name << " ends without a click";
        if (clip.recipe.loop) {
            EXPECT_LE(std::fabs(s.front() - s.back()), ownStep)
                << clip.name << ": the loop meets without a click";
            EXPECT_GE(static_cast<double>(s.size()) / kGameRate, 30.0)
                << clip.name << " loops over 30 s or more";
        }
    }
}

// What the ear tells sounds apart by: power per octave band (and above 11 kHz) and
// per stretch of time (the first 25 ms to 0.6 s), each in dB relative to the
// whole, no lower than -30.
std::vector<double> Fingerprint(const std::vector<float>& s) {
    std::vector<double> bands;
    double total = 0;
    for (float x : s) {
        total += static_cast<double>(x) * x;
    }
    // Holds the power above the last edge handled. Each band is what the next high-pass takes
    // away, so the bands add up to the total apart from the floors.
    double above = total;
    // The edges run 177, 354, 708, 1416, 2832, 5664 and 11328. The first band is thus everything
    // below 177 Hz, and the push after the loop adds what lies above 11328 Hz.
    for (double edge = 177; edge < 20000; edge *= 2) {
        const std::vector<float> high = audiotest::HighPass(s, kGameRate, edge);
        double next = 0;
        for (float x : high) {
            next += static_cast<double>(x) * x;
        }
        // The 1e-12 keeps the logarithm defined when a band is empty or the difference comes out
        // slightly negative. The floor of -30 makes two bands that are both negligible count as
        // equal.
        bands.push_back(std::max(-30.0, 10 * std::log10(std::max(above - next, 1e-12) / total)));
        above = next;
    }
    bands.push_back(std::max(-30.0, 10 * std::log10(std::max(above, 1e-12) / total)));
    const double stretches[] = {0, 0.025, 0.075, 0.15, 0.3, 0.6};
    for (size_t i = 0; i + 1 < std::size(stretches); ++i) {
        double power = 0;
        // A clip that ends before a stretch begins leaves the loop without a pass, and the stretch
        // reads -30. The vector therefore has 13 entries, 8 bands and 5 stretches, whatever the
        // clip's length.
        const auto end = std::min(s.size(), static_cast<size_t>(stretches[i + 1] * kGameRate));
        for (auto at = static_cast<size_t>(stretches[i] * kGameRate); at < end; ++at) {
            power += static_cast<double>(s[at]) * s[at];
        }
        bands.push_back(std::max(-30.0, 10 * std::log10(std::max(power, 1e-12) / total)));
    }
    return bands;
}

TEST(ClipLevels, FightSoundsAreEachRecognisable) {
    const char* const sounds[] = {"skill_slash", "boss_bolt", "clash", "hit", "boss_shot", "boss_blast"};
    for (size_t a = 0; a < std::size(sounds); ++a) {
        for (size_t b = a + 1; b < std::size(sounds); ++b) {
            const std::vector<double> x = Fingerprint(ShippedClipNamed(sounds[a]).samples);
            const std::vector<double> y = Fingerprint(ShippedClipNamed(sounds[b]).samples);
            // The largest single difference decides, not an average: one band or stretch where the
            // powers differ about sixteenfold, which is 12 dB, is enough to tell two sounds apart.
            // Both fingerprints have the same length, so they can be compared entry by entry.
            double widest = 0;
            for (size_t i = 0; i < x.size(); ++i) {
                widest = std::max(widest, std::fabs(x[i] - y[i]));
            }
            EXPECT_GE(widest, 12) << sounds[a] << " and " << sounds[b] << " differ by " << widest << " dB:"
                                  << " differ by 12 dB or more in some octave or stretch of time";
        }
    }
}

TEST(ClipLevels, NoiseIsShapedAndTheBossFallsWithAThump) {
    for (const char* clip : {"boss_death", "clash", "card_swipe", "skill_slash", "hit"}) {
        // A share of 0.05 puts the power above 10 kHz about 13 dB under the whole clip.
        EXPECT_LT(audiotest::PowerShareAbove(ShippedClipNamed(clip).samples, kGameRate, 10000), 0.05)
            << clip << " is no static";
    }
    const std::vector<float>& death = ShippedClipNamed("boss_death").samples;
    // The filter rolls off gradually, so this share also takes in some of the power just above 200
    // Hz.
    const double belowTwoHundred = 1 - audiotest::PowerShareAbove(death, kGameRate, 200);
    EXPECT_GT(belowTwoHundred, 0.3) << "the boss falls with a low thump";
}

// GoogleTest skips tests with the DISABLED_ prefix unless asked to run them. This one checks
// nothing; it only prints.
TEST(ClipLevels, DISABLED_PrintClipTable) {
    std::vector<audiotest::ClipFigures> rows;
    for (const ShippedClip& clip : ShippedClips()) {
        rows.push_back(audiotest::Measure(clip.name, clip.samples, kGameRate));
        // The last column is the recipe volume that would bring the clip to its target, if
        // loudness follows volume: a clip measured 6 dB too quiet gets its volume multiplied by
        // about 2.
        std::printf("%-15s target %6.1f  measured %6.1f  volume %.3f -> %.3f\n", clip.name.c_str(),
                    clip.targetLufs, rows.back().loudness, clip.recipe.volume,
                    clip.recipe.volume * std::pow(10.0, (clip.targetLufs - rows.back().loudness) / 20));
    }
    std::printf("%s", audiotest::FormatTable(rows).c_str());
    for (const audiotest::SoundPart& part : audiotest::PhoneParts()) {
        std::printf("%-24s phone-curve loss %5.1f dB\n", part.name.c_str(),
                    audiotest::PhoneCurveLoss(part.samples, kGameRate));
    }
}

} // namespace
