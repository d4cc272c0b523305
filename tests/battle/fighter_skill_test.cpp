// The fighter's five skills: the shot patterns of skills 0 and 1 as the skill
// table gives them (a fixture), the timelines, costs, triggers, sounds and both
// skill flags.
#include "battle/main_character_controller.h"
#include "tests/battle/main_character_test_support.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {

using mctest::FighterWorld;
using mctest::kDt;
using Observer::EventID;
using Observer::InforSound;

// One shot a pattern should give: its world position and its turn on the screen. The test compares
// x and y to 1e-5 and z to 1e-6, so a shot at the wrong depth fails even when it looks right on
// the screen.
struct ExpectedShot {
    engine::Vec3 position;
    float degrees;
};

// Both points are fixed before the case list below is built, because that list computes its
// expected positions from them.
const engine::Vec3 P0 = mctest::PointWorld(0); // (-3, 0.5, 0.25)
const engine::Vec3 P1 = mctest::PointWorld(1); // (-2.5, -0.5, 0.75)

// (x, y, 0)
engine::Vec3 Flat(float x, float y) {
    // The zero drops the point's own depth. Flat(P0.x, P0.y) is (-3, 0.5, 0) while P0 itself keeps
    // z = 0.25, and the depth check tells the two apart.
    return {x, y, 0};
}

// One fighter's pattern for skill 0 or 1. The order of the shots matters, because they are
// compared by index with the spawned ones, and an empty list means that the cast must spawn
// nothing.
struct PatternCase {
    std::string name;
    int skill;
    int id;
    std::vector<ExpectedShot> shots;
    // Googletest finds this overload by argument lookup and prints the case's name in a failure
    // instead of its raw bytes.
    friend void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture's patterns (tests/battle/shot_pattern_fixtures.h); the shipped
// ones are checked by the golden test of the skill rules.
std::vector<PatternCase> PatternCases() {
    const int none = static_cast<int>(patterntest::kFixtureFighters); // the first id without a pattern
    // Worked out from P0 and P1, Skill0MovedFlatAndTurned expects (-3.6, 1, 0), (-3, 0.5, 0) and
    // then P0 with its depth, turned by -40 degrees. Skill1HeightOfTheOtherPoint takes x from P1
    // and y from P0, which gives (-2.8, 0.8, 0).
    return {
        {"Skill0AtThePoint", 0, 0, {{P0, 0}}},
        {"Skill0MovedFlatAndTurned",
         0,
         1,
         {{Flat(P0.x - 0.6f, P0.y + 0.5f), 0}, {Flat(P0.x, P0.y), 0}, {P0, -40}}},
        {"Skill0TwoVolleysFirst", 0, 2, {{Flat(P1.x, P0.y), 0}}}, // the second volley comes 0.25 s later
        {"Skill0WithoutPattern", 0, none, {}},
        {"Skill0PastEveryTable", 0, 7, {}},
        {"Skill1AtThePoint", 1, 0, {{P1, 0}}},
        {"Skill1LoweredAndTurned", 1, 1, {{Flat(P1.x, P1.y - 0.2f), 5}}},
        {"Skill1HeightOfTheOtherPoint", 1, 2, {{Flat(P1.x - 0.3f, P0.y + 0.3f), 0}}},
        {"Skill1WithoutPattern", 1, none, {}},
    };
}

class FighterSkillPattern : public ::testing::TestWithParam<PatternCase> {};

// Stops one step before the release to show that nothing has come early, then takes that step and
// expects the sound, the cost and the first volley together.
TEST_P(FighterSkillPattern, SpawnsEachShotInOrder0Point6SecondsAfterTheTap) {
    const PatternCase& c = GetParam();
    FighterWorld w;
    MainCharacterController* mc = w.Spawn(c.id);
    if (c.skill == 0) {
        mc->Attack_Skill_0();
    } else {
        mc->Attack_Skill_1();
    }
    w.Run(0.6 - kDt);
    EXPECT_TRUE(w.Shots(c.skill).empty());
    EXPECT_TRUE(w.Sounds().empty());
    w.Run(kDt);

    // The sound comes also for a fighter without a pattern, and so does the cost.
    ASSERT_EQ(w.Sounds().size(), 1u);
    // The size assertion above must stay ahead of this index, since a cast without a sound would
    // otherwise read past the end of the list.
    EXPECT_EQ(w.Sounds()[0].idSpeaker, 6);
    EXPECT_EQ(w.Sounds()[0].idSound, c.skill == 0 ? 9 : 10);
    EXPECT_EQ(mc->inforSound.idSound, c.skill == 0 ? 9 : 10);
    // Regeneration stays switched on here, but its first step comes later than 0.6 s, so the cost
    // is the whole difference from 100.
    EXPECT_EQ(mc->statMana, 100 - (c.skill == 0 ? mc->manaCostSkill0 : mc->manaCostSkill1));

    std::vector<engine::Object*> shots = w.Shots(c.skill);
    // Has to be an assertion that stops the test, because the loop indexes the expected list by
    // the number of spawned shots.
    ASSERT_EQ(shots.size(), c.shots.size());
    for (size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE("shot " + std::to_string(i));
        const engine::Transform& tr = shots[i]->GetTransform();
        EXPECT_NEAR(tr.Position().x, c.shots[i].position.x, 1e-5);
        EXPECT_NEAR(tr.Position().y, c.shots[i].position.y, 1e-5);
        EXPECT_NEAR(tr.Position().z, c.shots[i].position.z, 1e-6);
        // A turn about z alone leaves the x and y parts of the quaternion at zero, so these two
        // checks catch a tilt out of the screen plane and the angle check covers the rest.
        const engine::Quat q = tr.Rotation();
        EXPECT_NEAR(q.x, 0, 1e-6) << "turned about the screen's forward axis only";
        EXPECT_NEAR(q.y, 0, 1e-6);
        EXPECT_NEAR(q.ScreenAngle(), c.shots[i].degrees, 1e-3);
        EXPECT_TRUE(shots[i]->ActiveSelf());
    }
    // 1 - skill names the other of the two skills: 0 gives 1, and 1 gives 0.
    EXPECT_TRUE(w.Shots(1 - c.skill).empty()) << "each skill spawns its own template only";
}

INSTANTIATE_TEST_SUITE_P(FighterSkill, FighterSkillPattern, ::testing::ValuesIn(PatternCases()),
                         mctest::CaseName());

// A pattern of several volleys plays out on its own: its later volleys keep to
// their waits after the release, and the skill still ends on its own time.
TEST(FighterSkillPatternVolleys, ALaterVolleyFollowsItsWaitWhileTheSkillEndsOnTime) {
    FighterWorld w;
    // Fighter 2 is the fixture entry whose skill 0 has two volleys. The case table above checks
    // its first one, and this test its second.
    MainCharacterController* mc = w.Spawn(2);
    mc->Attack_Skill_0();
    // The second volley is due at 0.6 + 0.25 = 0.85 s, so one step earlier there must still be a
    // single shot.
    w.Run(0.6 + 0.25 - kDt);
    EXPECT_EQ(w.ActiveShots(0), 1);
    w.Run(kDt);
    ASSERT_EQ(w.ActiveShots(0), 2);
    const engine::Transform& second = w.Shots(0)[1]->GetTransform();
    // The second volley keeps the full point with z = 0.25, unlike the first, which lies flat at z
    // = 0.
    EXPECT_EQ(second.Position(), P0);
    EXPECT_NEAR(second.Rotation().ScreenAngle(), 100, 1e-3);
    EXPECT_TRUE(mc->isDoingSkill0);
    // 0.85 + 0.35 = 1.2 s, the time at which the flag falls for a single volley too; a late volley
    // must not lengthen it.
    w.Run(0.35);
    EXPECT_FALSE(mc->isDoingSkill0) << "1.2 s after the tap, as for a single volley";
    EXPECT_EQ(w.Sounds().size(), 1u) << "the skill's sound plays once, at the release";
}

// --- costs ----------------------------------------------------------------------

struct CostCase {
    const char* name;
    int skill;
    const char* trigger;
    friend void PrintTo(const CostCase& c, std::ostream* os) { *os << c.name; }
};

// Runs the same two checks, exact mana and one point less, on the four skills that cost mana.
// Skill 4 is free and has its own test at the end.
class FighterSkillCost : public ::testing::TestWithParam<CostCase> {
protected:
    // Casts by handler name, so a renamed handler fails here. The list ends at skill 3, and the
    // skill must lie in 0 to 3. A failed assertion leaves this helper but not the calling test.
    static void Cast(MainCharacterController* mc, int skill) {
        const char* handlers[] = {"Attack_Skill_0", "Attack_Skill_1", "Attack_Skill_2", "Attack_Skill_3"};
        ASSERT_TRUE(mc->CallHandler(handlers[skill]));
    }
    // Reads the costs from a fresh copy of the test stats, not from the world's entry, which the
    // tests change before they spawn.
    static int32_t Cost(int skill) {
        const StatCharacterInformation s = mctest::TestStats();
        const int32_t costs[] = {s.manaCostSkill0, s.manaCostSkill1, s.manaCostSkill2, s.manaCostSkill3};
        return costs[skill];
    }
};

TEST_P(FighterSkillCost, ExactManaIsEnough) {
    const CostCase& c = GetParam();
    FighterWorld w;
    // The entry is changed before Spawn so that the fighter starts out with exactly the cost of
    // one cast.
    w.Stats(0).statMana = Cost(c.skill);
    w.Stats(0).regenerateManaPerSecond = 0;
    MainCharacterController* mc = w.Spawn(0);
    Cast(mc, c.skill);
    // The mana goes at the tap itself: no time has been run between the cast and this check.
    EXPECT_EQ(mc->statMana, 0);
    ASSERT_EQ(w.ManaPosts().size(), 1u);
    EXPECT_EQ(w.ManaPosts()[0].valueMana, 0);
    EXPECT_EQ(w.Anim()->LastTrigger(), c.trigger);
    // 1.5 s lies well past the slowest release of these skills, 0.7 s for skill 2, so a second
    // shot would have shown up too.
    w.Run(1.5);
    EXPECT_EQ(w.Shots(c.skill).size(), 1u);
}

TEST_P(FighterSkillCost, OnePointLessDoesNothingAtAll) {
    const CostCase& c = GetParam();
    FighterWorld w;
    // Just under the limit: skill 0 costs 10, so the fighter starts with 9 and the tap must be
    // refused.
    w.Stats(0).statMana = Cost(c.skill) - 1;
    w.Stats(0).regenerateManaPerSecond = 0;
    MainCharacterController* mc = w.Spawn(0);
    Cast(mc, c.skill);
    w.Run(0.9); // past every release, before the first regeneration step
    EXPECT_EQ(mc->statMana, Cost(c.skill) - 1);
    EXPECT_TRUE(w.posted.empty()) << "no mana post, no sound";
    EXPECT_EQ(w.Anim()->LastTrigger(), "") << "not even the animation";
    EXPECT_TRUE(w.Shots(c.skill).empty());
    // A refused cast must leave both flags down, or it would block or silence the casts that
    // follow it.
    EXPECT_FALSE(mc->isDoingSkill);
    EXPECT_FALSE(mc->isDoingSkill0);
}

// The trigger's number is not the skill's number: skills 0 and 1 share "skill0", and skill 3 plays
// "skill1". The pairs have to be kept as they stand.
INSTANTIATE_TEST_SUITE_P(FighterSkill, FighterSkillCost,
                         ::testing::Values(CostCase{"Skill0", 0, "skill0"}, CostCase{"Skill1", 1, "skill0"},
                                           CostCase{"Skill2", 2, "skill2"}, CostCase{"Skill3", 3, "skill1"}),
                         mctest::CaseName());

// --- timelines ------------------------------------------------------------------

struct TimedSound {
    InforSound sound;
    double at; // seconds after the tap
};

// The expected course of one skill, with times in seconds after the tap. The sounds are listed in
// the order in which they are posted, as pairs of speaker and sound id.
struct TimelineCase {
    const char* name;
    int skill;
    const char* trigger;
    std::vector<TimedSound> sounds;
    double spawnAt;
    engine::Vec3 spawnPosition;
    // A pointer to member lets one test body watch either flag: isDoingSkill0 for skills 0 and 1,
    // isDoingSkill for skills 2 to 4.
    bool MainCharacterController::*flag;
    double flagClearedAt;
    friend void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.name; }
};

class FighterSkillTimeline : public ::testing::TestWithParam<TimelineCase> {};

// Casts once, steps through 3 s and notes the first moment at which the effect exists and the
// first at which the flag is down, then compares both with the table.
TEST_P(FighterSkillTimeline, FollowsItsSteps) {
    const TimelineCase& c = GetParam();
    FighterWorld w;
    w.Stats(0).regenerateManaPerSecond = 0;
    MainCharacterController* mc = w.Spawn(0);
    // Spawning may already have moved the clock, so times are measured as differences from this
    // moment.
    const double tap = w.world.Time().GameTime();
    const char* handlers[] = {"Attack_Skill_0", "Attack_Skill_1", "Attack_Skill_2", "Attack_Skill_3",
                              "Attack_Skill_4"};
    ASSERT_TRUE(mc->CallHandler(handlers[c.skill]));
    EXPECT_EQ(w.Anim()->TriggerCount(c.trigger), 1);
    EXPECT_EQ(w.Anim()->LastTrigger(), c.trigger);
    EXPECT_TRUE(mc->*c.flag);

    // Skill 4's effect leaves the pool's container for the right hand.
    auto spawned = [&]() -> std::vector<engine::Object*> {
        // Looked up anew at each call, because the children change while the world steps.
        return c.skill == 4 ? mc->handRight->Children() : w.Shots(c.skill);
    };
    // Skill 4 spawns inside the tap itself, before the loop takes its first step, so that case is
    // recorded here as 0. The -1 means not seen yet, and it fails the comparison below if the
    // effect never comes.
    double spawnedAt = spawned().empty() ? -1 : 0;
    double clearedAt = -1;
    // 300 steps of 0.01 s make 3 s, enough to pass the longest hold of 2 s and to catch an extra
    // spawn or sound.
    for (int frame = 0; frame < 300; ++frame) {
        w.world.Step(kDt);
        const double elapsed = w.world.Time().GameTime() - tap;
        if (spawnedAt < 0 && !spawned().empty()) {
            spawnedAt = elapsed;
        }
        if (clearedAt < 0 && !(mc->*c.flag)) {
            clearedAt = elapsed;
        }
    }
    EXPECT_NEAR(spawnedAt, c.spawnAt, 1e-6);
    EXPECT_NEAR(clearedAt, c.flagClearedAt, 1e-6);
    ASSERT_EQ(spawned().size(), 1u);
    const engine::Transform& shot = spawned()[0]->GetTransform();
    EXPECT_NEAR(shot.Position().x, c.spawnPosition.x, 1e-5);
    EXPECT_NEAR(shot.Position().y, c.spawnPosition.y, 1e-5);
    EXPECT_NEAR(shot.Position().z, c.spawnPosition.z, 1e-6);
    EXPECT_NEAR(shot.Rotation().ScreenAngle(), 0, 1e-4);

    const std::vector<mctest::Posted> sounds = w.Of(EventID::OnPlaySound);
    ASSERT_EQ(sounds.size(), c.sounds.size());
    for (size_t i = 0; i < sounds.size(); ++i) {
        // std::get throws if the event carries another kind of payload, which fails the test
        // instead of reading wrong data.
        const auto& s = std::get<InforSound>(sounds[i].payload);
        EXPECT_EQ(s.idSpeaker, c.sounds[i].sound.idSpeaker) << "sound " << i;
        EXPECT_EQ(s.idSound, c.sounds[i].sound.idSound) << "sound " << i;
        EXPECT_NEAR(sounds[i].gameTime - tap, c.sounds[i].at, 1e-6) << "sound " << i;
    }
}

// Skills 0 and 1 keep their flag for 0.6 s after the shot, skills 2 and 3 drop it at the moment of
// the shot, and skill 4 spawns at once but holds its flag for 2 s.
INSTANTIATE_TEST_SUITE_P(
    FighterSkill, FighterSkillTimeline,
    ::testing::Values(
        TimelineCase{
            "Skill0", 0, "skill0", {{{6, 9}, 0.6}}, 0.6, P0, &MainCharacterController::isDoingSkill0, 1.2},
        TimelineCase{
            "Skill1", 1, "skill0", {{{6, 10}, 0.6}}, 0.6, P1, &MainCharacterController::isDoingSkill0, 1.2},
        TimelineCase{"Skill2",
                     2,
                     "skill2",
                     {{{6, 11}, 0}, {{1, 10}, 0.7}},
                     0.7,
                     mctest::PointWorld(2),
                     &MainCharacterController::isDoingSkill,
                     0.7},
        TimelineCase{"Skill3",
                     3,
                     "skill1",
                     {{{6, 13}, 0.4}},
                     0.4,
                     mctest::PointWorld(3),
                     &MainCharacterController::isDoingSkill,
                     0.4},
        TimelineCase{"Skill4",
                     4,
                     "skill3",
                     {{{1, 14}, 0}},
                     0,
                     mctest::PointWorld(4),
                     &MainCharacterController::isDoingSkill,
                     2.0}),
    mctest::CaseName());

// A raised isDoingSkill0 does not refuse a second quick cast; it just keeps the animation from
// starting again. With taps at 0 and 0.3 s, the shots come at 0.6 and 0.9 s.
TEST(FighterSkillQuick, TwoTapsWithin0Point6SecondsSpendTwiceAnimateOnceAndFireTwice) {
    FighterWorld w;
    w.Stats(0).regenerateManaPerSecond = 0;
    MainCharacterController* mc = w.Spawn(0);
    mc->Attack_Skill_0();
    w.Run(0.3);
    mc->Attack_Skill_0();
    // Both casts have paid 10 at their taps: 100 - 10 - 10 = 80.
    EXPECT_EQ(mc->statMana, 80);
    EXPECT_EQ(w.ManaPosts().size(), 2u);
    EXPECT_EQ(w.Anim()->TriggerCount("skill0"), 1);

    w.Run(0.3); // 0.6 after the first tap
    EXPECT_EQ(w.ActiveShots(0), 1);
    w.Run(0.3); // 0.6 after the second
    EXPECT_EQ(w.ActiveShots(0), 2);
    EXPECT_EQ(w.Sounds().size(), 2u);

    // The clock stands at 0.9 s, so this run ends at 1.19 s, one step before the first cast's
    // routine finishes.
    w.Run(0.3 - kDt);
    EXPECT_TRUE(mc->isDoingSkill0);
    w.Run(kDt); // the first routine ends and clears the flag, the second still runs
    EXPECT_FALSE(mc->isDoingSkill0);
    mc->Attack_Skill_1();
    EXPECT_EQ(w.Anim()->TriggerCount("skill0"), 2) << "the next cast animates again";
}

// isDoingSkill works as a lock: while skill 2 holds it for 0.7 s, the other skills and a second
// skill 2 are turned away without cost or animation.
TEST(FighterSkillExclusive, SkillTwoRefusesEverySkillWhileItRuns) {
    FighterWorld w;
    w.Stats(0).regenerateManaPerSecond = 0;
    MainCharacterController* mc = w.Spawn(0);
    mc->Attack_Skill_2();
    w.Run(0.3);
    mc->Attack_Skill_0();
    mc->Attack_Skill_1();
    mc->Attack_Skill_3();
    mc->Attack_Skill_4();
    mc->Attack_Skill_2();
    EXPECT_EQ(mc->statMana, 70) << "only the first cast spent";
    EXPECT_EQ(w.Anim()->TriggerCount("skill2"), 1);
    EXPECT_EQ(w.Anim()->TriggerCount("skill0"), 0);
    // Skill 4 is free and plays "skill3", so its refusal shows in this count and not in the mana.
    EXPECT_EQ(w.Anim()->TriggerCount("skill3"), 0);

    // 0.3 + 0.4 = 0.7 s, when skill 2 releases its shot and gives up the lock. Skill 0 then takes
    // the mana from 70 to 60.
    w.Run(0.4);
    mc->Attack_Skill_0();
    EXPECT_EQ(mc->statMana, 60) << "accepted once skill 2 has ended";
    w.Run(1.0);
    EXPECT_EQ(w.Shots(2).size(), 1u);
    EXPECT_TRUE(w.Shots(4).empty());
}

// The lock works one way: skill 2 may start while a quick skill still waits for its release. The
// mana is then 100 - 10 - 30 = 60.
TEST(FighterSkillExclusive, AQuickSkillInFlightDoesNotBlockSkillTwo) {
    FighterWorld w;
    w.Stats(0).regenerateManaPerSecond = 0;
    MainCharacterController* mc = w.Spawn(0);
    mc->Attack_Skill_0();
    w.Run(0.1);
    mc->Attack_Skill_2();
    EXPECT_TRUE(mc->isDoingSkill);
    EXPECT_EQ(mc->statMana, 60);
    // Ends 1.1 s after the first tap, past both releases: 0.6 s for skill 0 and 0.1 + 0.7 = 0.8 s
    // for skill 2.
    w.Run(1.0);
    EXPECT_EQ(w.Shots(0).size(), 1u) << "the quick skill still fires";
    EXPECT_EQ(w.Shots(2).size(), 1u);
}

TEST(FighterSkillRestore, SkillFourIsFreeRestoresAfter1Point3AndHoldsForTwoSeconds) {
    FighterWorld w;
    w.Stats(0).statMana = 0;
    w.Stats(0).statHP = 120;
    w.Stats(0).regenerateManaPerSecond = 0;
    MainCharacterController* mc = w.Spawn(0);
    mc->Attack_Skill_4();
    EXPECT_EQ(mc->statMana, 0) << "neither required nor spent";
    ASSERT_EQ(w.Shots(4).size(), 0u) << "the effect left the pool's container";
    ASSERT_EQ(mc->handRight->ChildCount(), 1u);
    engine::Object* effect = mc->handRight->Child(0);
    const engine::Vec3 p4 = mctest::PointWorld(4);
    EXPECT_NEAR(effect->GetTransform().Position().x, p4.x, 1e-5) << "keeps its world position";
    EXPECT_NEAR(effect->GetTransform().Position().y, p4.y, 1e-5);

    // Stops at 1.29 s, one step before the restore is due.
    w.Run(1.3 - kDt);
    EXPECT_TRUE(w.HpPosts().empty());
    mc->Attack_Skill_4();
    // Throws away what was posted at the tap, so that the list holds just the events of the next
    // step. This must come after the refused cast and before that step.
    w.posted.clear();
    w.Run(kDt);
    EXPECT_EQ(mc->statHP, 200);
    EXPECT_EQ(mc->statMana, 100);
    ASSERT_EQ(w.posted.size(), 2u); // health, then mana
    EXPECT_EQ(w.posted[0].id, EventID::OnChangeBarHpMC);
    EXPECT_EQ(w.posted[1].id, EventID::OnChangeBarManaMC);

    w.Run(0.7 - kDt);
    mc->Attack_Skill_4(); // 1.99 s after the first: still refused
    EXPECT_EQ(w.Anim()->TriggerCount("skill3"), 1);
    // The step to 2 s lowers the flag, and a cast right after it is accepted again.
    w.Run(kDt);
    mc->Attack_Skill_4();
    EXPECT_EQ(w.Anim()->TriggerCount("skill3"), 2);
}

} // namespace
