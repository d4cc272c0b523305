/*
 * Runs a BossController inside a BossArena at a fixed 60 frames a second and judges it by the
 * events, effects, tweens and animator triggers it causes. The battle tests share one order:
 * change the stat table if needed, Build to store the level and make the scene, Step so that the
 * boss spawns and copies its stats, then post hits. Posted events take effect at once, while the
 * death and movement routines advance with Step, so the frame counts below decide what a check
 * sees. The Choose tests need no arena.
 */
#include "battle/boss_controller.h"

#include "battle/boss_manager.h"
#include "boss_arena.h"
#include "engine/animator.h"
#include "engine/physics.h"
#include "engine/random.h"

#include <gtest/gtest.h>
#include <limits>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using bosstest::BattleLog;
using bosstest::BossArena;
using Kind = BattleLog::Entry::Kind;

// Frames of the death routine: 0.2 s + 0.5 s until isDie, then 0.5 s until the hand-over.
constexpr int kFramesToIsDie = 42;
// At 60 frames a second 0.7 s is 42 frames, and the further 0.5 s adds 30. Both counts start at
// the lethal hit.
constexpr int kFramesToHandOver = 72;

// --- Start ------------------------------------------------------------------------

TEST(BossControllerStart, CopiesItsStatEntryAndTakesTheScenesSingletons) {
    BossArena arena;
    // Level 10 spawns boss 2, so this is the entry that gets copied. It must be filled before the
    // first Step, and neighbouring fields differ so that a swapped pair would fail.
    StatBossInformation& s = arena.stats.statBossInformation[2];
    s = {"Old Sorrowbark", 9, 71, 14, 250, 400, 4, 9, 0.9f, 1.4f, 1.2f, "icon", "prefab"};
    arena.Build(10);
    arena.Step();

    BossController* boss = arena.Current();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->idBoss, 2);
    EXPECT_EQ(boss->bossName, "Old Sorrowbark");
    EXPECT_EQ(boss->statAttack, 71);
    EXPECT_EQ(boss->statDefence, 14);
    EXPECT_EQ(boss->statHP, 250);
    EXPECT_EQ(boss->statHPMax, 400);
    EXPECT_EQ(boss->skill0_TimeCooldown, 4);
    EXPECT_EQ(boss->skill1_TimeCooldown, 9);
    EXPECT_FLOAT_EQ(boss->moveSpeed, 0.9f);
    EXPECT_FLOAT_EQ(boss->timeDelay_Move, 1.4f);
    EXPECT_FLOAT_EQ(boss->timeDelay_Skill, 1.2f);
    EXPECT_EQ(boss->idLevel, 10);
    EXPECT_FALSE(boss->isDie);
    EXPECT_EQ(boss->bossManager.Get(), arena.manager);
    EXPECT_EQ(boss->animBoss.Get(), boss->GetComponent<engine::Animator>());
    EXPECT_TRUE(static_cast<bool>(boss->playIE)) << "the movement routine runs";
    // The table itself is never written.
    EXPECT_EQ(arena.stats.statBossInformation[2].statHP, 250);
}

// --- Health -----------------------------------------------------------------------

TEST(BossControllerHealth, PostsEveryChangeAndStartsTheDeathAtZeroOrBelow) {
    BossArena arena;
    arena.Build(0);
    arena.Step();
    // The boss posts its health once when it starts, so the hits below are entries 1 and 2.
    ASSERT_EQ(arena.log.hp.size(), 1u);
    EXPECT_EQ(arena.log.hp[0].valueHp, 300);
    EXPECT_EQ(arena.log.hp[0].valueHpMax, 300);

    arena.PostHit(120);
    ASSERT_EQ(arena.log.hp.size(), 2u);
    EXPECT_EQ(arena.log.hp[1].valueHp, 180);
    EXPECT_EQ(arena.log.hp[1].valueHpMax, 300);
    EXPECT_EQ(arena.log.CountSound(3, 8), 0);

    arena.PostHit(200);
    ASSERT_EQ(arena.log.hp.size(), 3u);
    // 180 - 200: health is posted as it stands, not clamped at zero.
    EXPECT_EQ(arena.log.hp[2].valueHp, -20);
    EXPECT_EQ(arena.log.hp[2].valueHpMax, 300);
    EXPECT_EQ(arena.log.CountSound(3, 8), 1) << "the death routine's first step runs at once";
}

// The boss's side wraps on purpose, in defined arithmetic: a hit of -2^31 is a
// heal of 2^31, which wraps its 300 to 300 - 2^31 (a death).
TEST(BossControllerHealth, HugeHitsWrapWithoutUndefinedBehaviour) {
    BossArena arena;
    arena.Build(0);
    arena.Step();
    BossController* boss = arena.Current();
    boss->TakeDamge(std::numeric_limits<int32_t>::min());
    // Worked through, 300 + 2147483648 is 2147483948 unsigned, which reads as -2147483348 in 32
    // signed bits. The sum is done unsigned here because the signed one would overflow in the test
    // itself.
    EXPECT_EQ(arena.log.hp.back().valueHp, static_cast<int32_t>(300u + 2147483648u));
    EXPECT_TRUE(arena.log.hp.back().valueHp < 0);
}

TEST(BossControllerHealth, ExactlyZeroIsDeath) {
    BossArena arena;
    arena.Build(0);
    arena.Step();
    // Takes exactly the 300 the test boss has, so a death check for "below zero" would miss it.
    arena.PostHit(300);
    EXPECT_EQ(arena.log.hp.back().valueHp, 0);
    EXPECT_EQ(arena.log.CountSound(3, 8), 1);
}

TEST(BossControllerHealth, AHitWhileDeadChangesAndPostsNothing) {
    BossArena arena;
    arena.Build(0);
    arena.Step();
    arena.PostHit(1000);
    // Until isDie is set, 42 frames after the lethal hit, further hits still count, so the test
    // has to step past that point before it hits again.
    arena.Step(kFramesToIsDie);
    BossController* boss = arena.Current();
    ASSERT_TRUE(boss->isDie);
    const size_t posts = arena.log.hp.size();

    // Damage arrives by two ways, the posted event and the direct call, and both have to be
    // ignored. Health stays at 300 - 1000 = -700.
    arena.PostHit(50);
    boss->TakeDamge(50);
    EXPECT_EQ(arena.log.hp.size(), posts);
    EXPECT_EQ(boss->statHP, -700);
    EXPECT_EQ(arena.log.CountSound(3, 8), 1);
}

// --- Death ------------------------------------------------------------------------

TEST(BossControllerDeath, TimelineOfTheDeathRoutine) {
    BossArena arena;
    // A slow first move: a tween is still under way when the boss dies.
    arena.stats.statBossInformation[0].moveSpeed = 5;
    arena.Build(0);
    arena.Step();
    BossController* boss = arena.Current();
    // Read before the hit, while the boss is still in the arena; the point is a child of the boss
    // and moves away with it later.
    const engine::Vec3 deathPoint = boss->listTransformSkill[2]->GetTransform().Position();

    arena.PostHit(1000);
    // At once: the death sound and the death effect at the death point, unturned.
    ASSERT_EQ(arena.log.CountSound(3, 8), 1);
    std::vector<BattleLog::Entry> effects = arena.log.Of(Kind::Effect);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].position, deathPoint);
    EXPECT_EQ(effects[0].angle, 0);
    EXPECT_EQ(arena.log.entries.back().kind, Kind::Effect) << "the sound is requested before the effect";

    // Stopping one frame short and then stepping once more pins the change to frame 42 itself, not
    // merely to some time before it.
    arena.Step(kFramesToIsDie - 1);
    EXPECT_FALSE(boss->isDie) << "0.7 s of dying before isDie";
    arena.Step();
    EXPECT_TRUE(boss->isDie);
    EXPECT_EQ(boss->GetTransform().Position(), BossArena::kDiePosition);

    // 72 - 42 - 1 = 29 frames, which leaves the hand-over for the single step below. A movement
    // tween that survived the death would pull the boss off its place during this wait.
    arena.Step(kFramesToHandOver - kFramesToIsDie - 1);
    EXPECT_EQ(boss->GetTransform().Position(), BossArena::kDiePosition)
        << "the dead boss stays where it was put";
    EXPECT_TRUE(boss->GetObject().ActiveSelf());
    EXPECT_EQ(arena.log.dieBoss, 0);
    EXPECT_EQ(arena.log.winPanels, 0);

    arena.Step();
    EXPECT_FALSE(boss->GetObject().ActiveSelf());
    // Level 0 has a single boss, so the hand-over ends the battle: OnDieBoss and the win panel,
    // and no OnNextBoss.
    EXPECT_EQ(arena.log.dieBoss, 1);
    EXPECT_EQ(arena.log.winPanels, 1);
    EXPECT_TRUE(arena.log.nextBoss.empty());
}

TEST(BossControllerDeath, StopsTheMovementLoop) {
    BossArena arena;
    StatBossInformation& s = arena.stats.statBossInformation[4];
    s.moveSpeed = 0.05f;
    s.timeDelay_Move = 0.1f;
    s.timeDelay_Skill = 0.1f;
    arena.Build(4);
    arena.Step();
    BossController* boss = arena.Current();
    auto* anim = boss->GetComponent<engine::Animator>();

    arena.PostHit(5000);
    arena.Step(kFramesToIsDie);
    ASSERT_TRUE(boss->isDie);
    // Counted from isDie on; the test makes no claim about skills cast during the 0.7 s before it.
    const int skills = anim->TriggerCount("skill0") + anim->TriggerCount("skill1");
    // These 29 frames are about 0.48 s. A cycle of boss 4 is two moves and a skill at 0.1 s each,
    // about 0.3 s, so a loop still running would cast again in this time.
    arena.Step(kFramesToHandOver - kFramesToIsDie - 1);
    EXPECT_EQ(anim->TriggerCount("skill0") + anim->TriggerCount("skill1"), skills);
    EXPECT_EQ(boss->GetTransform().Position(), BossArena::kDiePosition);
}

// What one level must do after its boss is hit lethally twice: either end the battle (dieBoss and
// winCalls are 1) or announce a next boss, with nextBoss holding the values posted.
struct RepeatCase {
    int level;
    int dieBoss;
    int winCalls;
    std::vector<int32_t> nextBoss;
    // GoogleTest finds this by its name and prints the level in failure messages instead of the
    // raw bytes of the struct.
    friend void PrintTo(const RepeatCase& c, std::ostream* os) { *os << "level " << c.level; }
};

class BossControllerRepeatDeath : public ::testing::TestWithParam<RepeatCase> {};

// Hits during the first 0.7 s of dying repeat the sound and the effect, but the
// deactivation ends the later routines: one hand-over only.
TEST_P(BossControllerRepeatDeath, TwoLethalHitsHandOverOnce) {
    const RepeatCase& c = GetParam();
    BossArena arena;
    arena.Build(c.level);
    arena.Step();
    // Kept because Current() returns the last child, which is another boss once the next one has
    // spawned. The first is deactivated, not destroyed, so the pointer stays usable.
    BossController* first = arena.Current();

    arena.PostHit(1000);
    // 18 frames, well inside the 42 before isDie, so the second hit still lands: 300 - 1000 - 1000
    // = -1700.
    arena.StepSeconds(0.3);
    arena.PostHit(1000);
    EXPECT_EQ(arena.log.hp.back().valueHp, -1700);
    // The second routine started 18 frames late and would hand over at frame 90. These 180 frames
    // go far past that, so a second hand-over would show in the counts.
    arena.StepSeconds(3);

    EXPECT_EQ(arena.log.CountSound(3, 8), 2);
    EXPECT_EQ(arena.log.Of(Kind::Effect).size(), 2u);
    EXPECT_FALSE(first->GetObject().ActiveSelf());
    EXPECT_EQ(arena.log.dieBoss, c.dieBoss);
    EXPECT_EQ(arena.log.winPanels, c.winCalls);
    EXPECT_EQ(arena.log.nextBoss, c.nextBoss);
    // Each announced boss adds one child beside the dead one, also at level 15, where the value
    // posted is -1.
    EXPECT_EQ(arena.Bosses().size(), 1 + c.nextBoss.size());
}

// Level 0 ends the battle; 8, 15 and 17 pass on to another boss and so expect neither OnDieBoss
// nor a win panel.
INSTANTIATE_TEST_SUITE_P(BossControllerLevels, BossControllerRepeatDeath,
                         ::testing::Values(RepeatCase{0, 1, 1, {}}, RepeatCase{8, 0, 0, {0}},
                                           RepeatCase{15, 0, 0, {-1}}, RepeatCase{17, 0, 0, {1}}),
                         [](const ::testing::TestParamInfo<RepeatCase>& param) {
                             return "Level" + std::to_string(param.param.level);
                         });

TEST(BossControllerDeath, WinWithoutAPopupStillEndsTheBattle) {
    BossArena arena;
    arena.Build(3, /*withPopup=*/false);
    arena.Step();
    BossController* boss = arena.Current();
    arena.PostHit(5000);
    arena.StepSeconds(1.5);
    EXPECT_EQ(arena.log.dieBoss, 1);
    // The panel count comes from the coins the popup pays, so without a popup it stays 0 while
    // OnDieBoss is still posted.
    EXPECT_EQ(arena.log.winPanels, 0);
    EXPECT_FALSE(boss->GetObject().ActiveSelf());
}

TEST(BossControllerDeath, DieStartsTheDeathRoutineAtFullHealth) {
    BossArena arena;
    arena.Build(0);
    arena.Step();
    BossController* boss = arena.Current();
    // Calls the handler by name; the assertion fails if the boss has no handler called "Die".
    ASSERT_TRUE(boss->CallHandler("Die"));
    EXPECT_EQ(arena.log.CountSound(3, 8), 1);
    arena.StepSeconds(1.5);
    EXPECT_EQ(arena.log.dieBoss, 1);
    // The routine leaves health alone, so a boss can die with all of its 300 left.
    EXPECT_EQ(boss->statHP, 300);
}

// --- The fighter's death ----------------------------------------------------------

TEST(BossControllerFighterDeath, DisablesTheColliderAndGoesOnCasting) {
    BossArena arena;
    StatBossInformation& s = arena.stats.statBossInformation[0];
    // With both waits at 0.2 s, boss 0 needs about 0.4 s for a move and a skill, so the 2 s below
    // hold several casts.
    s.timeDelay_Move = 0.2f;
    s.timeDelay_Skill = 0.2f;
    arena.Build(0);
    arena.Step();
    BossController* boss = arena.Current();
    auto* collider = boss->GetComponent<engine::Collider2D>();
    auto* anim = boss->GetComponent<engine::Animator>();
    ASSERT_TRUE(collider->Enabled());

    Observer::EventDispatcherExtension::PostEvent(nullptr, Observer::EventID::OnDieMainCharacter);
    // Checked without a Step in between: the listener switches the collider off during the post.
    EXPECT_FALSE(collider->Enabled());
    const int skills = anim->TriggerCount("skill0") + anim->TriggerCount("skill1");
    arena.StepSeconds(2);
    EXPECT_GT(anim->TriggerCount("skill0") + anim->TriggerCount("skill1"), skills);
    EXPECT_FALSE(collider->Enabled()) << "only the revival enables it again";
    // Damage reported by other means is still taken.
    arena.PostHit(10);
    // 300 - 10: the disabled collider stops contacts, but the boss still listens for damage
    // events.
    EXPECT_EQ(boss->statHP, 290);
}

// --- Choose -----------------------------------------------------------------------

struct ChooseCase {
    std::vector<float> probs;
    // A draw from 0 to 1 that is scaled by the sum of the weights. For {2, 1, 1} a value of 0.5
    // becomes 2, which is the end of the first weight and so belongs to index 1.
    float value;
    float expected;
    friend void PrintTo(const ChooseCase& c, std::ostream* os) {
        *os << c.probs.size() << " weights, value " << c.value;
    }
};

class BossControllerChoose : public ::testing::TestWithParam<ChooseCase> {};

TEST_P(BossControllerChoose, PicksTheWeightedIndex) {
    const ChooseCase& c = GetParam();
    // The index comes back as a float; small whole numbers are exact in it, so plain equality
    // holds.
    EXPECT_EQ(BossController::ChooseWithValue(c.probs, c.value), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    BossControllerDraws, BossControllerChoose,
    ::testing::Values(ChooseCase{{0.7f, 0.3f}, 0.5f, 0}, ChooseCase{{0.7f, 0.3f}, 0.8f, 1},
                      ChooseCase{{0.7f, 0.3f}, 1.0f, 1}, // r == total: the last index
                      ChooseCase{{0.7f, 0.3f}, 0.0f, 0}, ChooseCase{{0.7f, 0.3f}, 0.69f, 0},
                      ChooseCase{{0.7f, 0.3f}, 0.7f, 1},       // a boundary belongs to the next index
                      ChooseCase{{1, 1, 1}, 1.0f, 2},          // r == total with three weights
                      ChooseCase{{2, 1, 1}, 0.5f, 1},          // weights need not sum to 1
                      ChooseCase{{0.2f, 0.0f, 0.8f}, 0.2f, 2}, // a zero weight is never chosen
                      ChooseCase{{}, 0.5f, -1}),               // empty: -1
    // "Weights2At0_69Picks0": the number of weights, the value drawn and the index expected.
    [](const ::testing::TestParamInfo<ChooseCase>& param) {
        const ChooseCase& c = param.param;
        std::string value = std::to_string(c.value);
        // GoogleTest names take letters, digits and underscores and must be unique in the suite.
        // 0.69 prints as "0.690000", is cut to "0.69" and becomes "0_69"; 1 is cut to "1.", gets
        // its zero back and becomes "1_0".
        value.erase(value.find_last_not_of('0') + 1);
        if (value.back() == '.') {
            value += '0';
        }
        std::replace(value.begin(), value.end(), '.', '_');
        // The minus sign of -1 is not allowed in a test name either.
        const std::string picks = c.expected < 0 ? "None" : std::to_string(static_cast<int>(c.expected));
        return "Weights" + std::to_string(c.probs.size()) + "At" + value + "Picks" + picks;
    });

TEST(BossControllerChooseRandom, DrawsFromTheEngineGenerator) {
    // A fixed seed makes the draws, and so the result, the same on every run.
    engine::Random::Seed(77);
    int zeros = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float c = BossController::Choose({0.7f, 0.3f});
        ASSERT_TRUE(c == 0 || c == 1);
        zeros += c == 0 ? 1 : 0;
    }
    // The share of zeros over 20000 draws has a standard deviation of about 0.003, so 0.02 leaves
    // ample room for chance and still catches wrong weights.
    EXPECT_NEAR(static_cast<double>(zeros) / kDraws, 0.7, 0.02);
}

// --- Movement ---------------------------------------------------------------------

class BossControllerMovement : public ::testing::TestWithParam<int> {};

// Bosses 0 to 3: one move over positions 0..7 per skill; bosses 4 to 7: two
// moves over 0..9. Each wait counts from the start of its tween.
TEST_P(BossControllerMovement, MovesBeforeEverySkill) {
    const int b = GetParam();
    const bool large = b >= 4;
    // Seeded before the arena is built, so that the boss's choices of position and skill repeat
    // from run to run.
    engine::Random::Seed(1000 + static_cast<uint64_t>(b));
    BossArena arena;
    StatBossInformation& s = arena.stats.statBossInformation[static_cast<size_t>(b)];
    // The tween is shorter than both waits, so one move has ended before the next begins and the
    // running count drops in between. The waits differ, so a gap shows which of them was used.
    s.moveSpeed = 0.1f;
    s.timeDelay_Move = 0.3f;
    s.timeDelay_Skill = 0.4f;
    // For this range of levels the boss has the level's own number, so the entry changed above is
    // the one it copies.
    arena.Build(b);

    struct Happening {
        char what; // 'M' a move began, 'S' a skill was triggered
        double time;
    };
    std::vector<Happening> seen;
    std::vector<int> targets;
    size_t tweens = 0;
    int skills = 0;
    engine::Animator* anim = nullptr;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        arena.Step();
        BossController* boss = arena.Current();
        ASSERT_NE(boss, nullptr);
        anim = boss->GetComponent<engine::Animator>();
        // A rise in the running tweens marks the start of a move and a fall its end, when the boss
        // stands at its target. The count covers the whole world, so another tween in the arena
        // would upset this.
        const size_t nowTweens = arena.world->Tweens().RunningCount();
        if (nowTweens > tweens) {
            seen.push_back({'M', arena.Now()});
        }
        if (nowTweens < tweens) {
            targets.push_back(BossArena::PositionIndex(boss->GetTransform().Position()));
        }
        tweens = nowTweens;
        const int nowSkills = anim->TriggerCount("skill0") + anim->TriggerCount("skill1");
        if (nowSkills > skills) {
            seen.push_back({'S', arena.Now()});
        }
        skills = nowSkills;
    }

    const std::string cycle = large ? "MMS" : "MS";
    // In 40 s a small boss fits about 57 cycles of 0.7 s and a large one about 40 of 1 s, over 100
    // happenings either way. The floor keeps the loop below from passing on an almost empty list.
    ASSERT_GT(seen.size(), 30u);
    for (size_t i = 0; i < seen.size(); ++i) {
        ASSERT_EQ(seen[i].what, cycle[i % cycle.size()]) << "happening " << i;
        if (i > 0) {
            // After a move: timeDelay_Move from the tween's start; after a skill: timeDelay_Skill.
            const double gap = seen[i - 1].what == 'M' ? 0.3 : 0.4;
            // Events are seen on whole frames, hence the slack of 1.5 frames (25 ms), still far
            // less than the 0.1 s between the two waits.
            EXPECT_NEAR(seen[i].time - seen[i - 1].time, gap, 1.5 * bosstest::kFrame) << "happening " << i;
        }
    }
    bool farPositions = false;
    for (int t : targets) {
        // PositionIndex gives -1 for a place that is not exactly an arena position, such as a move
        // cut off halfway.
        ASSERT_GE(t, 0) << "every move ends on an arena position";
        EXPECT_LT(t, large ? 10 : 8);
        farPositions = farPositions || t >= 8;
    }
    // Fails both ways: a small boss that goes to 8 or 9, and a large one that does not reach
    // either in its roughly 80 moves.
    EXPECT_EQ(farPositions, large) << "only bosses 4 to 7 use positions 8 and 9";
}

// Range leaves out its upper end, so this runs bosses 0 to kBosses - 1.
INSTANTIATE_TEST_SUITE_P(BossControllerBosses, BossControllerMovement, ::testing::Range(0, bosstest::kBosses),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Boss" + std::to_string(param.param);
                         });

TEST(BossControllerMovement, ChoosesSkillZeroMoreOftenThanSkillOne) {
    engine::Random::Seed(5);
    BossArena arena;
    StatBossInformation& s = arena.stats.statBossInformation[0];
    s.moveSpeed = 0.05f;
    s.timeDelay_Move = 0.05f;
    s.timeDelay_Skill = 0.05f;
    arena.Build(0);
    // A cycle of one move and one skill takes about 0.1 s, so 120 s give around a thousand skills,
    // enough for the share to settle within 0.06 of 0.7.
    arena.StepSeconds(120);
    auto* anim = arena.Current()->GetComponent<engine::Animator>();
    const double zero = anim->TriggerCount("skill0");
    const double total = zero + anim->TriggerCount("skill1");
    ASSERT_GT(total, 500);
    EXPECT_NEAR(zero / total, 0.7, 0.06);
}

// --- Level read ------------------------------------------------------------------

TEST(BossControllerLevel, AStoredLevelOutsideTheGameIsReadAsZero) {
    // 22 is the first level past the last, 1000 is far beyond it and -1 lies below the first.
    for (int stored : {22, 1000, -1}) {
        // A fresh arena for each value, so that the log and its panel count start at zero.
        BossArena arena;
        arena.Build(stored);
        arena.Step();
        BossController* boss = arena.Current();
        ASSERT_NE(boss, nullptr) << stored;
        EXPECT_EQ(boss->idLevel, 0) << stored;
        EXPECT_EQ(boss->idBoss, 0) << stored;
        arena.PostHit(1000);
        // 90 frames, past the hand-over at 72. The win shows that the hand-over goes by level 0
        // too, not by the stored number.
        arena.StepSeconds(1.5);
        EXPECT_EQ(arena.log.winPanels, 1) << "level 0 is won by its one boss";
    }
}

} // namespace
