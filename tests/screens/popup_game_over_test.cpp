// The game-over popup on its own: the battle clock, the bonuses and labels,
// the win routine, replay and menu, the revival dialog and its notice.
#include "core/prefs_keys.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "screens/popup_exit_controller.h"
#include "screens/popup_game_over.h"
#include "tests/screens/popup_test_support.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <thread>
#include <vector>

namespace {

using engine::DateTime;
using popuptest::PopupWorld;

// A popup wired to plain panels and labels, in a world whose clock starts at
// 2024-03-07 09:05:30 UTC.
class GameOverFixture {
public:
    // Declared first, so it is destroyed last: the references and raw pointers below all lead to
    // objects that live in this world.
    PopupWorld w;
    PopupGameOver* popup = nullptr;
    engine::ObjectRef win, lose, shadow, loading, dialog, notice;
    // The plain names sit on the loss panel, the names ending in 1 on the win panel, matching the
    // popup's own fields.
    engine::Text *nameBoss = nullptr, *nameBoss1 = nullptr, *coin = nullptr, *coin1 = nullptr,
                 *timeLife = nullptr, *timeLife1 = nullptr;

    // Stores `level` and starts the popup.
    void Build(int32_t level) {
        // The popup takes its level from the prefs when it starts, so the level has to be stored
        // before the step at the end of Build. The panels and labels are wired before that step
        // for the same reason: the popup's first frame should find them in place.
        PrefsKeys::SetIdLevel(w.world.Prefs(), level);
        w.AddStandInScenes();
        popup = w.world.CreateObject("PopupGameOver")->AddComponent<PopupGameOver>();
        // The win panel alone is authored at scale 0, which lets the win test see it grow to 1;
        // the others are at full size from the beginning.
        win = Panel("popupWin", 0);
        lose = Panel("popupLose", 1);
        shadow = Panel("shadowPopup", 1);
        loading = Panel("popupLoadScene", 1);
        dialog = Panel("dialogResu", 1);
        notice = Panel("txtThongBao", 1);
        popup->popupWin = win;
        popup->popupLose = lose;
        popup->shadowPopup = shadow;
        popup->popupLoadScene = loading;
        popup->dialogResu = dialog;
        popup->txtThongBao = notice;
        nameBoss = Label(lose, "txtNameBoss");
        coin = Label(lose, "txtCoin");
        timeLife = Label(lose, "txtTimeLife");
        nameBoss1 = Label(win, "txtNameBoss");
        coin1 = Label(win, "txtCoin");
        timeLife1 = Label(win, "txtTimeLife");
        popup->txtNameBoss = nameBoss;
        popup->txtCoin = coin;
        popup->txtTimeLife = timeLife;
        popup->txtNameBoss1 = nameBoss1;
        popup->txtCoin1 = coin1;
        popup->txtTimeLife1 = timeLife1;
        w.Step(); // start: the stamp is written, the level read
    }

    // Ends the battle after `seconds` of wall-clock time.
    void After(int64_t seconds) { w.clock.Advance(seconds); }
    // Reads the prefs and not the popup's idLevel, so a change that was never saved shows up as a
    // failure.
    int32_t StoredLevel() { return PrefsKeys::GetIdLevel(w.world.Prefs()); }
    // An empty reference counts as inactive, so a false result means either hidden or not there.
    bool Active(const engine::ObjectRef& o) const { return o && o->ActiveSelf(); }

private:
    engine::ObjectRef Panel(const std::string& name, float scale) {
        engine::ObjectRef o = w.world.CreateObject(name);
        o->GetTransform().SetLocalScale({scale, scale, scale});
        o->SetActive(false);
        return o;
    }
    engine::Text* Label(const engine::ObjectRef& panel, const std::string& name) {
        auto* label = w.world.CreateObject(name, panel.Get())->AddComponent<engine::Text>();
        // A marker text: a label that still reads "authored" was not written by the popup.
        label->text = "authored";
        return label;
    }
};

// --- the battle clock ----------------------------------------------------------------

TEST(PopupGameOverTime, TheStartStampIsDayHourMinuteSecondWithoutLeadingZeros) {
    struct Case {
        DateTime now;
        const char* stamp;
    };
    for (const Case& c :
         {Case{{2024, 3, 5, 9, 7, 3}, "5:9:7:3"}, Case{{2024, 12, 31, 23, 59, 30}, "31:23:59:30"},
          Case{{2024, 1, 1, 0, 0, 0}, "1:0:0:0"}}) {
        // The stamp is written once, when the popup starts, so each case needs a new world with
        // its clock set before Build.
        GameOverFixture f;
        f.w.clock.Set(c.now);
        f.Build(0);
        EXPECT_EQ(PrefsKeys::GetTimeStart(f.w.world.Prefs()), c.stamp);
    }
}

struct TimeCase {
    const char* name;
    const char* stamp; // written over the start stamp
    DateTime end;
    int32_t timeLife;
    // Found by GoogleTest through argument-dependent lookup; a failing case is then printed by its
    // name instead of as raw bytes.
    friend void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }
};

class PopupGameOverLoadTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(PopupGameOverLoadTime, CountsTheSecondsFromTheStoredStamp) {
    const TimeCase& c = GetParam();
    GameOverFixture f;
    f.Build(0);
    // Build has already written a stamp of its own, so this one replaces it afterwards. The popup
    // reads the stored text when the end panel opens, which is why the change still counts.
    PrefsKeys::SetTimeStart(f.w.world.Prefs(), c.stamp);
    f.w.clock.Set(c.end);
    f.popup->ShowPopupLose();
    EXPECT_EQ(f.popup->timeLife, c.timeLife);
    EXPECT_EQ(f.timeLife->text, std::to_string(c.timeLife) + "s");
}

// The stamp has no month, so a day later than today's belongs to the previous month: 29 on 1 March
// 2024 is yesterday, and 23:59:50 to 00:00:10 gives 20 s. A missing or unreadable piece counts as
// 0, and so do the pieces after an unreadable one: "7:9:x:30" means 9:00:00, hence 60 s at
// 9:01:00, where keeping the 30 would give 30 s. A stamp without a usable day counts from midnight
// on the 1st, and a negative span becomes 0.
INSTANTIATE_TEST_SUITE_P(
    PopupGameOverTime, PopupGameOverLoadTime,
    ::testing::Values(TimeCase{"AcrossMidnight", "5:23:59:30", {2024, 3, 6, 0, 0, 10}, 40},
                      TimeCase{"SameMinute", "7:9:5:30", {2024, 3, 7, 9, 5, 45}, 15},
                      TimeCase{"IntoMarchOfALeapYear", "29:23:59:50", {2024, 3, 1, 0, 0, 10}, 20},
                      TimeCase{"IntoMarch", "28:23:59:50", {2023, 3, 1, 0, 0, 10}, 20},
                      TimeCase{"IntoMay", "30:23:59:50", {2023, 5, 1, 0, 0, 10}, 20},
                      TimeCase{"IntoANewYear", "31:23:59:50", {2024, 1, 1, 0, 0, 10}, 20},
                      TimeCase{"ClockSetBack", "7:9:5:30", {2024, 3, 7, 9, 5, 0}, 0},
                      TimeCase{"TwoPieces", "7:3", {2024, 3, 7, 4, 0, 0}, 3600},
                      TimeCase{"BadFirstPiece", "x:1:2:3", {2024, 3, 1, 0, 0, 50}, 50},
                      TimeCase{"BadThirdPiece", "7:9:x:30", {2024, 3, 7, 9, 1, 0}, 60},
                      TimeCase{"PieceBeyond32Bits", "7:9:5:99999999999", {2024, 3, 7, 9, 5, 10}, 10},
                      TimeCase{"ExtraPiecesIgnored", "7:9:5:30:99", {2024, 3, 7, 9, 6, 30}, 60},
                      TimeCase{"Empty", "", {2024, 3, 1, 0, 1, 0}, 60}),
    [](const ::testing::TestParamInfo<TimeCase>& p) { return std::string(p.param.name); });

// --- bonuses and labels ----------------------------------------------------------------

struct BonusCase {
    bool win;
    int32_t level;
    // Wall-clock seconds between the popup's start and the end panel.
    int64_t seconds;
    int32_t bonus;
    friend void PrintTo(const BonusCase& c, std::ostream* os) {
        *os << (c.win ? "win" : "loss") << " at level " << c.level << " after " << c.seconds << " s";
    }
};

class PopupGameOverBonus : public ::testing::TestWithParam<BonusCase> {};

TEST_P(PopupGameOverBonus, PaysItThroughOnChangeCoinAndShowsItOnItsPanel) {
    const BonusCase& c = GetParam();
    GameOverFixture f;
    f.Build(c.level);
    f.After(c.seconds);
    if (c.win) {
        f.popup->ShowPopupWin();
    } else {
        f.popup->ShowPopupLose();
    }
    EXPECT_EQ(f.popup->bonusCoin, c.bonus);
    // Comparing the whole list also proves that the bonus was posted exactly once.
    EXPECT_EQ(f.w.coins, (std::vector<int32_t>{c.bonus}));
    engine::Text* shownCoin = c.win ? f.coin1 : f.coin;
    engine::Text* shownTime = c.win ? f.timeLife1 : f.timeLife;
    EXPECT_EQ(shownCoin->text, std::to_string(c.bonus) + "$");
    EXPECT_EQ(shownTime->text, std::to_string(c.seconds) + "s");
    // The other panel's labels keep their text.
    EXPECT_EQ((c.win ? f.coin : f.coin1)->text, "authored");
    EXPECT_EQ((c.win ? f.timeLife : f.timeLife1)->text, "authored");
    EXPECT_TRUE(f.Active(f.shadow));
    EXPECT_TRUE(f.Active(c.win ? f.win : f.lose));
    EXPECT_EQ(f.w.CountSound(0, c.win ? 6 : 7), 1) << "the panel's music replaces the battle's";
}

// The win rows fit max(1000, 2000 * level - 10 * seconds): level 5 after 100 s gives 10000 - 1000
// = 9000, after 899 s 1010, and from 900 s on the floor of 1000 holds. The loss rows fit 10 *
// seconds + 100 * level: level 3 after 42 s gives 420 + 300 = 720. A slow win therefore pays less,
// while a long loss pays more.
INSTANTIATE_TEST_SUITE_P(PopupGameOverBonusTable, PopupGameOverBonus,
                         ::testing::Values(BonusCase{true, 0, 0, 1000}, BonusCase{true, 0, 5000, 1000},
                                           BonusCase{true, 5, 100, 9000}, BonusCase{true, 5, 899, 1010},
                                           BonusCase{true, 5, 900, 1000}, BonusCase{true, 5, 3000, 1000},
                                           BonusCase{true, 21, 0, 42000}, BonusCase{false, 0, 0, 0},
                                           BonusCase{false, 3, 42, 720}, BonusCase{false, 21, 60, 2700}),
                         [](const ::testing::TestParamInfo<BonusCase>& param) {
                             const BonusCase& c = param.param;
                             return std::string(c.win ? "Win" : "Loss") + "AtLevel" +
                                    std::to_string(c.level) + "After" + std::to_string(c.seconds) + "s";
                         });

// From hour -60000 to hour 9 is 60009 * 3600 = 216032400 s. Ten times that is 2160324000, above
// the 32-bit maximum of 2147483647; wrapped, it would turn negative, and subtracting it would
// produce a huge win bonus. Computed without wrapping, the win falls to its floor of 1000 and the
// loss is capped.
TEST(PopupGameOverBonus, ALongBattleDoesNotWrapTheWinBonusIntoAFortune) {
    GameOverFixture f;
    f.Build(5);
    // A stamp with an absurd hour: about 2^31 / 10 seconds would wrap in 32 bits.
    PrefsKeys::SetTimeStart(f.w.world.Prefs(), "7:-60000:5:30");
    f.popup->ShowPopupWin();
    EXPECT_GT(f.popup->timeLife, 200000000);
    EXPECT_EQ(f.popup->bonusCoin, 1000);
    // The loss panel is refused while the win panel shows, so the win panel has to be hidden
    // before the same popup can pay a loss.
    f.popup->popupWin->SetActive(false);
    f.popup->ShowPopupLose();
    EXPECT_EQ(f.popup->bonusCoin, INT32_MAX) << "the loss bonus stops at the 32-bit maximum";
}

struct NameCase {
    int32_t level; // as stored
    const char* line;
};

// The rows sit on the edges of the groups: 7 is still one boss, 8 to 15 are pairs and 16 starts
// the trios, whose third name goes on a second line. Level 15 shows the order running past the
// last boss back to the first, "Vashtor + Sundar".
TEST(PopupGameOverNames, BothPanelsShowTheLevelsBossesInFightingOrder) {
    const std::vector<NameCase> cases = {
        {0, "Sundar"},
        {5, "Zerran"},
        {7, "Vashtor"},
        {8, "Sundar + Helvane"},
        {9, "Helvane + Talvik"},
        {14, "Quillan + Vashtor"},
        {15, "Vashtor + Sundar"},
        {16, "Sundar + Helvane\n + Talvik"},
        {21, "Zerran + Quillan\n + Vashtor"},
        {22, "Sundar"}, // a stored level outside the game is level 0
        {-1, "Sundar"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const std::string expected = c.line;
        // Two separate worlds, because one popup refuses the second end panel while the first
        // shows. Each half also checks that the hidden panel's label was left alone.
        GameOverFixture loss;
        loss.Build(c.level);
        loss.popup->ShowPopupLose();
        EXPECT_EQ(loss.nameBoss->text, expected);
        EXPECT_EQ(loss.nameBoss1->text, "authored");
        GameOverFixture won;
        won.Build(c.level);
        won.popup->ShowPopupWin();
        EXPECT_EQ(won.nameBoss1->text, expected);
        EXPECT_EQ(won.nameBoss->text, "authored");
    }
}

// --- the win routine -----------------------------------------------------------------

TEST(PopupGameOverWin, StoresTheNextLevelAsksForAnAdAtThreeSecondsAndLeavesAtFive) {
    struct Case {
        int32_t level, next;
    };
    // The last level, 21, wraps to 0. A stored 30 lies outside the game and is read as level 0, so
    // the next one is 1 and not 31.
    for (const Case& c : {Case{0, 1}, Case{20, 21}, Case{21, 0}, Case{30, 1}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameOverFixture f;
        f.Build(c.level);
        popuptest::InterstitialHook ads(f.w.world);
        // No level has this value, so it would remain only if the bonus event never arrived.
        int32_t storedWhenPaid = -100;
        // Samples the stored level at the moment the bonus is posted, which is the only way to see
        // the order of the two: after ShowPopupWin returns, both have happened.
        Observer::EventDispatcher::Instance()->RegisterListener(
            Observer::EventID::OnChangeCoin,
            Observer::EventCallback::Make([&](const auto&) { storedWhenPaid = f.StoredLevel(); }));
        const double start = f.w.world.Time().RealTime();

        f.popup->ShowPopupWin();
        EXPECT_EQ(f.StoredLevel(), c.next) << "stored at once";
        EXPECT_EQ(storedWhenPaid, c.next) << "the routine's first step runs before the bonus is posted";
        EXPECT_EQ(f.popup->idLevel, c.next);
        EXPECT_TRUE(f.Active(f.win));
        EXPECT_FLOAT_EQ(f.win->GetTransform().LocalScale().x, 0.0f) << "grows from its authored scale";

        // The runs add up to 1.00, 2.99, 3.00, 4.99 and 5.00 s. Each event is checked one 0.01 s
        // frame before it is due and again on its frame, so a delay that is too short fails as
        // surely as one that is too long.
        f.w.Run(1.0);
        EXPECT_EQ(f.win->GetTransform().LocalScale(), (engine::Vec3{1, 1, 1})) << "open after 1 s";
        f.w.Run(1.99);
        EXPECT_TRUE(ads.requests.empty());
        f.w.Run(0.01);
        ASSERT_EQ(ads.requests.size(), 1u);
        EXPECT_NEAR(ads.requests[0].realTime - start, 3.0, 1e-6);
        EXPECT_EQ(ads.requests[0].place, "");
        EXPECT_FALSE(ads.requests[0].withCloseHandler);
        f.w.Run(1.99);
        EXPECT_TRUE(f.w.loads.empty()) << "the routine does not wait for the ad";
        f.w.Run(0.01);
        EXPECT_EQ(f.w.LoadedScenes(), (std::vector<std::string>{"SelectLevel"}));
        EXPECT_NEAR(f.w.loads[0].realTime - start, 5.0, 1e-6);
    }
}

// No interstitial hook is created here, so the request at 3 s has nobody to go to; the routine
// must still reach its scene load at 5 s.
TEST(PopupGameOverWin, WithoutAnInterstitialControllerTheLevelSelectStillFollows) {
    GameOverFixture f;
    f.Build(3);
    f.popup->ShowPopupWin();
    f.w.Run(5.0);
    EXPECT_EQ(f.w.LoadedScenes(), (std::vector<std::string>{"SelectLevel"}));
    EXPECT_EQ(f.StoredLevel(), 4);
}

TEST(PopupGameOverWin, EachEndPanelIsRefusedWhileTheOtherShows) {
    GameOverFixture f;
    f.Build(6);
    f.popup->ShowPopupLose();
    // Drops what the loss panel itself recorded, so anything found below can only come from the
    // refused call.
    f.w.sounds.clear();
    f.w.coins.clear();
    f.popup->ShowPopupWin();
    EXPECT_TRUE(f.w.sounds.empty()) << "no sound";
    EXPECT_TRUE(f.w.coins.empty()) << "no bonus";
    EXPECT_EQ(f.StoredLevel(), 6) << "no level change";
    EXPECT_FALSE(f.Active(f.win));
    // Longer than the 5 s win routine: a routine started in spite of the refusal would have loaded
    // its scene by now.
    f.w.Run(6.0);
    EXPECT_TRUE(f.w.loads.empty());

    GameOverFixture g;
    g.Build(6);
    g.popup->ShowPopupWin();
    g.w.sounds.clear();
    g.w.coins.clear();
    g.popup->ShowPopupLose();
    EXPECT_TRUE(g.w.sounds.empty());
    EXPECT_TRUE(g.w.coins.empty());
    EXPECT_FALSE(g.Active(g.lose));
}

// The static reference and the accessor must lead to the same component, since other code can
// reach the popup through either.
TEST(PopupGameOverWin, PublishesItselfInInstanceWhenItStarts) {
    GameOverFixture f;
    f.Build(0);
    EXPECT_EQ(PopupGameOver::instance.Get(), f.popup);
    EXPECT_EQ(PopupGameOver::Instance(), f.popup);
}

// --- replay and menu -------------------------------------------------------------------

struct LeaveCase {
    bool replay;
    // The level the battle was played at, then the level expected in the prefs after the press.
    int32_t level, stored;
    const char* scene;
    friend void PrintTo(const LeaveCase& c, std::ostream* os) {
        *os << (c.replay ? "replay" : "menu") << " from level " << c.level;
    }
};

class PopupGameOverLeave : public ::testing::TestWithParam<LeaveCase> {};

// Both buttons save the lowered level at once but load their scene only after the overlay's wait.
// Until then isClick stays set, which is what makes later presses harmless.
TEST_P(PopupGameOverLeave, LowersTheLevelAndLoadsTheSceneAfterTheOverlay) {
    const LeaveCase& c = GetParam();
    GameOverFixture f;
    f.Build(c.level);
    f.popup->ShowPopupLose();
    c.replay ? f.popup->BtnReplay() : f.popup->BtnMenu();
    EXPECT_EQ(f.StoredLevel(), c.stored);
    EXPECT_TRUE(f.Active(f.loading));
    EXPECT_TRUE(f.popup->isClick);
    f.w.Step(193); // 1.93 s
    EXPECT_TRUE(f.w.loads.empty());
    f.w.Step(); // 1.94 s: the first frame past 1.933 s
    EXPECT_EQ(f.w.LoadedScenes(), (std::vector<std::string>{c.scene}));
}

// Level 4 goes down to 3, while level 0 stays at 0 instead of becoming negative.
INSTANTIATE_TEST_SUITE_P(PopupGameOverLeaveTable, PopupGameOverLeave,
                         ::testing::Values(LeaveCase{true, 0, 0, "SelectLevel"},
                                           LeaveCase{true, 4, 3, "SelectLevel"},
                                           LeaveCase{false, 0, 0, "Menu"}, LeaveCase{false, 4, 3, "Menu"}),
                         [](const ::testing::TestParamInfo<LeaveCase>& param) {
                             return std::string(param.param.replay ? "Replay" : "Menu") + "FromLevel" +
                                    std::to_string(param.param.level);
                         });

// The first press takes level 4 to 3; if the two later ones counted, it would end at 1. They come
// 1 s in, before the load at about 1.93 s. The last one is the menu button, so a wrong load would
// also show as a different scene.
TEST(PopupGameOverLeave, ASecondPressBeforeTheSceneChangesDoesNotLowerTheLevelAgain) {
    GameOverFixture f;
    f.Build(4);
    int writes = 0;
    // Counts writes to the level key alone. The final value by itself would not reveal a second
    // write of the same level.
    f.w.world.Prefs().SetWriteObserver([&](const std::string& key, const engine::PrefValue&) {
        writes += key == PrefsKeys::kIdLevel ? 1 : 0;
    });
    f.popup->ShowPopupLose();
    f.popup->BtnReplay();
    f.w.Run(1.0);
    f.popup->BtnReplay();
    f.popup->BtnMenu();
    EXPECT_EQ(f.StoredLevel(), 3);
    EXPECT_EQ(writes, 1);
    f.w.Run(1.0);
    EXPECT_EQ(f.w.LoadedScenes(), (std::vector<std::string>{"SelectLevel"}))
        << "the first press's scene, once";
    // The observer refers to the local counter, which is destroyed before the world is, so it is
    // taken off while the counter still exists.
    f.w.world.Prefs().SetWriteObserver({});
}

// A win at level 7 stores 8 at once, and replay then lowers it by one, back to the level just
// played. The 2 s run ends before the win routine's own load at 5 s, so the single load seen here
// is the one from replay.
TEST(PopupGameOverLeave, ReplayOnTheWinPanelTakesBackTheAdvance) {
    GameOverFixture f;
    f.Build(7);
    f.popup->ShowPopupWin();
    ASSERT_EQ(f.StoredLevel(), 8);
    f.popup->BtnReplay();
    EXPECT_EQ(f.StoredLevel(), 7);
    f.w.Run(2.0);
    EXPECT_EQ(f.w.LoadedScenes(), (std::vector<std::string>{"SelectLevel"}));
}

// Follows the quit button through the other popup: BtnExit hides the loss panel and opens the
// confirmation, which stops game time; declining has to undo both. With the time scale left at 0
// the replay wait would never finish, so the test ends by using replay.
TEST(PopupGameOverLeave, DecliningTheQuitOpenedFromTheLossPanelShowsTheLossPanelAgain) {
    GameOverFixture f;
    engine::ObjectRef holder = f.w.world.CreateObject("PopupExit");
    auto* exit = holder->AddComponent<PopupExitController>();
    engine::ObjectRef panel = f.w.world.CreateObject("popupExit", holder.Get());
    engine::ObjectRef exitShade = f.w.world.CreateObject("shadowExit");
    panel->SetActive(false);
    exitShade->SetActive(false);
    exit->popupExit = panel;
    exit->objShadow = exitShade;
    exit->isGamePlay = true;
    // Build comes after the exit popup has been wired because its step runs the world's first
    // frame for both components.
    f.Build(2);
    f.popup->ShowPopupLose();

    f.popup->BtnExit();
    EXPECT_FALSE(f.Active(f.lose));
    EXPECT_TRUE(panel->ActiveSelf()) << "the confirmation opened";
    EXPECT_EQ(f.w.world.Time().TimeScale(), 0.0f);
    EXPECT_TRUE(f.Active(f.shadow)) << "the popup's shade stays";

    exit->ClickBtnNo();
    f.w.Step();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(f.Active(f.lose)) << "the loss panel is back, with its way on";
    EXPECT_EQ(f.w.world.Time().TimeScale(), 1.0f) << "and its buttons' waits run again";
    f.popup->BtnReplay();
    f.w.Run(2.0);
    EXPECT_EQ(f.w.LoadedScenes(), (std::vector<std::string>{"SelectLevel"}));
}

// --- revival -----------------------------------------------------------------------

// The fighter's and the bosses' holders as the battle leaves them after a death.
struct Fallen {
    // The holder layout matters to the revival: the fighter is a child of "MainPlayer", and "Boss"
    // holds an anchor, a defeated boss and, last, the one still fighting. Both bosses have their
    // colliders off, so the test can tell which one is switched on again.
    engine::ObjectRef fighter, boss;
    explicit Fallen(engine::World& world) {
        engine::ObjectRef mainPlayer = world.CreateObject("MainPlayer");
        fighter = world.CreateObject("fighter", mainPlayer.Get());
        fighter->SetActive(false);
        engine::ObjectRef bosses = world.CreateObject("Boss");
        (void)world.CreateObject("BossAnchor", bosses.Get());
        engine::ObjectRef first = world.CreateObject("boss_0", bosses.Get());
        first->AddComponent<engine::Collider2D>()->SetEnabled(false);
        first->SetActive(false); // a defeated boss
        boss = world.CreateObject("boss_1", bosses.Get());
        boss->AddComponent<engine::Collider2D>()->SetEnabled(false);
    }
};

// The clock moves on while the dialog is open, and those 42 s are still counted: 42 * 10 + 3 * 100
// = 720. The battle time is therefore taken when the loss panel opens, not when the dialog does.
TEST(PopupGameOverRevival, SkippingClosesTheDialogAndShowsTheLossPanel) {
    GameOverFixture f;
    f.Build(3);
    f.popup->OpenDialogRes();
    EXPECT_TRUE(f.Active(f.dialog));
    EXPECT_TRUE(f.Active(f.shadow));
    f.After(42);
    f.popup->btnSkipResu();
    EXPECT_FALSE(f.Active(f.dialog));
    EXPECT_TRUE(f.Active(f.lose));
    EXPECT_TRUE(f.Active(f.shadow));
    EXPECT_EQ(f.w.coins, (std::vector<int32_t>{720}));
    EXPECT_EQ(f.StoredLevel(), 3) << "a loss keeps the level";
}

// Covers both ways of having no video, a missing controller and one that is not ready; the player
// must see the same notice for each.
TEST(PopupGameOverRevival, WithoutAVideoTheNoticeShowsForOneSecondOncePerSecondOfPresses) {
    for (bool adObjectPresent : {false, true}) {
        SCOPED_TRACE(adObjectPresent ? "an ad that is not ready" : "no rewarded controller");
        GameOverFixture f;
        popuptest::RewardedAdHook hook;
        hook.ad->ready = false;
        if (!adObjectPresent) {
            AdHooks::rewardedAd = nullptr;
        }
        f.Build(0);
        f.popup->OpenDialogRes();

        f.popup->btnRevivel();
        EXPECT_EQ(f.w.world.Prefs().GetInt(PrefsKeys::kXem), 1) << "written before the request";
        EXPECT_TRUE(f.Active(f.notice));
        EXPECT_TRUE(f.popup->check);
        // The presses come at 0 and 0.5 s. The notice is still up at 0.99 s and gone at 1.00 s;
        // had the second press restarted the wait, it would stay until 1.5 s.
        f.w.Run(0.5);
        f.popup->btnRevivel(); // within the second: no second notice
        f.w.Run(0.49);
        EXPECT_TRUE(f.Active(f.notice));
        f.w.Run(0.01);
        EXPECT_FALSE(f.Active(f.notice)) << "one second after the first press, not the second";
        EXPECT_FALSE(f.popup->check);
        f.popup->btnRevivel();
        EXPECT_TRUE(f.Active(f.notice)) << "a press after the notice shows it again";
        EXPECT_TRUE(f.Active(f.dialog)) << "the dialog stays open";
        EXPECT_EQ(hook.ad->shows, 0);
    }
}

// The reward callback only queues the revival. The next frame on the main thread closes the dialog
// and the shade, and 0.4 s after that the fighter and the fighting boss's collider come back.
TEST(PopupGameOverRevival, TheRewardFromAnotherThreadRevivesOnTheMainThread) {
    GameOverFixture f;
    popuptest::RewardedAdHook hook;
    f.Build(0);
    Fallen fallen(f.w.world);
    f.popup->OpenDialogRes();

    f.popup->btnRevivel();
    ASSERT_EQ(hook.ad->shows, 1);
    EXPECT_FALSE(f.Active(f.notice));
    f.w.Run(1.0);
    EXPECT_TRUE(f.Active(f.dialog)) << "open while the video plays";

    // Joining at once means that the callback has finished before the next check, so a dialog
    // still open there shows the work was put off and not merely late.
    std::thread network([&] { hook.ad->onReward({"coins", 1}); });
    network.join();
    EXPECT_TRUE(f.Active(f.dialog)) << "nothing is touched off the main thread";
    f.w.Step();
    EXPECT_FALSE(f.Active(f.dialog));
    EXPECT_FALSE(f.Active(f.shadow));
    EXPECT_FALSE(fallen.fighter->ActiveSelf());

    f.w.Run(0.3);
    EXPECT_FALSE(fallen.fighter->ActiveSelf()) << "0.4 s after the revival";
    f.w.Run(0.1);
    EXPECT_TRUE(fallen.fighter->ActiveSelf());
    EXPECT_TRUE(fallen.boss->GetComponent<engine::Collider2D>()->Enabled())
        << "the fighting boss: the last child";
    // Child 0 is the anchor, so child 1 is the defeated boss, whose collider must stay off.
    engine::Object* defeated = f.w.world.Find("Boss")->Child(1);
    EXPECT_FALSE(defeated->GetComponent<engine::Collider2D>()->Enabled());
}

// The video was shown, but onReward is never called. Closing it gives the popup no revival, so
// after 2 s the dialog is still waiting for the player's choice.
TEST(PopupGameOverRevival, AVideoClosedWithoutTheRewardChangesNothing) {
    GameOverFixture f;
    popuptest::RewardedAdHook hook;
    f.Build(0);
    Fallen fallen(f.w.world);
    f.popup->OpenDialogRes();
    f.popup->btnRevivel();
    hook.ad->ready = false; // shown and closed: the controller loads the next one
    f.w.Run(2.0);
    EXPECT_TRUE(f.Active(f.dialog));
    EXPECT_TRUE(f.Active(f.shadow));
    EXPECT_FALSE(fallen.fighter->ActiveSelf());
}

TEST(PopupGameOverRevival, ARewardArrivingAfterTheBattleEndedIsDropped) {
    // Declared outside the inner block so that the hook outlives the world, and its reward
    // callback can still be called once the popup is gone.
    popuptest::RewardedAdHook hook;
    {
        GameOverFixture f;
        f.Build(0);
        f.popup->OpenDialogRes();
        f.popup->btnRevivel();
        f.popup->BtnMenu();
        // Runs past the overlay's wait of about 1.93 s, so the menu scene has replaced the battle
        // before the reward is delivered.
        f.w.Run(2.0);
        ASSERT_EQ(f.w.LoadedScenes(), (std::vector<std::string>{"Menu"}));
        hook.ad->onReward({"coins", 1});
        f.w.Step(); // the popup is gone: the queued revival finds nothing
        EXPECT_EQ(f.w.world.Find("dialogResu"), nullptr);
    }
}

} // namespace
