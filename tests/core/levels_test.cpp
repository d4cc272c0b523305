// The level table's rules on their own: the one reader of the stored level,
// the hand-over between a level's bosses and the level after a win. Real
// battles over all 22 levels are in tests/battle/boss_manager_test.cpp.
#include "core/levels.h"

#include "core/prefs_keys.h"
#include "engine/prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

namespace {

// Valid levels run from 0 to 21. The cases sit on both sides of the upper edge, 21 being kept and
// 22 turned into 0, and also try -1 and the two int32_t extremes.
TEST(StoredLevelRead, KeepsTheGamesLevelsAndReadsEverythingElseAsZero) {
    engine::MemoryPrefsStore prefs;
    EXPECT_EQ(PrefsKeys::GetIdLevel(prefs), 0) << "nothing stored";
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},       {7, 7},         {15, 15},      {21, 21},
                                                 {22, 0},      {25, 0},        {-1, 0},       {-3, 0},
                                                 {2000000, 0}, {INT32_MAX, 0}, {INT32_MIN, 0}};
    for (const auto& [stored, read] : cases) {
        prefs.SetInt(PrefsKeys::kIdLevel, stored);
        EXPECT_EQ(PrefsKeys::GetIdLevel(prefs), read) << stored;
    }
}

TEST(LevelTable, EveryBossButTheLastHandsOverToTheNextOne) {
    for (int32_t level = Levels::kFirstLevel; level <= Levels::kLastLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Levels::LevelBosses& bosses = Levels::BossesOf(level);
        // Fatal, because the loop below would check nothing for a level with an empty list.
        ASSERT_GE(bosses.count, 1);
        for (int32_t i = 0; i < bosses.count; ++i) {
            const int32_t boss = bosses.bosses[static_cast<size_t>(i)];
            // -100 is no boss number, so a NextBoss that returns true without filling in next
            // fails the comparison below.
            int32_t next = -100;
            const bool handsOver = Levels::NextBoss(level, boss, next);
            // With two bosses, i = 0 gives 1 < 2 and must hand over, while i = 1 gives 2 < 2 and
            // must not. NextBoss receives the boss number and not its position, so a boss listed
            // twice in one level cannot meet these checks.
            EXPECT_EQ(handsOver, i + 1 < bosses.count) << "boss " << boss;
            if (handsOver) {
                EXPECT_EQ(next, bosses.bosses[static_cast<size_t>(i + 1)]);
            }
        }
    }
    int32_t next = -100;
    EXPECT_FALSE(Levels::NextBoss(21, 0, next)) << "a boss that is not the level's wins it";
    // The successor comes from the level's own list and not from counting up: 7 is followed by 0
    // here.
    EXPECT_TRUE(Levels::NextBoss(15, 7, next));
    EXPECT_EQ(next, 0) << "level 15 goes from the last boss back to the first";
}

TEST(LevelTable, AWinLeadsToTheNextLevelAndAfterTheLastBackToTheFirst) {
    EXPECT_EQ(Levels::LevelAfterWin(0), 1);
    EXPECT_EQ(Levels::LevelAfterWin(20), 21);
    EXPECT_EQ(Levels::LevelAfterWin(21), 0);
}

} // namespace
