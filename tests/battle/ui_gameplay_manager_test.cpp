// The battle HUD: each bar shows value / maximum of its own event.
#include "battle/ui_gameplay_manager.h"
#include "core/event_dispatcher.h"
#include "engine/ui.h"
#include "tests/battle/main_character_test_support.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace {

using mctest::FighterWorld;
using Observer::EventDispatcherExtension;
using Observer::EventID;

// Differs from every fill the tests below expect after an event, so a bar still at this value was
// not written to.
constexpr float kAuthoredFill = 0.5f;

// Builds a canvas with the HUD and three image bars and wires the bars by hand. Each bar is an
// image of its own, so a write to the wrong one shows up.
struct HudRig {
    explicit HudRig(engine::World& world) {
        engine::ObjectRef canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        hud = canvas->AddComponent<UIGamePlayManager>();
        for (engine::ComponentRef<engine::Image>* bar : {&hud->barHpMC, &hud->barManaMC, &hud->barHpBoss}) {
            auto* image = world.CreateObject("bar", canvas.Get())->AddComponent<engine::Image>();
            image->SetFillAmount(kAuthoredFill);
            *bar = image;
        }
    }
    float Fill(const engine::ComponentRef<engine::Image>& bar) const { return bar->FillAmount(); }

    UIGamePlayManager* hud = nullptr;
};

struct FillCase {
    const char* name;
    int32_t value;
    int32_t maximum;
    float fill;
    friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }
};

class UIGamePlayFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(UIGamePlayFill, EachEventSetsOnlyItsOwnBar) {
    const FillCase& c = GetParam();
    // One row ties an event to its payload and its bar. The pointer to member names the bar
    // without an object, so the same row works on the new HUD of each round.
    struct Bar {
        EventID event;
        Observer::EventPayload payload;
        engine::ComponentRef<engine::Image> UIGamePlayManager::*bar;
    };
    const Bar bars[] = {
        {EventID::OnChangeBarHpMC, Observer::UIHpMain{c.value, c.maximum}, &UIGamePlayManager::barHpMC},
        {EventID::OnChangeBarManaMC, Observer::UIManaMain{c.value, c.maximum}, &UIGamePlayManager::barManaMC},
        {EventID::OnChangeBarHPBoss, Observer::UIHpBoss{c.value, c.maximum}, &UIGamePlayManager::barHpBoss},
    };
    // Each event gets a new world and HUD, so a fill set by the previous event cannot hide a bar
    // that was missed or wrongly changed.
    for (const Bar& target : bars) {
        engine::World world;
        HudRig rig(world);
        world.Step(0.01);
        EventDispatcherExtension::PostEvent(nullptr, target.event, target.payload);
        for (const Bar& other : bars) {
            // For Quarter, the bar of the posted event must read 50 / 200 = 0.25 while the other
            // two stay at 0.5.
            const float expected = other.bar == target.bar ? c.fill : kAuthoredFill;
            EXPECT_FLOAT_EQ(rig.Fill(rig.hud->*other.bar), expected)
                << Observer::EventName(target.event) << " seen on the bar of "
                << Observer::EventName(other.event);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(UIGamePlay, UIGamePlayFill,
                         ::testing::Values(FillCase{"Quarter", 50, 200, 0.25f},
                                           FillCase{"Third", 1, 3, 1.0f / 3.0f}, // float division
                                           FillCase{"Full", 200, 200, 1.0f}, FillCase{"Empty", 0, 200, 0.0f},
                                           // A hit past zero: the negative share shows as an empty bar.
                                           FillCase{"Negative", -50, 200, 0.0f}),
                         mctest::CaseName());

// Drives the bars through a real fighter instead of hand-made payloads. No world step lies between
// the fighter's calls and the checks, so the bars must change within the calls themselves. The
// boss bar has to keep its start fill throughout, since nothing here concerns the boss.
TEST(UIGamePlayFighter, FollowsTheFighterAndJumpsToFullOnRevival) {
    FighterWorld w;
    HudRig rig(w.world);
    MainCharacterController* mc = w.Spawn(0);
    EXPECT_EQ(rig.hud->mainCharacterController.Get(), MainCharacterController::Instance());
    EXPECT_FLOAT_EQ(rig.Fill(rig.hud->barHpMC), kAuthoredFill) << "nothing is posted at start";

    FighterWorld::Post(EventID::OnSkillBoss, 150);
    mc->Attack_Skill_2();
    EXPECT_FLOAT_EQ(rig.Fill(rig.hud->barHpMC), 0.25f);
    EXPECT_FLOAT_EQ(rig.Fill(rig.hud->barManaMC), 0.7f);

    mc->Revival();
    EXPECT_FLOAT_EQ(rig.Fill(rig.hud->barHpMC), 1.0f);
    EXPECT_FLOAT_EQ(rig.Fill(rig.hud->barManaMC), 1.0f);
    EXPECT_FLOAT_EQ(rig.Fill(rig.hud->barHpBoss), kAuthoredFill);
}

} // namespace
