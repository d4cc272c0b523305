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
    arena.Build(c.boss);    // levels 0 and 1 fight the boss of their number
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

// The fixture's patterns (tests/battle/shot_pattern_fixtures.h); the shipped
// ones are checked by the golden test of the skill rules.
INSTANTIATE_TEST_SUITE_P(
    BossSkillFixture, BossSkillPattern,
    ::testing::Values(
        // A shot and the sound after it.
        PatternCase{0, 0, {Shot(0, 0), Sound(0, 17)}},
        // Two volleys from P1, 0.5 s apart.
        PatternCase{0, 1, {Shot(0, 1), Sound(0, 16), Shot(0.5, 1), Sound(0.5, 16)}},
        // The sound first, a raised shot, a silent turned volley, then the last after 0.2 s more.
        PatternCase{
            1,
            0,
            {Sound(0, 15), Shot(0, 0), Shot(0, 0, 0.5f), Turned(0.1, 0, -9), Shot(0.3, 0), Sound(0.3, 17)}},
        // Each shot from its own point.
        PatternCase{1, 1, {Turned(0, 1, 15), Shot(0, 0, -1), Sound(0, 18)}}),
    PatternName);

// A shot leaves from where its point is at that moment, not where it was when the pattern began.
TEST(BossSkillTiming, ReadsTheFiringPointAtEveryShot) {
    BossArena arena;
    arena.Build(1);
    arena.StepSeconds(0.3);
    BossController* boss = arena.Current();
    arena.log.entries.clear();
    boss->CallHandler("delay_Skill_0");
    ASSERT_EQ(arena.log.Of(Kind::Shot).size(), 2u);
    const engine::Vec3 moved = boss->GetTransform().Position() + engine::Vec3{-1, 1.5f, 0};
    boss->GetTransform().SetPosition(moved);
    arena.StepSeconds(0.5);

    const std::vector<BattleLog::Entry> shots = arena.log.Of(Kind::Shot);
    ASSERT_EQ(shots.size(), 4u);
    const engine::Vec3 p0 = boss->listTransformSkill[0]->GetTransform().Position();
    EXPECT_NE(shots[0].position, p0);
    EXPECT_EQ(shots[2].position, p0);
    EXPECT_EQ(shots[3].position, p0);
}

TEST(BossSkillTiming, TwoPatternsStartedTogetherBothRunToTheirEnd) {
    BossArena arena;
    arena.Build(0);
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
    arena.Build(1);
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
                         ::testing::Values(RefusedCase{"isDie", 1, true},
                                           RefusedCase{"idBoss past the table",
                                                       static_cast<int>(patterntest::kFixtureBosses), false},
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
    arena.Build(0);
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
    arena.Build(0);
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
