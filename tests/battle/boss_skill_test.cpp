#include "battle/boss_controller.h"

#include "boss_arena.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using bosstest::BattleLog;
using bosstest::BossArena;
using bosstest::kFrame;
using Kind = BattleLog::Entry::Kind;

// One expected step of a pattern, `t` seconds after the animation event.
struct Expected {
    Kind kind;
    double t;
    int point = 0;   // shot: firing point 0 (P0) or 1 (P1)
    float dy = 0;    // shot: P + (0, dy)
    float angle = 0; // shot: degrees about the screen axis
    int sound = 0;   // sound: idSound on speaker 7
};

Expected Shot(double t, int point, float dy = 0, float angle = 0) {
    return {Kind::Shot, t, point, dy, angle, 0};
}
Expected Turned(double t, int point, float angle) {
    return Shot(t, point, 0, angle);
}
Expected Sound(double t, int id) {
    return {Kind::Sound, t, 0, 0, 0, id};
}

struct PatternCase {
    int boss;
    int skill;
    std::vector<Expected> steps;
};

void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << "boss " << c.boss << " skill " << c.skill;
}

std::string PatternName(const ::testing::TestParamInfo<PatternCase>& info) {
    return "Boss" + std::to_string(info.param.boss) + "Skill" + std::to_string(info.param.skill);
}

std::vector<BattleLog::Entry> ShotsAndSounds(const BattleLog& log) {
    std::vector<BattleLog::Entry> out;
    for (const BattleLog::Entry& e : log.entries) {
        if (e.kind != Kind::Effect) {
            out.push_back(e);
        }
    }
    return out;
}

void Trigger(BossController& boss, int skill) {
    if (skill == 0) {
        boss.Attack_Skill_0();
    } else {
        boss.Attack_Skill_1();
    }
}

class BossSkillPattern : public ::testing::TestWithParam<PatternCase> {};

// The skill animation calls the routine at its event; the routine then hands
// out the table's shots (template, point, offset, turn), waits and sounds, in order.
TEST_P(BossSkillPattern, FiresTheTableFromTheAnimationEvent) {
    const PatternCase& c = GetParam();
    BossArena arena;
    arena.Build(c.boss);    // levels 0 to 7 fight the boss of their number
    arena.StepSeconds(0.3); // the first move is over
    BossController* boss = arena.Current();
    ASSERT_EQ(boss->idBoss, c.boss);
    const float bossX = boss->GetTransform().Position().x;
    for (int p = 0; p < 2; ++p) {
        ASSERT_LT(boss->listTransformSkill[static_cast<size_t>(p)]->GetTransform().Position().x, bossX)
            << "firing points lie in front of the boss, which faces left";
    }

    arena.log.entries.clear();
    const double eventTime = arena.Now() + bosstest::kSkillEventTime;
    Trigger(*boss, c.skill);
    arena.StepSeconds(1.0);

    const std::vector<BattleLog::Entry> got = ShotsAndSounds(arena.log);
    ASSERT_EQ(got.size(), c.steps.size());
    // Shots of a skill use that skill's template, wherever they leave from.
    const std::string shotName = arena.ShotTemplate(c.boss, c.skill).Name();
    for (size_t i = 0; i < got.size(); ++i) {
        const Expected& want = c.steps[i];
        const BattleLog::Entry& e = got[i];
        SCOPED_TRACE("step " + std::to_string(i));
        ASSERT_EQ(e.kind, want.kind);
        EXPECT_NEAR(e.time - eventTime, want.t, 0.5 * kFrame);
        if (want.kind == Kind::Sound) {
            EXPECT_EQ(e.speaker, 7);
            EXPECT_EQ(e.sound, want.sound);
            continue;
        }
        EXPECT_EQ(e.name, shotName);
        const engine::Vec3 p =
            boss->listTransformSkill[static_cast<size_t>(want.point)]->GetTransform().Position();
        EXPECT_NEAR(e.position.x, p.x, 1e-5);
        EXPECT_NEAR(e.position.y, p.y + want.dy, 1e-5);
        // "At P" is P's world position; "P + (0, d)" lies on depth 0.
        EXPECT_EQ(e.position.z, want.dy == 0 ? p.z : 0.0f);
        EXPECT_NEAR(e.angle, want.angle, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    BossSkillAllBosses, BossSkillPattern,
    ::testing::Values(
        // Skill 0.
        PatternCase{0, 0, {Shot(0, 0), Sound(0, 17)}},
        PatternCase{1, 0, {Shot(0, 0), Sound(0, 17), Shot(0.2, 1), Sound(0.2, 17)}},
        PatternCase{2, 0, {Shot(0, 0), Sound(0, 18)}},
        PatternCase{
            3, 0, {Shot(0, 0), Sound(0, 17), Shot(0.2, 0), Sound(0.2, 17), Shot(0.4, 0), Sound(0.4, 17)}},
        PatternCase{
            4, 0, {Shot(0, 0), Sound(0, 17), Shot(0.1, 0), Sound(0.1, 17), Shot(0.2, 0), Sound(0.2, 17)}},
        PatternCase{5,
                    0,
                    {Sound(0, 15), Shot(0, 0), Shot(0, 0, 0.5f), Shot(0, 0, -0.5f), Turned(0.1, 0, -9),
                     Turned(0.1, 0, 9)}},
        PatternCase{
            6,
            0,
            {Shot(0, 0), Sound(0, 17), Shot(0.1, 0, 1), Sound(0.1, 17), Shot(0.15, 0, -1), Sound(0.15, 17)}},
        PatternCase{7, 0, {Shot(0, 1), Sound(0, 15)}},
        // Skill 1: every shot at P1.
        PatternCase{0, 1, {Shot(0, 1), Sound(0, 15)}}, PatternCase{1, 1, {Shot(0, 1), Sound(0, 15)}},
        PatternCase{2, 1, {Shot(0, 1), Sound(0, 17), Turned(0.1, 1, -9), Turned(0.1, 1, 9), Sound(0.1, 17)}},
        PatternCase{3, 1, {Shot(0, 1), Sound(0, 15), Shot(0.2, 1), Sound(0.2, 15)}},
        PatternCase{4,
                    1,
                    {Shot(0, 1), Sound(0, 15), Turned(0.1, 1, -10), Turned(0.1, 1, 10), Shot(0.2, 1),
                     Turned(0.2, 1, -15), Turned(0.2, 1, 15)}},
        PatternCase{5, 1, {Shot(0, 1), Sound(0, 16), Shot(0.3, 1), Sound(0.3, 16)}},
        PatternCase{6,
                    1,
                    {Shot(0, 1), Sound(0, 17),                                                  //
                     Shot(0.05, 1), Turned(0.05, 1, -10), Turned(0.05, 1, 10), Sound(0.05, 17), //
                     Turned(0.1, 1, 5), Turned(0.1, 1, -5), Turned(0.1, 1, -20), Turned(0.1, 1, 20),
                     Sound(0.1, 17), //
                     Shot(0.15, 1), Turned(0.15, 1, -30), Turned(0.15, 1, 30), Sound(0.15, 17)}},
        PatternCase{7, 1, {Shot(0, 1), Sound(0, 16), Shot(0.5, 1), Sound(0.5, 16)}}),
    PatternName);

// A shot leaves from where its point is at that moment, not where it was when the pattern began.
TEST(BossSkillTiming, ReadsTheFiringPointAtEveryShot) {
    BossArena arena;
    arena.Build(3);
    arena.StepSeconds(0.3);
    BossController* boss = arena.Current();
    arena.log.entries.clear();
    boss->CallHandler("delay_Skill_0");
    ASSERT_EQ(arena.log.Of(Kind::Shot).size(), 1u);
    const engine::Vec3 moved = boss->GetTransform().Position() + engine::Vec3{-1, 1.5f, 0};
    boss->GetTransform().SetPosition(moved);
    arena.StepSeconds(0.5);

    const std::vector<BattleLog::Entry> shots = arena.log.Of(Kind::Shot);
    ASSERT_EQ(shots.size(), 3u);
    const engine::Vec3 p0 = boss->listTransformSkill[0]->GetTransform().Position();
    EXPECT_EQ(shots[1].position, p0);
    EXPECT_EQ(shots[2].position, p0);
    EXPECT_NE(shots[0].position, p0);
}

TEST(BossSkillTiming, TwoPatternsStartedTogetherBothRunToTheirEnd) {
    BossArena arena;
    arena.Build(7);
    arena.StepSeconds(0.3);
    BossController* boss = arena.Current();
    arena.log.entries.clear();
    boss->CallHandler("delay_Skill_1");
    arena.StepSeconds(0.2);
    boss->CallHandler("delay_Skill_1");
    arena.StepSeconds(1);
    EXPECT_EQ(arena.log.Of(Kind::Shot).size(), 4u);
    EXPECT_EQ(arena.log.CountSound(7, 16), 4);
}

struct RefusedCase {
    const char* why;
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.why; }
    int idBoss; // set after the boss started
    bool dying; // the boss has been dead (isDie) for a frame
};

class BossSkillRefused : public ::testing::TestWithParam<RefusedCase> {};

// The animation still plays and calls its routine, which fires nothing.
TEST_P(BossSkillRefused, FiresNothing) {
    const RefusedCase& c = GetParam();
    BossArena arena;
    arena.Build(3);
    arena.StepSeconds(0.3);
    BossController* boss = arena.Current();
    if (c.dying) {
        arena.PostHit(1000);
        arena.StepSeconds(0.7);
        ASSERT_TRUE(boss->isDie);
    }
    boss->idBoss = c.idBoss;
    arena.log.entries.clear();
    boss->Attack_Skill_0();
    arena.StepSeconds(0.3); // the event fires before the boss is put away
    ASSERT_TRUE(boss->GetObject().ActiveSelf());
    boss->Attack_Skill_1();
    arena.StepSeconds(0.3);
    EXPECT_TRUE(arena.log.Of(Kind::Shot).empty()) << c.why;
    for (const BattleLog::Entry& e : arena.log.Of(Kind::Sound)) {
        EXPECT_NE(e.speaker, 7) << c.why << ": skill sound " << e.sound; // the win panel has its own
    }
}

INSTANTIATE_TEST_SUITE_P(BossSkillCases, BossSkillRefused,
                         ::testing::Values(RefusedCase{"isDie", 3, true}, RefusedCase{"idBoss 8", 8, false},
                                           RefusedCase{"idBoss -1", -1, false}),
                         [](const ::testing::TestParamInfo<RefusedCase>& param) {
                             // "idBoss -1" becomes "IdBossMinus1".
                             std::string name;
                             for (const char* c = param.param.why; *c != '\0'; ++c) {
                                 if (*c == '-') {
                                     name += "Minus";
                                 } else if (*c != ' ') {
                                     name += name.empty() ? static_cast<char>(std::toupper(*c)) : *c;
                                 }
                             }
                             return name;
                         });

// Only the first step looks at isDie: a volley under way runs on until the boss is put away.
TEST(BossSkillDeath, APatternUnderWayWhenTheBossDiesRunsOn) {
    BossArena arena;
    arena.Build(7);
    arena.StepSeconds(0.3);
    BossController* boss = arena.Current();
    arena.log.entries.clear();
    arena.PostHit(5000);
    arena.StepSeconds(0.45);
    boss->Attack_Skill_1(); // the event at 0.65 s; the second shot at 1.15 s, after isDie
    arena.StepSeconds(0.2);
    ASSERT_EQ(arena.log.Of(Kind::Shot).size(), 1u);
    ASSERT_FALSE(boss->isDie);
    arena.StepSeconds(0.1);
    ASSERT_TRUE(boss->isDie);
    arena.StepSeconds(1);
    EXPECT_EQ(arena.log.Of(Kind::Shot).size(), 2u);
    EXPECT_FALSE(boss->GetObject().ActiveSelf());
}

TEST(BossSkillDeath, DeactivatingTheBossStopsAPattern) {
    BossArena arena;
    arena.Build(7);
    arena.StepSeconds(0.3);
    BossController* boss = arena.Current();
    arena.log.entries.clear();
    boss->CallHandler("delay_Skill_1");
    arena.StepSeconds(0.2);
    boss->GetObject().SetActive(false);
    arena.StepSeconds(1);
    EXPECT_EQ(arena.log.Of(Kind::Shot).size(), 1u);
    EXPECT_EQ(arena.log.CountSound(7, 16), 1);
}

} // namespace
