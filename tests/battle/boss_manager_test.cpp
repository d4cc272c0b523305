/*
 * Plays boss battles in a BossArena and checks which bosses the manager spawns, in what order, and
 * what happens to the portrait and the win panel. Most tests build an arena for a level and step
 * it once so that the start steps run, then post hits or events and read the results from the
 * manager, the children of the boss root and the arena's log. A beaten boss leads to the next
 * through OnNextBoss, whose number is one below the boss to spawn.
 */
#include "battle/boss_manager.h"

#include "battle/boss_controller.h"
#include "boss_arena.h"
#include "core/prefs_keys.h"

#include <gtest/gtest.h>
#include <limits>

#include <ostream>
#include <string>
#include <vector>

namespace {

using bosstest::BossArena;

struct ChainCase {
    int level;
    // Its size sets how many rounds the chain test plays. The first entry also decides the
    // portrait's size for the whole level.
    std::vector<int> bosses;       // in the order they are fought
    // One entry per hand-over, so one fewer than the bosses. Each is the coming boss minus one:
    // boss 1 is announced by 0, and boss 0 by -1.
    std::vector<int32_t> nextBoss; // the values of OnNextBoss, in order
};

// GoogleTest finds this by argument-dependent lookup and prints it in failure messages in place of
// the raw bytes.
void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

std::string ChainName(const ::testing::TestParamInfo<ChainCase>& info) {
    return "Level" + std::to_string(info.param.level);
}

class BossManagerChain : public ::testing::TestWithParam<ChainCase> {};

// Each boss is beaten by posting the fighter's hits; the next one appears
// after the death routine's hand-over, and the last one wins once.
TEST_P(BossManagerChain, FightsTheLevelsBossesInOrder) {
    const ChainCase& c = GetParam();
    BossArena arena;
    arena.Build(c.level);
    arena.Step();
    EXPECT_EQ(arena.manager->idLevel, c.level);

    // Round i starts with i defeated bosses and the living one as the last child. The checks
    // therefore come before the hit, which changes that state.
    for (size_t i = 0; i < c.bosses.size(); ++i) {
        SCOPED_TRACE("boss " + std::to_string(i) + " of the level");
        const int b = c.bosses[i];
        std::vector<BossController*> bosses = arena.Bosses();
        // Must be an ASSERT, because back() on an empty list below would be undefined.
        ASSERT_EQ(bosses.size(), i + 1) << "one more child of \"Boss\" per boss, after the authored one";
        BossController* boss = bosses.back();
        ASSERT_EQ(boss->idBoss, b);
        EXPECT_EQ(arena.manager->objBoss.Get(), &boss->GetObject());
        EXPECT_EQ(BossArena::IsTurned(boss->GetObject()), b == 5) << "only boss 5 is turned";
        EXPECT_EQ(arena.Portrait()->sprite, &arena.portraits[static_cast<size_t>(b)]);
        EXPECT_EQ(boss->idLevel, c.level);
        for (size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(bosses[j]->GetObject().ActiveSelf()) << "a defeated boss stays, deactivated";
            EXPECT_TRUE(bosses[j]->isDie);
        }
        EXPECT_EQ(arena.log.winPanels, 0);

        arena.PostHit(100000); // every boss listens; the defeated ones ignore it
        // Long enough for the death routine to put the boss away and hand over, so the next round
        // finds its boss already spawned.
        arena.StepSeconds(1.3);
        EXPECT_FALSE(boss->GetObject().ActiveSelf());
    }

    EXPECT_EQ(arena.log.nextBoss, c.nextBoss);
    // Logged once per level, however many bosses it has; the hand-overs between bosses show up in
    // nextBoss instead.
    EXPECT_EQ(arena.log.dieBoss, 1);
    EXPECT_EQ(arena.log.winPanels, 1);
    ASSERT_EQ(arena.Bosses().size(), c.bosses.size());
    EXPECT_EQ(arena.bossRoot->Child(0)->Name(), "Arena") << "the authored child stays first";
    // The portrait was resized to the first boss's sprite only.
    const engine::Sprite& first = arena.portraits[static_cast<size_t>(c.bosses.front())];
    EXPECT_EQ(arena.Portrait()->size.x, first.width);
    EXPECT_EQ(arena.Portrait()->size.y, first.height);

    // After the win nothing more happens.
    arena.PostHit(100000);
    arena.StepSeconds(3);
    EXPECT_EQ(arena.Bosses().size(), c.bosses.size());
    EXPECT_EQ(arena.log.winPanels, 1);
    EXPECT_EQ(arena.log.dieBoss, 1);
}

// Levels 0 to 7 have one boss, 8 to 15 two and 16 to 21 three, numbered upwards from level modulo
// 8. Level 18 starts at 18 - 16 = 2 and gives 2, 3, 4. Level 15 wraps round from 7 to 0, so its
// hand-over value is -1.
INSTANTIATE_TEST_SUITE_P(
    BossManagerLevels, BossManagerChain,
    ::testing::Values(ChainCase{0, {0}, {}}, ChainCase{1, {1}, {}}, ChainCase{2, {2}, {}},
                      ChainCase{3, {3}, {}}, ChainCase{4, {4}, {}}, ChainCase{5, {5}, {}},
                      ChainCase{6, {6}, {}}, ChainCase{7, {7}, {}}, ChainCase{8, {0, 1}, {0}},
                      ChainCase{9, {1, 2}, {1}}, ChainCase{10, {2, 3}, {2}}, ChainCase{11, {3, 4}, {3}},
                      ChainCase{12, {4, 5}, {4}}, ChainCase{13, {5, 6}, {5}}, ChainCase{14, {6, 7}, {6}},
                      ChainCase{15, {7, 0}, {-1}}, // boss 7, then boss 0
                      ChainCase{16, {0, 1, 2}, {0, 1}}, ChainCase{17, {1, 2, 3}, {1, 2}},
                      ChainCase{18, {2, 3, 4}, {2, 3}}, ChainCase{19, {3, 4, 5}, {3, 4}},
                      ChainCase{20, {4, 5, 6}, {4, 5}}, ChainCase{21, {5, 6, 7}, {5, 6}}),
    ChainName);

TEST(BossManagerStart, WithNothingStoredTheBattleIsLevelZeroAgainstBossZero) {
    BossArena arena;
    arena.Build(0, true, /*storeLevel=*/false);
    arena.Step();
    EXPECT_EQ(arena.manager->idLevel, 0);
    ASSERT_EQ(arena.Bosses().size(), 1u);
    EXPECT_EQ(arena.Current()->idBoss, 0);
    // The start step fills both references; SelectBoss relies on them when it places a boss and
    // changes the portrait.
    EXPECT_EQ(arena.manager->t, &arena.bossRoot->GetTransform());
    EXPECT_EQ(arena.manager->imgIconBoss.Get(), arena.Portrait());
}

TEST(BossManagerStart, AStoredLevelOutsideTheGameIsReadAsZero) {
    // 22 is the first number past the last level, 21, and -1 the first below zero, so both edges
    // are covered along with values far outside.
    for (int stored : {22, 23, 1000, -1, -50}) {
        BossArena arena;
        arena.Build(stored);
        arena.Step();
        EXPECT_EQ(arena.manager->idLevel, 0) << stored;
        ASSERT_EQ(arena.Bosses().size(), 1u) << stored;
        EXPECT_EQ(arena.Current()->idBoss, 0) << stored;
        EXPECT_EQ(arena.Portrait()->sprite, &arena.portraits[0]) << stored;
    }
}

// The first boss is spawned at the manager's position and kept there as its child.
TEST(BossManagerSpawn, TheFirstBossStartsAtTheManagersPosition) {
    BossArena arena;
    arena.Build(5);
    // The start steps run in the next frame; spawn by hand to see the position before any move.
    arena.manager->t = &arena.bossRoot->GetTransform();
    arena.manager->imgIconBoss = arena.Portrait();
    // The argument is a level, not a boss. Level 5 is used because its first boss is 5, the one
    // that is turned.
    arena.manager->SelectBoss(5);
    engine::Object* boss = arena.manager->objBoss.Get();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->Parent(), arena.bossRoot.Get());
    EXPECT_EQ(boss->GetTransform().Position(), BossArena::kManagerPosition);
    EXPECT_TRUE(BossArena::IsTurned(*boss));
    EXPECT_EQ(arena.Portrait()->sprite, &arena.portraits[5]);
    EXPECT_EQ(arena.Portrait()->size.x, arena.portraits[5].width);
}

TEST(BossManagerSpawn, NextBossAppendsBossNPlusOneWithoutResizingThePortrait) {
    BossArena arena;
    arena.Build(12);
    arena.Step(); // boss 4 fights
    // Copied before the hand-over, so the comparison at the end is with the size set for boss 4.
    const engine::Vec2 size = arena.Portrait()->size;
    ASSERT_EQ(arena.Current()->idBoss, 4);
    EXPECT_FALSE(BossArena::IsTurned(arena.Current()->GetObject()));

    // Called directly while boss 4 is still alive: 4 + 1 gives boss 5, and the list grows to two
    // without any death.
    ASSERT_TRUE(arena.manager->CallHandler("NextBoss", 4));
    std::vector<BossController*> bosses = arena.Bosses();
    ASSERT_EQ(bosses.size(), 2u);
    engine::Object& next = bosses.back()->GetObject();
    EXPECT_EQ(bosses.back()->idBoss, 5);
    EXPECT_EQ(arena.manager->objBoss.Get(), &next);
    EXPECT_EQ(next.GetTransform().Position(), BossArena::kManagerPosition);
    EXPECT_TRUE(BossArena::IsTurned(next));
    EXPECT_EQ(arena.Portrait()->sprite, &arena.portraits[5]);
    EXPECT_EQ(arena.Portrait()->size.x, size.x);
    EXPECT_EQ(arena.Portrait()->size.y, size.y);
}

TEST(BossManagerSpawn, SelectBossAboveTheLastLevelSpawnsNothing) {
    BossArena arena;
    arena.Build(0);
    arena.Step();
    // 22 is one above the last level. Asserting the call's result keeps a missing handler from
    // passing as a spawn that was refused.
    ASSERT_TRUE(arena.manager->CallHandler("SelectBoss", 22));
    EXPECT_EQ(arena.Bosses().size(), 1u);
    EXPECT_EQ(arena.Portrait()->sprite, &arena.portraits[0]);
}

TEST(BossManagerSpawn, ANextBossNumberWithoutABossSpawnsNothing) {
    BossArena arena;
    arena.Build(0);
    arena.Step();
    // Adding one gives 8, 21 and -1, none of them a boss. The largest int32_t has no successor in
    // its type, so it checks that the range test copes with overflow. -1 is left out because it
    // validly leads to boss 0.
    for (int32_t n : {7, 20, -2, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        Observer::EventDispatcherExtension::PostEvent(nullptr, Observer::EventID::OnNextBoss, n);
    }
    EXPECT_EQ(arena.Bosses().size(), 1u);
    EXPECT_EQ(arena.Portrait()->sprite, &arena.portraits[0]);
}

} // namespace
