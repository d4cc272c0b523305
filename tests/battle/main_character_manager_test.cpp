// The battle setup's fighter side: which fighter is spawned where, its
// portrait, and the skill buttons with the cooldown of button 4.
#include "battle/main_character_manager.h"
#include "core/prefs_keys.h"
#include "engine/assets.h"
#include "engine/ui.h"
#include "tests/battle/main_character_test_support.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>

namespace {

using mctest::FighterWorld;
using mctest::kDt;

// Off the origin, so the position check fails for a fighter spawned at a default position instead
// of the manager's.
constexpr engine::Vec3 kManagerAt{-4.5f, 0.5f, 0};

// "MainPlayer" with three fighters, their portraits and the button-4 shade.
struct ManagerRig {
    // Builds the scene in the order the manager needs it: the stored id, then the canvas objects,
    // then the manager with its lists, and last one frame. With no argument nothing is written to
    // the preferences, which leads to fighter 0.
    explicit ManagerRig(std::optional<int32_t> stored = std::nullopt) {
        if (stored) {
            PrefsKeys::SetIdSelectCard(w.world.Prefs(), *stored);
        }
        engine::ObjectRef canvas = w.world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::ObjectRef iconObject = w.world.CreateObject("iconMainCharacter", canvas.Get());
        icon = iconObject->AddComponent<engine::Image>();
        shade = w.world.CreateObject("shadownBtn4", canvas.Get());
        shade->SetActive(false);

        engine::ObjectRef player = w.world.CreateObject("MainPlayer");
        player->GetTransform().SetPosition(kManagerAt);
        manager = player->AddComponent<MainCharacterManager>();
        manager->iconMainCharacter = iconObject;
        manager->shadownBtn4 = shade;
        // Ids 0 to 2 are valid here, so a stored 3 is the first one past the list. Each portrait
        // has its own size, 100 + id by 140 + id, so fighter 2 must give the icon 102 by 142.
        for (int id = 0; id < 3; ++id) {
            const std::string name = "testPortraitFighter" + std::to_string(id);
            manager->listMain.push_back(&w.FighterTemplate(id));
            manager->listIconMain.push_back(
                engine::Sprites::Register({name, name + ".svg", 100.0f + id, 140.0f + id}));
        }
        // The test table restores 5 mana per second; at zero, the mana left is exactly what the
        // buttons did not spend. It has to be set before the step below, which spawns the fighter.
        // Only entry 0 is changed, because the button tests run with fighter 0.
        w.Stats(0).regenerateManaPerSecond = 0;
        w.world.Step(kDt);
    }

    // Goes through the manager's own reference. The accessors of FighterWorld do not work here:
    // they read its root, which only its Spawn() fills, and in this rig the manager does the
    // spawning.
    MainCharacterController* Fighter() const { return manager->mainCharacterController.Get(); }
    engine::Animator* Anim() const { return Fighter()->GetComponent<engine::Animator>(); }

    // Declared first and so destroyed last: the pointers and handles below refer to objects in its
    // world.
    FighterWorld w;
    engine::Image* icon = nullptr;
    engine::ObjectRef shade;
    MainCharacterManager* manager = nullptr;
};

struct StartCase {
    const char* name;
    // An empty value means no id is written at all, which is a different case from a stored 0.
    std::optional<int32_t> stored;
    int32_t fighter;
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

class MainCharacterManagerStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(MainCharacterManagerStart, SpawnsTheStoredFighterAsFirstChildWithItsPortrait) {
    const StartCase& c = GetParam();
    ManagerRig rig(c.stored);
    MainCharacterManager* m = rig.manager;
    EXPECT_EQ(m->idMain, c.fighter);
    engine::Object* fighter = m->objMain.Get();
    ASSERT_NE(fighter, nullptr);
    EXPECT_EQ(m->GetObject().ChildCount(), 1u);
    EXPECT_EQ(m->GetObject().Child(0), fighter);
    EXPECT_EQ(fighter->GetTransform().Position(), kManagerAt);
    EXPECT_EQ(rig.Fighter(), fighter->GetComponent<MainCharacterController>());
    // Each template builds its fighter with its own id, so this shows that the right template was
    // used, not just that idMain was set.
    EXPECT_EQ(rig.Fighter()->idMainCharacter, c.fighter);
    EXPECT_EQ(rig.Fighter()->statHPMax, 200) << "the fighter has started in the same frame";

    const engine::Sprite* portrait = m->listIconMain[static_cast<size_t>(c.fighter)];
    EXPECT_EQ(rig.icon->sprite, portrait);
    EXPECT_EQ(rig.icon->size.x, portrait->width) << "native size";
    EXPECT_EQ(rig.icon->size.y, portrait->height);
}

INSTANTIATE_TEST_SUITE_P(MainCharacterManager, MainCharacterManagerStart,
                         ::testing::Values(StartCase{"NothingStored", std::nullopt, 0},
                                           StartCase{"StoredFighter", 2, 2},
                                           // A damaged save: read as fighter 0.
                                           StartCase{"PastTheList", 3, 0}, StartCase{"Negative", -1, 0}),
                         mctest::CaseName());

// One tap of a button without cooldown: the animator trigger it must set and the mana it must
// take.
struct ButtonCase {
    const char* name;
    int button;
    const char* trigger;
    int32_t manaSpent;
    friend void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }
};

class MainCharacterManagerButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(MainCharacterManagerButtons, CastTheirSkill) {
    const ButtonCase& c = GetParam();
    ManagerRig rig;
    ASSERT_TRUE(rig.manager->CallHandler("BtnSkill", c.button));
    EXPECT_EQ(rig.Anim()->LastTrigger(), c.trigger);
    // The fighter starts with 100 mana, so button 2, at a cost of 30, leaves 70.
    EXPECT_EQ(rig.Fighter()->statMana, 100 - c.manaSpent);
    EXPECT_FALSE(rig.shade->ActiveSelf()) << "only button 4 cools down";
}

// Button and trigger numbers differ: button 1 sets "skill0" and button 3 sets "skill1". The costs
// are manaCostSkill0 to manaCostSkill3 of the test table.
INSTANTIATE_TEST_SUITE_P(MainCharacterManager, MainCharacterManagerButtons,
                         ::testing::Values(ButtonCase{"Skill0", 0, "skill0", 10},
                                           ButtonCase{"Skill1", 1, "skill0", 15},
                                           ButtonCase{"Skill2", 2, "skill2", 30},
                                           ButtonCase{"Skill3", 3, "skill1", 25}),
                         mctest::CaseName());

TEST(MainCharacterManagerButton4, ASecondTapWithinTwentySecondsDoesNothing) {
    ManagerRig rig;
    rig.manager->CallHandler("BtnSkill", 4);
    EXPECT_TRUE(rig.shade->ActiveSelf());
    EXPECT_EQ(rig.Anim()->TriggerCount("skill3"), 1);

    rig.w.Run(10.0);
    rig.manager->CallHandler("BtnSkill", 4);
    EXPECT_EQ(rig.Anim()->TriggerCount("skill3"), 1);
    // 999 frames after the first 1000, one short of the 2000 frames that make twenty seconds; the
    // next frame must hide the shade.
    rig.w.Run(10.0 - kDt);
    EXPECT_TRUE(rig.shade->ActiveSelf()) << "the second tap did not restart the cooldown either";
    rig.w.Run(kDt);
    EXPECT_FALSE(rig.shade->ActiveSelf());

    rig.manager->CallHandler("BtnSkill", 4);
    EXPECT_EQ(rig.Anim()->TriggerCount("skill3"), 2);
    EXPECT_TRUE(rig.shade->ActiveSelf());
}

TEST(MainCharacterManagerButton4, CoolsDownAlsoWhenTheFighterRefuses) {
    ManagerRig rig;
    // No frame runs between the two taps, so button 4 comes while the fighter has only just begun
    // skill 2. It casts nothing, yet the shade appears.
    rig.manager->BtnSkill(2);
    rig.manager->BtnSkill(4);
    EXPECT_TRUE(rig.shade->ActiveSelf());
    EXPECT_EQ(rig.Anim()->TriggerCount("skill3"), 0);
    rig.w.Run(1.0);
    rig.manager->BtnSkill(4);
    EXPECT_EQ(rig.Anim()->TriggerCount("skill3"), 0);
}

TEST(MainCharacterManagerButton4, OtherIdsDoNothing) {
    ManagerRig rig;
    // Taken after the setup, so routines that already run are not counted; a cooldown started by a
    // wrong id would raise the number.
    const size_t routines = rig.w.world.RoutineCount();
    for (int id : {5, -1, 40}) {
        rig.manager->CallHandler("BtnSkill", id);
    }
    EXPECT_EQ(rig.w.world.RoutineCount(), routines);
    EXPECT_EQ(rig.Anim()->LastTrigger(), "");
    EXPECT_EQ(rig.Fighter()->statMana, 100);
    EXPECT_FALSE(rig.shade->ActiveSelf());
}

} // namespace
