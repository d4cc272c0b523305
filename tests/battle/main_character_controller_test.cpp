// The fighter's life: stats at start, mana regeneration, items, damage and
// armour, the death routine, revival and touch following.
#include "battle/main_character_controller.h"
#include "screens/popup_game_over.h"
#include "tests/battle/main_character_test_support.h"

#include "engine/ui.h"

#include <gtest/gtest.h>
#include <limits>

#include <ostream>

#include <string>
#include <vector>

namespace {

using mctest::FighterWorld;
using mctest::kDt;
using Observer::EventID;
using Observer::UIHpMain;
using Observer::UIManaMain;

// Turns the recorded mana posts into plain numbers, so that a test can compare order, count and
// values in one check. The maximum of 100 is checked here for each post, with a non-fatal EXPECT
// because the function still has to return a value.
std::vector<int32_t> ManaValues(const FighterWorld& w) {
    std::vector<int32_t> v;
    for (const UIManaMain& m : w.ManaPosts()) {
        EXPECT_EQ(m.valueManaMax, 100);
        v.push_back(m.valueMana);
    }
    return v;
}

// The same reduction for health posts, against a maximum of 200. Values come back exactly as
// posted, so a hit past zero shows up as a negative number.
std::vector<int32_t> HpValues(const FighterWorld& w) {
    std::vector<int32_t> v;
    for (const UIHpMain& h : w.HpPosts()) {
        EXPECT_EQ(h.valueHpMax, 200);
        v.push_back(h.valueHp);
    }
    return v;
}

// --- start ------------------------------------------------------------------------

TEST(MainCharacterStart, CopiesItsOwnEntryAndPostsNothing) {
    FighterWorld w;
    // The entry must be changed before Spawn(), because the fighter copies it when it starts. The
    // values differ from those in the other entries (200, 100, 30, not armoured), so a copy taken
    // from the wrong index would fail below.
    StatCharacterInformation& own = w.Stats(3);
    own.statHP = 150;
    own.statMana = 40;
    own.manaCostSkill2 = 33;
    own.isArmor = true;
    MainCharacterController* mc = w.Spawn(3);

    EXPECT_EQ(mc->statHP, 150);
    EXPECT_EQ(mc->statMana, 40);
    EXPECT_EQ(mc->statHPMax, 200);
    EXPECT_EQ(mc->manaCostSkill2, 33);
    EXPECT_EQ(mc->manaCostSkill4, 50);
    EXPECT_TRUE(mc->isArmor);
    EXPECT_EQ(mc->t, &mc->GetTransform());
    EXPECT_EQ(mc->animationCharacter, w.Anim());
    // Until a finger moves, the followed position is the fighter's own place.
    EXPECT_EQ(mc->mousePos, mctest::kFighterAt);
    EXPECT_TRUE(w.startPosted.empty()) << "the bars keep their authored look until the first change";
    EXPECT_EQ(MainCharacterController::Instance(), mc);
}

// --- mana regeneration ----------------------------------------------------------

struct RegenCase {
    const char* name;
    int32_t startMana;
    // The expected mana posts in order, over three gains of 5 points. An empty list means that
    // regeneration stays silent.
    std::vector<int32_t> postsIn3Seconds;
    // GoogleTest finds this friend by argument lookup and prints the case name in failure messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const RegenCase& c, std::ostream* os) { *os << c.name; }
};

class MainCharacterRegen : public ::testing::TestWithParam<RegenCase> {};

// Starting at 90, the gains after one and two seconds give 95 and 100, and the third finds the bar
// full and posts nothing. Starting at 97, the gain of 5 is cut to 100 and posted once.
TEST_P(MainCharacterRegen, AddsOncePerSecondUpToTheMaximum) {
    FighterWorld w;
    w.Stats(0).statMana = GetParam().startMana;
    MainCharacterController* mc = w.Spawn(0);
    w.Run(3.0);
    EXPECT_EQ(ManaValues(w), GetParam().postsIn3Seconds);
    EXPECT_LE(mc->statMana, mc->statManaMax);
}

// CaseName builds the test names from the name field, so names must be unique within a suite and
// contain no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(MainCharacter, MainCharacterRegen,
                         ::testing::Values(RegenCase{"BelowMaxThenFull", 90, {95, 100}},
                                           RegenCase{"GainPastMaxStopsAtMax", 97, {100}},
                                           RegenCase{"AtMaxPostsNothing", 100, {}}),
                         mctest::CaseName());

TEST(MainCharacterRegenTiming, FirstGainComesOneSecondAfterStart) {
    FighterWorld w;
    w.Stats(0).statMana = 50;
    w.Spawn(0);
    // Run() rounds to whole frames, so this is 99 frames of 0.01 seconds. The single frame run
    // after the check is the hundredth, which pins the first gain to the exact frame.
    w.Run(1.0 - kDt);
    EXPECT_TRUE(w.ManaPosts().empty());
    w.Run(kDt);
    EXPECT_EQ(ManaValues(w), (std::vector<int32_t>{55}));
}

// --- items ----------------------------------------------------------------------

struct ItemCase {
    const char* name;
    int32_t idItem;
    // Index of the effect object expected to light up, compared with the loop over kEffectCount
    // below.
    int effect;
    int32_t startHp;
    int32_t startMana;
    std::vector<int32_t> hpPosts;
    std::vector<int32_t> manaPosts;
    friend void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }
};

class MainCharacterItems : public ::testing::TestWithParam<ItemCase> {};

TEST_P(MainCharacterItems, ApplyAtOnceAndShowTheirEffectForTwoSeconds) {
    const ItemCase& c = GetParam();
    FighterWorld w;
    w.Stats(0).statHP = c.startHp;
    w.Stats(0).statMana = c.startMana;
    // Without a gain per second, mana can change only through the item.
    w.Stats(0).regenerateManaPerSecond = 0;
    MainCharacterController* mc = w.Spawn(0);

    // The item works inside the post itself: health and mana are checked before another frame has
    // run.
    FighterWorld::Post(EventID::OnPickItem, c.idItem);
    EXPECT_EQ(HpValues(w), c.hpPosts);
    EXPECT_EQ(ManaValues(w), c.manaPosts);
    if (c.idItem == 2) {
        // The recorder sees the pick-up first, since the bar posts are made while that event is
        // being handled. Health goes before mana, and this order is part of what the test fixes.
        ASSERT_EQ(w.posted.size(), 3u); // the pick-up post, then health, then mana
        EXPECT_EQ(w.posted[1].id, EventID::OnChangeBarHpMC);
        EXPECT_EQ(w.posted[2].id, EventID::OnChangeBarManaMC);
    }
    for (int e = 0; e < MainCharacterController::kEffectCount; ++e) {
        EXPECT_EQ(mctest::IsEffectShown(*mc, e), e == c.effect) << "effect " << e;
    }
    // 199 frames leave the effect on, and the 200th switches it off.
    w.Run(2.0 - kDt);
    EXPECT_TRUE(mctest::IsEffectShown(*mc, c.effect));
    w.Run(kDt);
    EXPECT_FALSE(mctest::IsEffectShown(*mc, c.effect));
}

// A health item at full health still posts 200, unlike regeneration, which is silent at the
// maximum. The coin lights its effect but posts no bar change, so both lists are empty.
INSTANTIATE_TEST_SUITE_P(MainCharacter, MainCharacterItems,
                         ::testing::Values(ItemCase{"HealthAtFullPostsUnchanged", 0, 0, 200, 100, {200}, {}},
                                           ItemCase{"HealthFillsToMax", 0, 0, 37, 100, {200}, {}},
                                           ItemCase{"ManaFillsToMax", 1, 1, 200, 12, {}, {100}},
                                           ItemCase{"FullRestoreHealthThenMana", 2, 2, 120, 40, {200}, {100}},
                                           ItemCase{"CoinChangesNothingOnTheFighter", 3, 3, 120, 40, {}, {}}),
                         mctest::CaseName());

TEST(MainCharacterItemsOther, UnknownIdsDoNothing) {
    FighterWorld w;
    MainCharacterController* mc = w.Spawn(0);
    // 5 is the first id after the armour item, 4. The negative and the large id check that an id
    // outside the known items has no effect.
    for (int32_t id : {5, -1, 99}) {
        FighterWorld::Post(EventID::OnPickItem, id);
    }
    EXPECT_EQ(w.posted.size(), 3u) << "only the three pick-up posts";
    for (int e = 0; e < MainCharacterController::kEffectCount; ++e) {
        EXPECT_FALSE(mctest::IsEffectShown(*mc, e));
    }
    EXPECT_FALSE(mc->isArmor);
}

// Armour lasts ten seconds from a pick-up, and a second item does not extend it. With pick-ups at
// 0 and 5 seconds, the first routine clears the shared flag at 10, although the second still runs
// until 15.
TEST(MainCharacterArmor, TwoPickUpsFiveSecondsApartEndWithTheFirstRoutine) {
    FighterWorld w;
    MainCharacterController* mc = w.Spawn(0);
    FighterWorld::Post(EventID::OnPickItem, 4);
    EXPECT_TRUE(mc->isArmor);
    EXPECT_TRUE(mctest::IsEffectShown(*mc, MainCharacterController::kEffectArmor));
    w.Run(5.0);
    FighterWorld::Post(EventID::OnPickItem, 4);
    w.Run(5.0 - kDt);
    // At 9.99 seconds the hit of 40 is absorbed: health stays at 200 and no bar event is posted.
    // The same hit one frame later brings it to 160.
    FighterWorld::Post(EventID::OnSkillBoss, 40);
    EXPECT_EQ(mc->statHP, 200) << "still armoured just before the first routine ends";
    EXPECT_TRUE(HpValues(w).empty());

    w.Run(kDt); // ten seconds after the first pick-up, five after the second
    EXPECT_FALSE(mc->isArmor);
    EXPECT_FALSE(mctest::IsEffectShown(*mc, MainCharacterController::kEffectArmor));
    FighterWorld::Post(EventID::OnSkillBoss, 40);
    EXPECT_EQ(mc->statHP, 160);

    w.Run(5.0); // the second routine ends too and changes nothing more
    EXPECT_FALSE(mc->isArmor);
}

// Armour set in the stat table has no routine of its own to end it. The item uses the same flag,
// so when its ten seconds are over, the armour from the table goes too.
TEST(MainCharacterArmor, ArmourFromTheTableEndsWithAnArmourItem) {
    FighterWorld w;
    w.Stats(0).isArmor = true;
    MainCharacterController* mc = w.Spawn(0);
    FighterWorld::Post(EventID::OnSkillBoss, 40);
    EXPECT_EQ(mc->statHP, 200);
    FighterWorld::Post(EventID::OnPickItem, 4);
    w.Run(10.0);
    EXPECT_FALSE(mc->isArmor);
    FighterWorld::Post(EventID::OnSkillBoss, 40);
    EXPECT_EQ(mc->statHP, 160);
}

// --- damage and death -----------------------------------------------------------

TEST(MainCharacterDamage, IsTakenWholeAndPosted) {
    FighterWorld w;
    MainCharacterController* mc = w.Spawn(0); // statDefence 1000 reduces nothing
    FighterWorld::Post(EventID::OnSkillBoss, 30);
    EXPECT_EQ(mc->statHP, 170);
    EXPECT_EQ(HpValues(w), (std::vector<int32_t>{170}));
    EXPECT_FALSE(mc->isDie);
}

// Health is not clamped at zero: 200 - 250 is posted as -50. The death event must come once, even
// when more hits arrive during the death routine.
TEST(MainCharacterDamage, AHitPastZeroPostsTheNegativeValueAndDiesOnce) {
    FighterWorld w;
    MainCharacterController* mc = w.Spawn(0);
    FighterWorld::Post(EventID::OnSkillBoss, 250);
    EXPECT_EQ(HpValues(w), (std::vector<int32_t>{-50}));
    EXPECT_TRUE(mc->isDie);
    EXPECT_TRUE(mctest::IsEffectShown(*mc, MainCharacterController::kEffectDie));

    FighterWorld::Post(EventID::OnSkillBoss, 10); // dying: ignored
    w.Run(0.5);
    FighterWorld::Post(EventID::OnSkillBoss, 10);
    EXPECT_EQ(mc->statHP, -50);
    EXPECT_EQ(HpValues(w).size(), 1u);
    EXPECT_EQ(w.Of(EventID::OnDieMainCharacter).size(), 1u);
}

// The fighter's side saturates: no payload or heal reaches undefined behaviour.
TEST(MainCharacterDamage, HugeHealsAndDamagesSaturateAtTheEndsOf32Bits) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    FighterWorld w;
    MainCharacterController* mc = w.Spawn(0);
    FighterWorld::Post(EventID::OnSkillBoss, kMin); // a damage of -2^31 heals
    EXPECT_EQ(mc->statHP, kMax);
    // Both heals start from a value that would overflow. From kMax, a damage of kMin + 1 stays at
    // kMax. The item then sets health to 200, and 200 + 2^31 is again held at kMax.
    for (int i = 0; i < 3; ++i) {
        FighterWorld::Post(EventID::OnSkillBoss, kMin + 1);
        mc->TakeItem(0); // the health item heals up to the maximum: down from kMax
        FighterWorld::Post(EventID::OnSkillBoss, kMin);
        EXPECT_EQ(mc->statHP, kMax);
    }
    EXPECT_FALSE(mc->isDie);
    // The first hit leaves exactly 0, which already counts as death. If it did not, the second
    // would post a value far below zero and the check on the last post would fail.
    FighterWorld::Post(EventID::OnSkillBoss, kMax);
    FighterWorld::Post(EventID::OnSkillBoss, kMax);
    EXPECT_TRUE(mc->isDie);
    EXPECT_EQ(HpValues(w).back(), 0) << "kMax - kMax, and then the dying fighter ignores hits";
}

TEST(MainCharacterDamage, LastBossDeathSwitchesTheColliderOff) {
    FighterWorld w;
    MainCharacterController* mc = w.Spawn(0);
    auto* collider = mc->GetComponent<engine::Collider2D>();
    ASSERT_TRUE(collider->Enabled());
    // This event is posted without a value. The collider must be off as soon as the post returns,
    // and the later check shows that nothing switches it on again within a second.
    Observer::EventDispatcherExtension::PostEvent(nullptr, EventID::OnDieBoss);
    EXPECT_FALSE(collider->Enabled());
    w.Run(1.0);
    EXPECT_FALSE(collider->Enabled());
}

// The death routine counts game time, so slow motion stretches it. It runs 0.2 seconds at full
// speed, 2.4 real seconds at half speed (1.2 of game time) and 0.3 at full speed: 2.9 real
// seconds, but 0.2 + 1.2 + 0.3 = 1.7 game seconds.
TEST(MainCharacterDeath, SlowsTheGameAndOpensTheDialogAfterOnePointSevenGameSeconds) {
    FighterWorld w;
    PopupGameOver* popup = w.world.CreateObject("PopupGameOver")->AddComponent<PopupGameOver>();
    engine::ObjectRef dialog = w.world.CreateObject("dialogResu");
    // The dialog starts hidden because its becoming active is the signal that ends the loop below.
    dialog->SetActive(false);
    popup->dialogResu = dialog;
    MainCharacterController* mc = w.Spawn(0);
    const double realAtHit = w.world.Time().RealTime();
    const double gameAtHit = w.world.Time().GameTime();
    FighterWorld::Post(EventID::OnSkillBoss, 500);
    ASSERT_EQ(w.Of(EventID::OnDieMainCharacter).size(), 1u);

    w.Run(0.2 - kDt);
    EXPECT_FLOAT_EQ(w.world.Time().TimeScale(), 1.0f);
    w.Run(kDt);
    EXPECT_FLOAT_EQ(w.world.Time().TimeScale(), 0.5f);

    int frames = 0;
    // The limit of 1000 frames, ten real seconds, turns a dialog that never opens into a failed
    // assertion instead of an endless loop.
    while (!dialog->ActiveSelf() && frames < 1000) {
        w.world.Step(kDt);
        ++frames;
    }
    ASSERT_TRUE(dialog->ActiveSelf()) << "the revival dialog opened";
    EXPECT_NEAR(w.world.Time().RealTime() - realAtHit, 2.9, 1e-6);
    EXPECT_NEAR(w.world.Time().GameTime() - gameAtHit, 1.7, 1e-6);
    EXPECT_EQ(w.timeScales, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_FALSE(mc->GetObject().ActiveSelf());

    dialog->SetActive(false);
    w.Run(5.0);
    EXPECT_FALSE(dialog->ActiveSelf()) << "opened once only";
    EXPECT_TRUE(w.ManaPosts().empty()) << "deactivation ended the regeneration";
}

// The popup is optional: with no PopupGameOver in the world, the routine must still restore the
// time scale and deactivate the fighter. Three real seconds cover its 2.9.
TEST(MainCharacterDeath, WithoutAPopupTheFighterStillGoes) {
    FighterWorld w;
    MainCharacterController* mc = w.Spawn(0);
    FighterWorld::Post(EventID::OnSkillBoss, 500);
    w.Run(3.0);
    EXPECT_FALSE(mc->GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(w.world.Time().TimeScale(), 1.0f);
}

// --- revival --------------------------------------------------------------------

TEST(MainCharacterRevival, BringsTheFighterBackFullWithFlagsClearedAndRegeneration) {
    FighterWorld w;
    MainCharacterController* mc = w.Spawn(0);
    FighterWorld::Post(EventID::OnSkillBoss, 500);
    // After 2.6 real seconds, 1.4 game seconds have passed. Skills cast now are still running when
    // the fighter is deactivated 0.3 seconds later, which leaves their flags set for Revival to
    // clear.
    w.Run(2.6); // 0.3 game seconds before the end of the death routine
    mc->Attack_Skill_0();
    mc->Attack_Skill_2();
    w.Run(1.0);
    ASSERT_FALSE(mc->GetObject().ActiveSelf());
    ASSERT_TRUE(mc->isDoingSkill) << "the skill routines ended before clearing their flags";
    ASSERT_TRUE(mc->isDoingSkill0);

    // The object is made active before the handler is called. The recorder is emptied as well, so
    // the count of two below covers only what the revival posts.
    mc->GetObject().SetActive(true);
    w.posted.clear();
    // The handler is reached by its name here, while the other revival tests call Revival()
    // directly.
    ASSERT_TRUE(mc->CallHandler("Revival"));
    EXPECT_EQ(HpValues(w), (std::vector<int32_t>{200}));
    EXPECT_EQ(ManaValues(w), (std::vector<int32_t>{100}));
    ASSERT_EQ(w.posted.size(), 2u);
    EXPECT_EQ(w.posted[0].id, EventID::OnChangeBarHpMC);
    EXPECT_FALSE(mc->isDie);
    EXPECT_FALSE(mc->isDoingSkill);
    EXPECT_FALSE(mc->isDoingSkill0);
    EXPECT_FALSE(mctest::IsEffectShown(*mc, MainCharacterController::kEffectDie));

    // Revival filled the mana, and a full bar posts nothing, so it is lowered by hand to make
    // regeneration visible. Two routines running side by side would post 55 and 60 together after
    // the first second.
    mc->statMana = 50;
    w.posted.clear();
    w.Run(1.0 - kDt);
    EXPECT_TRUE(w.ManaPosts().empty());
    w.Run(kDt);
    EXPECT_EQ(ManaValues(w), (std::vector<int32_t>{55})) << "one new routine, from one second after revival";
    w.Run(1.0);
    EXPECT_EQ(ManaValues(w), (std::vector<int32_t>{55, 60}));

    // A busy flag left over from the interrupted casts would block this one, and the trigger count
    // would not rise.
    const int triggers = w.Anim()->TriggerCount("skill2");
    mc->Attack_Skill_2();
    EXPECT_EQ(w.Anim()->TriggerCount("skill2"), triggers + 1) << "skills can be cast again";
    FighterWorld::Post(EventID::OnSkillBoss, 30);
    EXPECT_EQ(mc->statHP, 170);
}

// An armour item touched while dying once left the fighter armoured for good: the
// death routine's deactivation ended the armour routine before it cleared the flag.
TEST(MainCharacterRevival, AnArmourItemTouchedWhileDyingLeavesNoArmourAfterRevival) {
    FighterWorld w;
    MainCharacterController* mc = w.Spawn(0);
    FighterWorld::Post(EventID::OnSkillBoss, 500);
    w.Run(1.0);
    // One second into the death routine, both the armour and the health item must be refused.
    // Health stays at 200 - 500 = -300, with that single post.
    FighterWorld::Post(EventID::OnPickItem, 4);
    FighterWorld::Post(EventID::OnPickItem, 0);
    EXPECT_FALSE(mc->isArmor) << "a dying fighter takes no item";
    EXPECT_FALSE(mctest::IsEffectShown(*mc, MainCharacterController::kEffectArmor));
    EXPECT_EQ(HpValues(w), (std::vector<int32_t>{-300})) << "nor heals";
    w.Run(3.0);
    ASSERT_FALSE(mc->GetObject().ActiveSelf());

    mc->GetObject().SetActive(true);
    mc->Revival();
    FighterWorld::Post(EventID::OnSkillBoss, 30);
    EXPECT_EQ(mc->statHP, 170) << "the revived fighter takes damage";
    w.Run(15.0);
    FighterWorld::Post(EventID::OnPickItem, 4);
    EXPECT_TRUE(mc->isArmor) << "alive again, it takes items as before";
    w.Run(10.0);
    EXPECT_FALSE(mc->isArmor);
}

// Effects whose routines the deactivation cut short, and an armour flag no routine
// holds any more, are gone after revival.
TEST(MainCharacterRevival, ClearsTheEffectsAndTheArmourThatCutRoutinesLeft) {
    FighterWorld w;
    MainCharacterController* mc = w.Spawn(0);
    // Both effects should last two game seconds, but the fighter is deactivated after 1.7. Their
    // routines are cut before they can hide the objects, so the effects are still marked active
    // when the fighter returns.
    FighterWorld::Post(EventID::OnPickItem, 0);
    FighterWorld::Post(EventID::OnPickItem, 3);
    FighterWorld::Post(EventID::OnSkillBoss, 500);
    w.Run(3.0);
    ASSERT_FALSE(mc->GetObject().ActiveSelf());
    mc->isArmor = true; // as an armour routine ended by the deactivation left it

    mc->GetObject().SetActive(true);
    ASSERT_TRUE(mctest::IsEffectShown(*mc, MainCharacterController::kEffectHp));
    mc->Revival();
    for (int e = 0; e < MainCharacterController::kEffectCount; ++e) {
        EXPECT_FALSE(mctest::IsEffectShown(*mc, e)) << "effect " << e;
    }
    EXPECT_FALSE(mc->isArmor);
    FighterWorld::Post(EventID::OnSkillBoss, 30);
    EXPECT_EQ(mc->statHP, 170);
}

// --- touch following ------------------------------------------------------------

struct MoveCase {
    const char* name;
    // Touch position in screen pixels. The x value decides whether the finger is in the part of
    // the screen that steers.
    engine::Vec2 touch;
    engine::TouchPhase phase;
    int screenWidth;
    bool overWidget;
    float timeScale;
    bool dying;
    // Length of the single frame in real seconds. The time scale is applied on top of it, so a
    // scale of 0 gives no movement.
    double frame;
    bool moves;
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

class MainCharacterMove : public ::testing::TestWithParam<MoveCase> {};

// Runs one frame with one touch and compares the position before and after. Cases that must not
// move are checked for exact equality, the others against the interpolation worked out below.
TEST_P(MainCharacterMove, FollowsAMovingFingerOnTheLeftTwoThirds) {
    const MoveCase& c = GetParam();
    FighterWorld w;
    MainCharacterController* mc = w.Spawn(0); // moveSpeed 5
    engine::InputState& input = w.world.Input();
    input.screenWidth = c.screenWidth;
    input.screenHeight = 1080;
    if (c.overWidget) {
        engine::ObjectRef canvas = w.world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* button = w.world.CreateObject("btnSkill0", canvas.Get())->AddComponent<engine::Image>();
        engine::Vec2 size = canvas->GetComponent<engine::Canvas>()->Size();
        // Centres a widget of 100 by 100 on the touch. The anchored position is measured from the
        // middle of the canvas with y reversed: on a canvas of 1920 by 1080, the touch {400, 300}
        // becomes {-560, 240}.
        button->anchoredPosition = {c.touch.x - size.x / 2, size.y / 2 - c.touch.y};
        button->size = {100, 100};
    }
    // The flag is set directly, so the case tests the dying check alone, without a death routine
    // changing the time scale or the object.
    mc->isDie = c.dying;
    w.world.SetTimeScale(c.timeScale);
    input.touches = {engine::Touch{0, c.touch, c.phase}};

    const engine::Vec3 before = mc->GetTransform().Position();
    w.world.Step(c.frame);
    const engine::Vec3 after = mc->GetTransform().Position();
    if (!c.moves) {
        EXPECT_EQ(after, before);
        return;
    }
    const engine::Vec3 finger =
        w.world.MainCamera().ScreenToWorld({c.touch.x, c.touch.y, 0}, c.screenWidth, input.screenHeight);
    // mousePos keeps the finger's world position as it is. The offset below applies only to the
    // point the fighter heads for.
    EXPECT_EQ(mc->mousePos, finger);
    // The share of the remaining distance covered in this frame. With moveSpeed 5, a frame of 0.01
    // covers 0.05 of it. A frame of 0.5 would give 2.5, which is capped at 1, so the fighter lands
    // on the target instead of overshooting.
    const float k = std::min(5.0f * static_cast<float>(c.frame) * c.timeScale, 1.0f);
    // The fighter aims one unit below the finger and at depth 0, whatever depth the camera
    // conversion returns.
    const engine::Vec3 target{finger.x, finger.y - 1, 0};
    EXPECT_NEAR(after.x, before.x + (target.x - before.x) * k, 1e-5);
    EXPECT_NEAR(after.y, before.y + (target.y - before.y) * k, 1e-5);
    EXPECT_NEAR(after.z, 0, 1e-6);
}

using P = engine::TouchPhase;
// The limit is 2 x width / 3, itself excluded: on a width of 1920, a touch at 1279.5 moves the
// fighter and one at 1280 does not. The rows from RestingFinger to Dying each change one condition
// of the first case, and each change alone must stop the movement.
INSTANTIATE_TEST_SUITE_P(
    MainCharacter, MainCharacterMove,
    ::testing::Values(
        MoveCase{"MovedOnTheLeft", {400, 300}, P::Moved, 1920, false, 1, false, kDt, true},
        MoveCase{"JustBelowTheLimit", {1279.5f, 700}, P::Moved, 1920, false, 1, false, kDt, true},
        MoveCase{"AtTheLimit", {1280, 700}, P::Moved, 1920, false, 1, false, kDt, false},
        MoveCase{"RightThird", {1700, 500}, P::Moved, 1920, false, 1, false, kDt, false},
        // 2 x 1000 / 3 is 666 in whole numbers: 666.5 is already on the right.
        MoveCase{"LimitIsTruncated", {666.5f, 500}, P::Moved, 1000, false, 1, false, kDt, false},
        MoveCase{"BelowTruncatedLimit", {665.5f, 500}, P::Moved, 1000, false, 1, false, kDt, true},
        MoveCase{"RestingFinger", {400, 300}, P::Stationary, 1920, false, 1, false, kDt, false},
        MoveCase{"FingerDown", {400, 300}, P::Began, 1920, false, 1, false, kDt, false},
        MoveCase{"OverAWidget", {400, 300}, P::Moved, 1920, true, 1, false, kDt, false},
        MoveCase{"Paused", {400, 300}, P::Moved, 1920, false, 0, false, kDt, false},
        MoveCase{"Dying", {400, 300}, P::Moved, 1920, false, 1, true, kDt, false},
        MoveCase{"LongFrameReachesTheTarget", {400, 300}, P::Moved, 1920, false, 1, false, 0.5, true}),
    mctest::CaseName());

// With an empty touch list, 50 frames must leave the fighter exactly where it was placed.
TEST(MainCharacterMoveNoTouch, StaysWithoutATouch) {
    FighterWorld w;
    MainCharacterController* mc = w.Spawn(0);
    w.world.Input().touches.clear();
    w.Run(0.5);
    EXPECT_EQ(mc->GetTransform().Position(), mctest::kFighterAt);
}

} // namespace
