/*
 * Spawns pooled shots into a physics world and checks what contacts, life time and speed do to
 * them. The fixture builds a template for each kind of shot, hands copies out through SmartPool
 * and steps the world; a few tests call the trigger handler directly instead. Results are read
 * from three places: whether a shot is still active, the lines of the recorder, and the shown
 * copies of the four effect templates. Effects outlast every test and pile up, so tests that loop
 * over cases compare counts from before and after a case.
 */
#include "battle/battle_layers.h"
#include "battle/skill_controller.h"
#include "core/event_dispatcher.h"
#include "core/smart_pool.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "tests/battle/projectile_test_support.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using battletest::ActiveCopies;
using battletest::EventRecorder;
using engine::Object;
using engine::Quat;
using engine::Template;
using engine::Vec3;

// Filled by position, so the order of the fields matters: {tag, layer, 0, 0, 2, 0.6f} is skill 0
// with damage 0, speed 2 and a life of 0.6 seconds. Fields left out keep a still shot that lives 5
// seconds.
struct ShotRecipe {
    const char* tag;
    int layer;
    int idSkill = 0;
    int damge = 0;
    float speed = 0;
    float maxLifeTime = 5;
    bool isDontDestroy = false;
};

class SkillControllerTest : public ::testing::Test {
protected:
    SkillControllerTest() {
        // The layers are set up before any object exists, so every shot and target is created
        // under the same contact rules.
        battle::ConfigureBattleLayers(world.Physics());
        recorder = world.CreateObject("Recorder")->AddComponent<EventRecorder>();
        recorder->Listen();
    }

    // Gives an effect a SkillController of its own, as the shots have, but no collider, so a shown
    // effect cannot cause contacts.
    static void Effect(Object& root) {
        root.SetLayer(battle::kLayerEffect);
        auto* s = root.AddComponent<SkillController>();
        s->maxLifeTime = 100; // stays shown for the whole test
    }

    // Each call makes a new template and with it a separate pool, so a test that wants a copy back
    // must keep the reference and spawn from it again. The reference stays valid while further
    // templates are added, because the deque holds pointers.
    const Template& Shot(const ShotRecipe& recipe) {
        // The recipe is captured by value: the builder runs when a copy is made, after a temporary
        // recipe of the caller is gone.
        templates.push_back(std::make_unique<Template>(
            "Shot" + std::to_string(templates.size()), [this, recipe](Object& root) {
                root.SetTag(recipe.tag);
                root.SetLayer(recipe.layer);
                root.AddComponent<engine::Collider2D>()->size = {1, 1};
                auto* s = root.AddComponent<SkillController>();
                s->idSkill = recipe.idSkill;
                s->damge = recipe.damge;
                s->speed = recipe.speed;
                s->maxLifeTime = recipe.maxLifeTime;
                s->isDontDestroy = recipe.isDontDestroy;
                s->effectColliderCharacter = &hit;
                s->effectColliderCharacter1 = &hitBig;
                s->effectColliderSKill = &clash;
                s->effectColliderSKill1 = &clashBig;
            }));
        return *templates.back();
    }
    // Speed 0: the shot stays where it is spawned, and a test gets its contact by placing it over
    // something. The 5 seconds of life are far more than the few frames such a test runs.
    const Template& FighterShot(int idSkill, bool isDontDestroy = false, int damge = 10) {
        return Shot({"maincharacter_skill", battle::kLayerFighterSkill, idSkill, damge, 0, 5, isDontDestroy});
    }
    const Template& BossShot(int idSkill, int damge = 10) {
        return Shot({"boss_skill", battle::kLayerBossSkill, idSkill, damge, 0, 5, false});
    }
    // A still target with a collider: the boss or the fighter.
    Object* Target(const char* name, const char* tag, int layer, Vec3 at) {
        Object* o = world.CreateObject(name).Get();
        o->SetTag(tag);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(at);
        o->AddComponent<engine::Collider2D>()->size = {1, 1};
        return o;
    }
    // Spawning through the pool means that a returned shot is only deactivated. The pointer can
    // still be read afterwards, and an inactive object stands for "returned" throughout these
    // tests.
    Object* Spawn(const Template& t, Vec3 at, Quat rotation = Quat::Identity()) {
        return SmartPool::Spawn(t, at, rotation);
    }
    // The positions of the shown copies of an effect.
    static std::vector<Vec3> Shown(const Template& effect) {
        std::vector<Vec3> at;
        for (Object* copy : ActiveCopies(effect)) {
            at.push_back(copy->GetTransform().Position());
        }
        return at;
    }
    // With nullptr no template is left out and all four must have no shown copy. A template passed
    // in is skipped, not checked for being shown.
    void ExpectNoEffectBut(const Template* shown) {
        for (const Template* t : {&hit, &hitBig, &clash, &clashBig}) {
            if (t != shown) {
                EXPECT_TRUE(ActiveCopies(*t).empty()) << t->Name() << " shown";
            }
        }
    }

    const Template hit{"Hit", Effect};
    const Template hitBig{"HitBig", Effect};
    const Template clash{"Clash", Effect};
    const Template clashBig{"ClashBig", Effect};
    std::deque<std::unique_ptr<Template>> templates;
    engine::World world; // after the templates: destroyed first
    // Owned by the world through its scene object, so it is not deleted here.
    EventRecorder* recorder = nullptr;
};

// ---- the clash table ------------------------------------------------------------

struct ClashRow {
    int bossSkill;
    int fighterSkill;
    // Set on the fighter shot only; BossShot() has no such option.
    bool isDontDestroy;
    bool fighterReturned;
    bool bossReturned;
    const char* effect; // "clash", "clashBig" or nullptr
};

// The rows follow the boss skill. Skill 0 goes back each time with the small effect, and the
// fighter shot survives only with isDontDestroy. Skill 1 is broken by fighter skills 2 and 3 with
// the big effect; against the others it flies on with the small one, and the fighter shot goes
// back even with isDontDestroy. For 2 and -1 only the fighter shot goes back, with no effect.
TEST_F(SkillControllerTest, ClashOutcomesFollowTheTableWhateverSideIsToldFirst) {
    const ClashRow rows[] = {
        {0, 0, false, true, true, "clash"},   {0, 2, false, true, true, "clash"},
        {0, 4, false, true, true, "clash"},   {0, 0, true, false, true, "clash"},
        {0, 3, true, false, true, "clash"},   {1, 2, false, true, true, "clashBig"},
        {1, 3, true, true, true, "clashBig"}, {1, 0, false, true, false, "clash"},
        {1, 1, true, true, false, "clash"},   {1, 4, true, true, false, "clash"},
        {2, 0, false, true, false, nullptr},  {2, 3, true, true, false, nullptr},
        {-1, 2, false, true, false, nullptr},
    };
    float y = -40;
    for (const ClashRow& row : rows) {
        // Both shots are told of the same contact, and the spawn order changes which one hears of
        // it first. The outcome must not depend on that.
        for (bool bossFirst : {false, true}) {
            SCOPED_TRACE("boss skill " + std::to_string(row.bossSkill) + ", fighter skill " +
                         std::to_string(row.fighterSkill) + (row.isDontDestroy ? " (isDontDestroy)" : "") +
                         (bossFirst ? ", boss shot enabled first" : ""));
            recorder->lines.clear();
            // Effects of earlier cases are still shown, so only the difference to these counts
            // belongs to this case.
            size_t clashBefore = ActiveCopies(clash).size(), bigBefore = ActiveCopies(clashBig).size();
            // The 26 cases run from y = -36 to y = 64. With colliders one unit high, 4 units keep
            // anything left from one case out of the next.
            y += 4; // each case in its own place
            const Template& fTemplate = FighterShot(row.fighterSkill, row.isDontDestroy);
            const Template& bTemplate = BossShot(row.bossSkill);
            Object* f = nullptr;
            Object* b = nullptr;
            if (bossFirst) {
                // The centres are 0.4 apart and the colliders one unit wide, so the shots overlap
                // from the start and a single frame is enough to find the contact.
                b = Spawn(bTemplate, {0.4f, y, 0});
                f = Spawn(fTemplate, {0, y, 0});
            } else {
                f = Spawn(fTemplate, {0, y, 0});
                b = Spawn(bTemplate, {0.4f, y, 0});
            }
            world.Step(battletest::kFrame);

            EXPECT_EQ(!f->ActiveSelf(), row.fighterReturned);
            EXPECT_EQ(!b->ActiveSelf(), row.bossReturned);
            EXPECT_EQ(recorder->lines, std::vector<std::string>{"OnPlaySound 3 4"})
                << "one sound, from the boss shot";
            size_t clashShown = ActiveCopies(clash).size() - clashBefore;
            size_t bigShown = ActiveCopies(clashBig).size() - bigBefore;
            // A null effect becomes an empty text, which matches neither name, so both counts must
            // then be zero.
            std::string effect = row.effect ? row.effect : "";
            EXPECT_EQ(clashShown, effect == "clash" ? 1u : 0u);
            EXPECT_EQ(bigShown, effect == "clashBig" ? 1u : 0u);
            if (row.effect) {
                const Template& shown = effect == "clash" ? clash : clashBig;
                // Copies come in the order the pool made them and no effect is returned during the
                // test, so the last one belongs to this case.
                Vec3 at = ActiveCopies(shown).back()->GetTransform().Position();
                EXPECT_FLOAT_EQ(at.x, 0.4f - 0.5f) << "half a unit left of the boss shot";
                EXPECT_FLOAT_EQ(at.y, y);
                EXPECT_EQ(at.z, 0.0f);
            }
            EXPECT_TRUE(ActiveCopies(hit).empty());
            EXPECT_TRUE(ActiveCopies(hitBig).empty());
            // Clear the place for the next case.
            SmartPool::Despawn(*f);
            SmartPool::Despawn(*b);
        }
    }
}

// The fighter shot moves 30 / 60 = 0.5 units a frame. It must break both skill-0 shots, each with
// a small effect, and end at the skill-1 shot with the big one, since it is fighter skill 2.
TEST_F(SkillControllerTest, AnUnbreakableShotPassesSkillZeroShotsUntilASkillOneShotStopsIt) {
    Object* f =
        Spawn(Shot({"maincharacter_skill", battle::kLayerFighterSkill, 2, 10, 30, 5, true}), {0, 0, 0});
    Object* first = Spawn(BossShot(0), {2, 0, 0});
    Object* second = Spawn(BossShot(0), {4, 0, 0});
    Object* breaker = Spawn(BossShot(1), {6, 0, 0});
    battletest::StepFrames(world, 20); // 30 units per second: past all three within 20 frames
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_FALSE(breaker->ActiveSelf()) << "skill 1 broken by a big skill";
    EXPECT_FALSE(f->ActiveSelf());
    // Unstopped it would be at x = 10 after 20 frames, and its life of 5 seconds would not have
    // ended either.
    EXPECT_LT(f->GetTransform().Position().x, 7.0f) << "stopped at the skill-1 shot, not by its life time";
    EXPECT_EQ(ActiveCopies(clash).size(), 2u);
    EXPECT_EQ(ActiveCopies(clashBig).size(), 1u);
}

TEST_F(SkillControllerTest, ABossSkillOneShotWithAFighterShotWithoutControllerOnlySounds) {
    Object* b = Spawn(BossShot(1), {0, 0, 0});
    Object* bare = world.CreateObject("Bare").Get();
    bare->SetTag("maincharacter_skill");
    // Called directly because the bare object has no collider and would never be reported as a
    // contact. It carries the tag of a fighter shot but no SkillController from which a skill id
    // could be read.
    b->GetComponent<SkillController>()->OnTriggerEnter2D(*bare);
    EXPECT_TRUE(b->ActiveSelf()) << "flies on";
    EXPECT_EQ(recorder->lines, std::vector<std::string>{"OnPlaySound 3 4"});
    ExpectNoEffectBut(nullptr);
}

// ---- hits -----------------------------------------------------------------------

TEST_F(SkillControllerTest, AFighterShotHittingTheBossSoundsShowsItsEffectReportsItsDamageAndReturns) {
    // Says which effect a fighter skill shows on the boss: 2 and 3 the big one, the others the
    // small one.
    struct Case {
        int idSkill;
        bool big;
    };
    Object* boss = Target("Boss", "boss", battle::kLayerBoss, {1.3f, 2, 0});
    bool activeWhenReported = false;
    // The listener is registered once but must look at the pool of the current case, so this is
    // set anew in the loop before the frame is stepped.
    const Template* shotTemplate = nullptr;
    Observer::EventDispatcherExtension::RegisterListener(
        recorder, Observer::EventID::OnSkillMainCharacter,
        Observer::EventCallback::Typed<int32_t>(
            recorder, [&](int32_t) { activeWhenReported = !ActiveCopies(*shotTemplate).empty(); }));
    for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE("fighter skill " + std::to_string(c.idSkill));
        recorder->lines.clear();
        // Skills 2 to 4 are made with isDontDestroy and must go back all the same: the flag does
        // not keep a shot alive against the boss. The damage differs per case, 53 for skill 3, so
        // a line left over from another case cannot match.
        const Template& t = FighterShot(c.idSkill, c.idSkill >= 2, 50 + c.idSkill);
        shotTemplate = &t;
        const Template& effect = c.big ? hitBig : hit;
        size_t before = ActiveCopies(effect).size();
        Object* s = Spawn(t, {1, 2, 0});
        world.Step(battletest::kFrame);

        EXPECT_EQ(recorder->lines,
                  (std::vector<std::string>{"OnPlaySound 5 5",
                                            "OnSkillMainCharacter " + std::to_string(50 + c.idSkill)}));
        EXPECT_TRUE(activeWhenReported) << "the damage is reported before the shot goes back";
        EXPECT_FALSE(s->ActiveSelf());
        ASSERT_EQ(ActiveCopies(effect).size(), before + 1);
        Vec3 at = ActiveCopies(effect).back()->GetTransform().Position();
        // Measured from the shot at x = 1, not from the boss at 1.3: the small effect is 1 unit to
        // the right, the big one 0.8.
        EXPECT_FLOAT_EQ(at.x, c.big ? 1.8f : 2.0f);
        EXPECT_FLOAT_EQ(at.y, 2.0f);
        EXPECT_EQ(ActiveCopies(effect).back()->GetTransform().Rotation().w, 1.0f);
        // Part from the boss so that the next shot begins a new contact.
        boss->SetActive(false);
        world.Step(battletest::kFrame);
        boss->SetActive(true);
    }
    EXPECT_TRUE(ActiveCopies(clash).empty());
}

TEST_F(SkillControllerTest, ABossShotHittingTheFighterSoundsShowsItsEffectAtItselfAndReportsItsDamage) {
    // Boss skill 1 shows the big effect on the fighter. Skill 2 shows the small one here, though
    // it shows none in a clash.
    struct Case {
        int idSkill;
        const Template* effect;
    };
    Object* fighter = Target("Fighter", "maincharacter", battle::kLayerFighter, {-3, 1, 0});
    for (Case c : {Case{0, &hit}, Case{1, &hitBig}, Case{2, &hit}}) {
        SCOPED_TRACE("boss skill " + std::to_string(c.idSkill));
        recorder->lines.clear();
        size_t before = ActiveCopies(*c.effect).size();
        // Placed off the fighter's centre by 0.2 and 0.4, so the position checks can tell the
        // shot's place from the fighter's.
        Object* s = Spawn(BossShot(c.idSkill, 70), {-3.2f, 1.4f, 0});
        world.Step(battletest::kFrame);
        EXPECT_EQ(recorder->lines, (std::vector<std::string>{"OnPlaySound 4 5", "OnSkillBoss 70"}));
        EXPECT_FALSE(s->ActiveSelf());
        ASSERT_EQ(ActiveCopies(*c.effect).size(), before + 1);
        Vec3 at = ActiveCopies(*c.effect).back()->GetTransform().Position();
        EXPECT_FLOAT_EQ(at.x, -3.2f);
        EXPECT_FLOAT_EQ(at.y, 1.4f);
        // Ends the contact before the next shot, as in the boss test; the fighter is hidden for
        // one frame and then used again.
        fighter->SetActive(false);
        world.Step(battletest::kFrame);
        fighter->SetActive(true);
    }
}

// The handler is called directly, as these objects have no colliders. A tag it does not know must
// leave the shot active and cause neither a sound nor an effect.
TEST_F(SkillControllerTest, ContactsWithOtherTagsChangeNothing) {
    Object* s = Spawn(FighterShot(0), {0, 0, 0});
    for (const char* tag : {"Untagged", "item", "effect"}) {
        Object* o = world.CreateObject(tag).Get();
        o->SetTag(tag);
        s->GetComponent<SkillController>()->OnTriggerEnter2D(*o);
    }
    EXPECT_TRUE(s->ActiveSelf());
    EXPECT_TRUE(recorder->lines.empty());
    ExpectNoEffectBut(nullptr);
}

// ---- two contacts found in one frame ----------------------------------------------

// The collider enabled first has the lower contact id, and the engine delivers
// the contacts of one frame in the order of their ids: the spawn order below
// decides which contact the shot is told of first.
TEST_F(SkillControllerTest, AShotReturnedByOneContactIgnoresTheOtherOfTheSameFrame) {
    // The shot under test lies between a target and a shot of the other side and touches both. The
    // contact delivered first returns it, and the second must not make it act again.
    struct Case {
        const char* name;
        bool fighterShot; // the shot under test: a fighter shot (else a boss shot)
        bool targetFirst; // the target's contact is delivered first
        std::vector<std::string> lines;
    };
    // In the first case the fighter shot reports its hit and is returned, but the boss shot still
    // hears of their contact and makes its own sound, hence the third line. In the third case the
    // boss shot is the returned one, so that sound is missing. When the clash comes first, no
    // damage is reported.
    const Case cases[] = {
        {"fighter shot, boss first",
         true,
         true,
         {"OnPlaySound 5 5", "OnSkillMainCharacter 10", "OnPlaySound 3 4"}},
        {"fighter shot, boss shot first", true, false, {"OnPlaySound 3 4"}},
        {"boss shot, fighter first", false, true, {"OnPlaySound 4 5", "OnSkillBoss 10"}},
        {"boss shot, fighter shot first", false, false, {"OnPlaySound 3 4"}},
    };
    float y = -20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        y += 5;
        recorder->lines.clear();
        const Template& shotTemplate = c.fighterShot ? FighterShot(0) : BossShot(0);
        const Template& otherTemplate = c.fighterShot ? BossShot(0) : FighterShot(0);
        Object* target = nullptr;
        Object* shot = nullptr;
        Object* other = nullptr;
        // Kept as a lambda so that the target can be created before or after the shots; that order
        // alone separates the paired cases.
        auto makeTarget = [&] {
            target = c.fighterShot ? Target("Boss", "boss", battle::kLayerBoss, {0.3f, y, 0})
                                   : Target("Fighter", "maincharacter", battle::kLayerFighter, {0.3f, y, 0});
        };
        if (c.targetFirst) {
            makeTarget();
            shot = Spawn(shotTemplate, {0, y, 0});
            // The shot overlaps both neighbours, 0.3 units to each side. Those two also overlap
            // each other, but they belong to opposite sides of no clash, and the expected lines
            // hold nothing from that pair.
            other = Spawn(otherTemplate, {-0.3f, y, 0});
        } else {
            other = Spawn(otherTemplate, {-0.3f, y, 0});
            shot = Spawn(shotTemplate, {0, y, 0});
            makeTarget();
        }
        world.Step(battletest::kFrame);

        EXPECT_EQ(recorder->lines, c.lines);
        EXPECT_FALSE(shot->ActiveSelf());
        Pool* pool = SmartPool::FindPool(shotTemplate);
        ASSERT_NE(pool, nullptr);
        // The template is new in each case, so its pool has made just this one copy. A second
        // return of the same shot would show here as 2.
        EXPECT_EQ(pool->InactiveCount(), 1u) << "stacked once";
        // Two hand-outs in a row show the same thing from outside: the first must reuse the
        // returned shot and the second must make a new copy. A shot stacked twice would come out
        // both times. They are placed at y = 50 and 60, away from the cases.
        Object* again = Spawn(shotTemplate, {0, 50, 0});
        Object* fresh = Spawn(shotTemplate, {0, 60, 0});
        EXPECT_EQ(again, shot);
        EXPECT_NE(fresh, shot) << "never handed out twice at once";
        SmartPool::Despawn(*again);
        SmartPool::Despawn(*fresh);
        SmartPool::Despawn(*other);
        // The target did not come from a pool, so it is destroyed instead of despawned.
        world.Destroy(target->Handle());
        world.Step(battletest::kFrame);
    }
}

// ---- life and flight --------------------------------------------------------------

TEST_F(SkillControllerTest, TheFrameWhoseTimeCrossesZeroStillMovesAndTheNextReturns) {
    // Each step takes 0.25 from the life and moves the shot 2 * 0.25 = 0.5 units. The life goes
    // 0.6, 0.35, 0.1, -0.15: the third frame still moves the shot to 1.5, and the fourth finds the
    // time used up and returns it.
    Object* s = Spawn(Shot({"maincharacter_skill", battle::kLayerFighterSkill, 0, 0, 2, 0.6f}), {0, 0, 0});
    auto* c = s->GetComponent<SkillController>();
    EXPECT_EQ(c->skillController, c);
    // Filled from maxLifeTime by the hand-out itself; no frame has run yet.
    EXPECT_FLOAT_EQ(c->lifeTime, 0.6f);
    const float expected[] = {0.5f, 1.0f, 1.5f};
    for (float x : expected) {
        world.Step(0.25);
        ASSERT_TRUE(s->ActiveSelf());
        EXPECT_FLOAT_EQ(s->GetTransform().Position().x, x);
    }
    EXPECT_LT(c->lifeTime, 0.0f);
    world.Step(0.25);
    EXPECT_FALSE(s->ActiveSelf());
    EXPECT_FLOAT_EQ(s->GetTransform().Position().x, 1.5f) << "no move on the returning frame";
}

// Zero already counts as used up, and the life is tested before the move, so the shot must stay at
// (1, 1).
TEST_F(SkillControllerTest, ALifeTimeOfZeroReturnsOnTheFirstFrameWithoutMoving) {
    Object* s = Spawn(Shot({"maincharacter_skill", battle::kLayerFighterSkill, 0, 0, 2, 0}), {1, 1, 0});
    world.Step(0.25);
    EXPECT_FALSE(s->ActiveSelf());
    EXPECT_EQ(s->GetTransform().Position(), (Vec3{1, 1, 0}));
}

// Speed 2 over 0.25 seconds is 0.5 units along the shot's own x axis. Turned by 90 degrees that
// axis points up, so the shot rises; at 180 degrees with speed -2 the two reversals cancel and it
// moves right.
TEST_F(SkillControllerTest, FlightFollowsTheLocalXAxisAndTheSignOfTheSpeed) {
    struct Case {
        float speed;
        float degrees;
        Vec3 after;
    };
    for (Case c : {Case{2, 0, {0.5f, 0, 0}}, Case{-2, 0, {-0.5f, 0, 0}}, Case{2, 90, {0, 0.5f, 0}},
                   Case{-2, 180, {0.5f, 0, 0}}}) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + " turned " + std::to_string(c.degrees));
        Object* s = Spawn(Shot({"boss_skill", battle::kLayerBossSkill, 0, 0, c.speed, 1}), {0, 0, 0},
                          Quat::Euler(0, 0, c.degrees));
        world.Step(0.25);
        Vec3 p = s->GetTransform().Position();
        // Compared with a tolerance because turning the direction leaves small rounding errors in
        // the component that should be zero.
        EXPECT_NEAR(p.x, c.after.x, 1e-5f);
        EXPECT_NEAR(p.y, c.after.y, 1e-5f);
        SmartPool::Despawn(*s);
    }
}

TEST_F(SkillControllerTest, AHandOutAfterAReturnStartsWithTheFullLifeTime) {
    // Two steps of 0.25 use up the life of 0.5 exactly, and the third frame returns the shot. Had
    // the second hand-out kept that spent life, it would go back on its first frame instead of
    // reaching x = 1.
    const Template& t = Shot({"maincharacter_skill", battle::kLayerFighterSkill, 0, 0, 2, 0.5f});
    Object* s = Spawn(t, {0, 0, 0});
    battletest::StepFrames(world, 3, 0.25); // two moves, then returned
    ASSERT_FALSE(s->ActiveSelf());
    Object* again = Spawn(t, {0, 0, 0});
    // It must be the same object; a fresh copy would have a full life anyway and prove nothing
    // about the reset.
    ASSERT_EQ(again, s);
    EXPECT_FLOAT_EQ(again->GetComponent<SkillController>()->lifeTime, 0.5f);
    battletest::StepFrames(world, 2, 0.25);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_FLOAT_EQ(again->GetTransform().Position().x, 1.0f);
}

TEST_F(SkillControllerTest, AtTimeScaleZeroShotsNeitherMoveNorAge) {
    Object* s = Spawn(Shot({"boss_skill", battle::kLayerBossSkill, 0, 0, -3, 0.5f}), {2, 0, 0});
    world.SetTimeScale(0);
    // 300 frames are 5 seconds of real time, ten times the life of the shot, so one that aged by
    // real time would be long gone.
    battletest::StepFrames(world, 300);
    EXPECT_TRUE(s->ActiveSelf());
    EXPECT_EQ(s->GetTransform().Position(), (Vec3{2, 0, 0}));
    EXPECT_FLOAT_EQ(s->GetComponent<SkillController>()->lifeTime, 0.5f);
    world.SetTimeScale(1);
    world.Step(0.25);
    // Back at scale 1 a single step moves it by -3 * 0.25 = -0.75, from 2 to 1.25, so the pause
    // left nothing to catch up.
    EXPECT_FLOAT_EQ(s->GetTransform().Position().x, 1.25f);
}

} // namespace
