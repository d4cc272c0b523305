// The music loops: long enough not to wear out, no phrase more than twice a
// pass, and the battle music changing with the level's group while it stays
// the scene's clip "music_battle" (what is played and traced).
#include "screens/audio_catalog.h"
#include "tests/audio/shipped_clips.h"
#include "tests/core/data_folder_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

constexpr double kShortestLoopSeconds = 30;
constexpr double kLongestLoopSeconds = 40;
constexpr int kMostPlaysOfAPhrase = 2;

TEST(MusicLoops, EveryLoopLastsThirtyToFortySeconds) {
    for (const audiotest::ShippedClip& clip : audiotest::ShippedClips()) {
        if (!clip.recipe.loop) {
            continue;
        }
        const double seconds = static_cast<double>(clip.samples.size()) / audiotest::kGameRate;
        EXPECT_GE(seconds, kShortestLoopSeconds) << clip.name;
        EXPECT_LE(seconds, kLongestLoopSeconds) << clip.name;
        EXPECT_NEAR(seconds, clip.recipe.LengthSeconds(), 1e-3) << clip.name << ": one pass is the recipe's length";
    }
}

// Counts "@NAME" and "@NAME*N" in a voice's notes: how often each pattern plays in a pass.
std::map<std::string, int> PatternPlays(const std::string& notes) {
    std::map<std::string, int> plays;
    const std::regex use("@([A-Za-z0-9_]+)(\\*([0-9]+))?");
    for (auto it = std::sregex_iterator(notes.begin(), notes.end(), use); it != std::sregex_iterator(); ++it) {
        plays[(*it)[1]] += (*it)[3].matched ? std::stoi((*it)[3]) : 1;
    }
    return plays;
}

TEST(MusicLoops, NoMelodyOrBassPhraseIsPlayedMoreThanTwiceAPass) {
    std::ifstream in(coretest::ShippedDataFolder().PathOf("audio/clips.json"));
    const nlohmann::json doc = nlohmann::json::parse(in);
    int loops = 0;
    for (const auto& clip : doc.at("clips")) {
        if (!clip.value("loop", false)) {
            continue;
        }
        ++loops;
        const std::string name = clip.at("name").get<std::string>();
        for (const auto& voice : clip.at("voices")) {
            if (voice.at("wave") == "noise") {
                continue; // drums keep their groove
            }
            const std::string notes = voice.at("notes").get<std::string>();
            // A voice of one short pattern repeated is a drum too (the kick).
            const std::map<std::string, int> plays = PatternPlays(notes);
            if (plays.size() == 1 && notes.find('@') != std::string::npos && plays.begin()->second > 4) {
                continue;
            }
            for (const auto& [pattern, count] : plays) {
                EXPECT_LE(count, kMostPlaysOfAPhrase) << name << ": phrase " << pattern;
            }
        }
    }
    EXPECT_GE(loops, 4);
}

TEST(MusicLoops, TheBattleMusicFollowsTheLevelsGroupUnderOneClipName) {
    std::set<std::string> recipes;
    for (int level = 0; level <= 21; ++level) {
        const engine::AudioClip* clip = BattleMusicFor(level);
        ASSERT_NE(clip, nullptr) << "level " << level;
        EXPECT_EQ(clip->name, "music_battle") << "level " << level << " plays and traces the scene's clip";
        recipes.insert(clip->RecipeName());
        const ClipRecipe* recipe = FindClipRecipe(clip->RecipeName());
        ASSERT_NE(recipe, nullptr) << clip->RecipeName();
        EXPECT_TRUE(recipe->sound.loop) << clip->RecipeName();
    }
    EXPECT_GE(recipes.size(), 3u) << "the first, middle and last levels have loops of their own";
    EXPECT_EQ(BattleMusicFor(0)->RecipeName(), "music_battle");
    EXPECT_NE(BattleMusicFor(21)->RecipeName(), BattleMusicFor(0)->RecipeName());
}

} // namespace
