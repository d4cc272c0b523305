// The level select in its scene: both frame moves over the 23 slots, the old
// level written when the move begins, the countdown to the battle, the back
// and shop buttons, and the fighter frame shown.
#include "tests/screens/screen_flow_support.h"

#include "core/prefs_keys.h"
#include "core/stat_tables.h"
#include "engine/animator.h"
#include "scenes/scenes.h"
#include "screens/select_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using screenstest::ScreenWorld;

// Steps the level select scene frame by frame in a ScreenWorld and checks what is shown, heard and
// stored at set times. Each test calls Start, which reloads the scene, finds the SelectManager
// again and restarts the clock and the logs; RunUntil then advances to just before and just after
// an expected event. Stored prefs stay in the world between the cases of one loop, while gtest
// gives each test a new fixture. The select pointer belongs to the loaded scene, so the tests read
// it before a load leads elsewhere and fetch it anew through Start.
class SelectManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.world.RegisterScene("SelectLevel", scenes::BuildSelectLevelScene);
        w.AddStandInScenes({"Menu", "Shop", "GamePlay"});
    }

    // The count of 23 checked here is what lets Slot take 0 to 22 without a range check of its
    // own.
    void Start() {
        w.Start("SelectLevel");
        select = w.world.FindComponent<SelectManager>();
        ASSERT_NE(select, nullptr);
        ASSERT_EQ(select->listPosFrame.size(), 23u);
    }

    engine::Vec3 Frame() const { return select->frameBoss->GetTransform().Position(); }
    engine::Vec3 Slot(int k) const {
        return select->listPosFrame[static_cast<size_t>(k)]->GetTransform().Position();
    }
    // Start empties the audio log, so this counts channel 2 plays of the current run; button
    // clicks are on channel 1 and do not add to it.
    size_t Highlights() const { return w.PlaysOn(2).size(); }
    engine::Object& Shadow() const { return *select->shadowGame; }

    ScreenWorld w;
    SelectManager* select = nullptr;
};

// Compares x and y within 1e-4; z is not looked at.
void ExpectAt(engine::Vec3 actual, engine::Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// When the level is at least the old one, the frame goes from slot level to level + 1; when it is
// lower, from old + 1 down to level + 1. Level 4 after 3 gives 4 to 5, level 2 after 3 gives 4 to
// 3. The value stored is the level as read, not the slot.
TEST_F(SelectManagerTest, TheFrameMovesFromItsFirstSlotToItsLastAndTheOldLevelIsStoredAtOneSecond) {
    struct Case {
        const char* what;
        std::optional<int> level, old; // nothing stored when empty
        int fromSlot, toSlot, stored;
    };
    // Damaged values are replaced before the slots are chosen: old level 99 reads as 0, so level 3
    // counts as a step forward and moves from 3 to 4.
    const std::vector<Case> cases = {
        {"first run", std::nullopt, std::nullopt, 0, 1, 0},
        {"after a win at level 3", 4, 3, 4, 5, 4},
        {"after a replay from level 3", 2, 3, 4, 3, 2},
        {"the same level again", 3, 3, 3, 4, 3},
        {"the last level", 21, 20, 21, 22, 21},
        {"replay back to level 0", 0, 1, 2, 1, 0},
        {"a damaged level reads as 0", 40, 0, 0, 1, 0},
        {"a damaged old level reads as 0", 3, 99, 3, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.level) {
            PrefsKeys::SetIdLevel(w.world.Prefs(), *c.level);
        }
        if (c.old) {
            PrefsKeys::SetIdLevelOld(w.world.Prefs(), *c.old);
        }
        Start();
        ExpectAt(Frame(), Slot(c.fromSlot), "placed at once");
        w.RunUntil(0.95);
        ExpectAt(Frame(), Slot(c.fromSlot), "still before the move");
        EXPECT_TRUE(w.WritesOf(PrefsKeys::kIdLevelOld).empty());

        // At 60 frames a second this stops on frame 62, about 1.033 s, past the write due at frame
        // 60. The tolerance of 0.02 below is a little more than one frame.
        w.RunUntil(1.02);
        const std::vector<screenstest::PrefWrite> writes = w.WritesOf(PrefsKeys::kIdLevelOld);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_NEAR(writes[0].at, 1.0, 0.02);
        EXPECT_EQ(std::get<int32_t>(writes[0].value), c.stored);
        EXPECT_EQ(select->idLevelOld, c.stored);

        w.RunUntil(2.9);
        w.RunUntil(3.02);
        ExpectAt(Frame(), Slot(c.toSlot), "after the 2-second move");
        EXPECT_EQ(PrefsKeys::GetIdLevelOld(w.world.Prefs()), c.stored);
        w.world.Prefs().SetInt(PrefsKeys::kIdLevel, 0); // the next case sets what it needs
        w.world.Prefs().SetInt(PrefsKeys::kIdLevelOld, 0);
    }
}

// The cover hides during the first second, the frame moves from 1.0 to 3.0, highlights follow at
// 3.0 and 3.2, the cover returns at 4.2 and the load comes one second later, at 5.2.
TEST_F(SelectManagerTest, CountdownPlaysTwoHighlightsCoversTheScreenAndLoadsTheBattleAt5Point2Seconds) {
    Start();
    EXPECT_TRUE(Shadow().ActiveSelf());
    EXPECT_EQ(Shadow().GetComponent<engine::Animator>()->LastTrigger(), "hide");
    w.RunUntil(1.02);
    EXPECT_FALSE(Shadow().ActiveSelf());

    w.RunUntil(2.98);
    EXPECT_EQ(Highlights(), 0u);
    EXPECT_FALSE(select->effectPick1->ActiveSelf());
    w.RunUntil(3.02);
    EXPECT_EQ(Highlights(), 1u);
    EXPECT_TRUE(select->effectPick1->ActiveSelf());
    EXPECT_FALSE(select->effectPick->ActiveSelf());
    w.RunUntil(3.22);
    ASSERT_EQ(Highlights(), 2u);
    EXPECT_EQ(w.PlaysOn(2)[1].clip, "highlight");
    EXPECT_TRUE(select->effectPick->ActiveSelf());

    w.RunUntil(4.18);
    EXPECT_FALSE(Shadow().ActiveSelf());
    w.RunUntil(4.22);
    EXPECT_TRUE(Shadow().ActiveSelf());
    EXPECT_EQ(Shadow().GetComponent<engine::Animator>()->LastTrigger(), "show");

    w.RunUntil(5.15);
    EXPECT_TRUE(w.loads.empty());
    w.RunUntil(5.25);
    ASSERT_EQ(w.loads.size(), 1u);
    EXPECT_EQ(w.loads[0].second, "GamePlay");
    EXPECT_NEAR(w.loads[0].first, 5.2, 0.02);
}

// The press at 1.5 falls inside the frame move, so leaving at 2.5 comes before the first highlight
// at 3.0.
TEST_F(SelectManagerTest, BackAndShopLeaveOneSecondAfterThePressAndNoBattleFollows) {
    struct Case {
        const char* handler;
        const char* scene;
    };
    for (const Case& c : {Case{"OnBtnBack", "Menu"}, Case{"OnBtnShop", "Shop"}}) {
        SCOPED_TRACE(c.handler);
        Start();
        w.RunUntil(1.5);
        ASSERT_TRUE(select->CallHandler(c.handler));
        ASSERT_EQ(w.PlaysOn(1).size(), 1u);
        EXPECT_EQ(w.PlaysOn(1)[0].clip, "click");
        // The cover has been inactive since 1.0 and would not return until 4.2, so being active
        // here is the work of the press.
        EXPECT_TRUE(Shadow().ActiveSelf());
        EXPECT_EQ(Shadow().GetComponent<engine::Animator>()->LastTrigger(), "show");
        // Running past 5.2 shows that the countdown does not load the battle after the screen has
        // been left.
        w.RunUntil(6.0);
        ASSERT_EQ(w.loads.size(), 1u);
        EXPECT_EQ(w.loads[0].second, c.scene);
        EXPECT_NEAR(w.loads[0].first, 2.5, 0.02);
        EXPECT_EQ(Highlights(), 0u);
        EXPECT_EQ(w.WritesOf(PrefsKeys::kIdLevelOld).size(), 1u); // stored before leaving
    }
}

// Both presses click, but the press at 0.2 loads at 1.2, before the one at 0.5 would be due at
// 1.5, and that second load never comes.
TEST_F(SelectManagerTest, ButtonsHaveNoGuardAndTheFirstLoadEndsTheOthers) {
    Start();
    w.RunUntil(0.2);
    select->OnBtnBack();
    w.RunUntil(0.5);
    select->OnBtnShop();
    EXPECT_EQ(w.PlaysOn(1).size(), 2u);
    w.RunUntil(6.0);
    ASSERT_EQ(w.loads.size(), 1u);
    EXPECT_EQ(w.loads[0].second, "Menu");
    EXPECT_NEAR(w.loads[0].first, 1.2, 0.02);
}

TEST_F(SelectManagerTest, TheStoredFighterFrameIsShownAndAFighterOutsideTheListReadsAsZero) {
    struct Case {
        std::optional<int> stored;
        size_t shown;
    };
    constexpr int kFighters = static_cast<int>(StatCharacterList::kGameCount);
    // The case with nothing stored must stay first, because a value set by one case remains in the
    // prefs for the next. The valid range ends at kFighters - 1; kFighters itself and negative
    // numbers fall back to 0.
    for (const Case& c : {Case{std::nullopt, 0}, Case{3, 3}, Case{kFighters - 1, kFighters - 1},
                          Case{kFighters, 0}, Case{-2, 0}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
        if (c.stored) {
            PrefsKeys::SetIdSelectCard(w.world.Prefs(), *c.stored);
        }
        Start();
        ASSERT_EQ(select->listFrameMC.size(), StatCharacterList::kGameCount);
        for (size_t i = 0; i < select->listFrameMC.size(); ++i) {
            EXPECT_EQ(select->listFrameMC[i]->ActiveSelf(), i == c.shown) << "frame " << i;
        }
        EXPECT_EQ(select->idMainCharacter, static_cast<int32_t>(c.shown));
    }
}

// Slot 0 is the start and has no level node, hence 22 nodes for 23 slots: node k - 1 lies on slot
// k, so level 21 is on slot 22.
TEST_F(SelectManagerTest, TheSlotsFollowTheRoadFromTheStartAcrossTheCameraWidth) {
    Start();
    EXPECT_EQ(select->listFrameBoss.size(), 22u);
    for (size_t k = 0; k < 23; ++k) {
        const engine::Vec3 p = Slot(static_cast<int>(k));
        EXPECT_GE(p.x, -7.0f);
        EXPECT_LE(p.x, 7.0f);
        EXPECT_LE(std::abs(p.y), 3.94f);
        if (k > 0) {
            ExpectAt(select->listFrameBoss[k - 1]->GetTransform().Position(), p, "level node on its slot");
        }
    }
}

} // namespace
