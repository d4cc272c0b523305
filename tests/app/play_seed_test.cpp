// The seed of a game played by hand: --seed when given, else a fresh one per
// game, told in a line that says how to use it again. (Scripts and the
// autoplay player keep theirs: the scenario traces stay as recorded.)
#include "app/play_seed.h"
#include "engine/random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(PlayedGameSeed, IsTheGivenOneOrANewOneEachGame) {
    EXPECT_EQ(app::PlayedGameSeed(7), 7u);
    EXPECT_EQ(app::PlayedGameSeed(0), 0u);
    std::set<uint64_t> seen;
    for (int game = 0; game < 50; ++game) {
        seen.insert(app::PlayedGameSeed(std::nullopt));
    }
    EXPECT_EQ(seen.size(), 50u) << "no two games share a seed";
}

// Games with fresh seeds draw other numbers: the first battle's arena and the
// boss's moves come from these draws.
TEST(PlayedGameSeed, FreshSeedsGiveOtherBattles) {
    std::set<int> firstDraws;
    for (int game = 0; game < 20; ++game) {
        engine::Random::Seed(app::FreshSeed());
        int draws = 0;
        for (int i = 0; i < 4; ++i) {
            draws = draws * 100 + engine::Random::Range(0, 100);
        }
        firstDraws.insert(draws);
    }
    EXPECT_GT(firstDraws.size(), 15u);
}

TEST(PlayedGameSeed, TheLogLineNamesTheSeedAndHowToPlayItAgain) {
    EXPECT_EQ(app::PlayedGameSeedLine(18446744073709551615ULL),
              "bossfall: this game's random seed is 18446744073709551615 (--seed 18446744073709551615, or "
              "?seed=18446744073709551615 on the web page, starts a game with it again)");
}

} // namespace
