// The pause popup, the settings panel and the quit confirmation as the
// battle's and the menu's popup builders wire them, driven through their
// buttons and the back key.
#include "core/prefs_keys.h"
#include "engine/ui.h"
#include "scenes/gameplay_popups.h"
#include "scenes/menu_popups.h"
#include "scenes/screen_widgets.h"
#include "screens/popup_exit_controller.h"
#include "screens/popup_pause.h"
#include "screens/popup_setting_controller.h"
#include "tests/screens/popup_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Object;

// A scene holding only a canvas and the popups of the battle (or of the menu).
class DialogScene {
public:
    popuptest::PopupWorld w;
    // Filled by the scene builder, so it stays null until the constructor's first step has loaded
    // the scene. The builder captures this, so the object has to stay where it was constructed.
    Object* canvas = nullptr;

    // The order matters. The scene is built in the first step, the recorders then join the
    // dispatcher of that new scene, and the second step starts its components with the recorders
    // already listening.
    explicit DialogScene(bool battle) {
        w.AddStandInScenes();
        w.world.RegisterScene("Popups", [this, battle](engine::World& world) {
            canvas = scenes::widgets::CreateCanvas(world);
            battle ? scenes::BuildGamePlayPopups(world, *canvas) : scenes::BuildMenuPopups(world, *canvas);
        });
        w.world.LoadScene("Popups");
        w.Step(); // loaded
        w.Listen();
        w.Step(); // started
        // Sounds posted while the scene starts are dropped, so Clicks() counts from zero. The
        // lists of loads and time scales are kept, which is why LoadedScenes() begins with
        // "Popups".
        w.sounds.clear();
    }

    // Any object of the canvas, active or not; "popupPause/btnExit" looks inside popupPause.
    Object* Get(const std::string& path) const {
        Object* o = canvas;
        size_t begin = 0;
        while (o && begin <= path.size()) {
            // For "popupPause/btnExit" the slash is at 10, so the first turn looks up "popupPause"
            // and moves begin to 11. The second turn finds no slash, takes the rest of the string
            // and sets begin to 19, past the size of 18, which ends the loop. A name that is not
            // found ends it early with null.
            const size_t slash = path.find('/', begin);
            o = o->FindChild(path.substr(begin, slash - begin));
            begin = slash == std::string::npos ? path.size() + 1 : slash + 1;
        }
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    bool Shown(const std::string& name) const { return Get(name)->ActiveInHierarchy(); }
    float Scale(const std::string& name) const { return Get(name)->GetTransform().LocalScale().x; }
    // Clicks a button the player can reach: active, enabled and interactable.
    void Press(const std::string& name) const {
        // A failed ASSERT leaves this function but not the test that called it, so the test's
        // later expectations still run and may fail as a consequence.
        auto* button = Get(name)->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->IsClickable()) << name << " is not on the screen";
        button->Click();
    }
    // This just sets the flag in the input state. The components react during a frame, so a test
    // has to step the world afterwards before it looks for an effect.
    void ReleaseKey(engine::Key key) { w.world.Input().keysReleased[static_cast<size_t>(key)] = true; }
    float TimeScale() const { return w.world.Time().TimeScale(); }
    int Clicks() const { return w.CountSound(1, 1); }
};

// --- pause ---------------------------------------------------------------------------

TEST(PopupPause, PauseStopsTheWorldAndResumeStartsItAgain) {
    DialogScene s(true);
    s.Press("btnPause");
    EXPECT_EQ(s.Clicks(), 1);
    EXPECT_TRUE(s.Shown("popupPause"));
    EXPECT_TRUE(s.Shown("shadowPause"));
    EXPECT_EQ(s.TimeScale(), 0.0f);
    s.w.Run(1.0);
    s.Press("btnResume");
    EXPECT_EQ(s.Clicks(), 2);
    EXPECT_FALSE(s.Shown("popupPause"));
    EXPECT_FALSE(s.Shown("shadowPause"));
    // The recorder has been running since the world was built, so the exact list also shows that
    // building the scene and the second spent paused changed no time scale.
    EXPECT_EQ(s.w.timeScales, (std::vector<float>{0, 1}));
}

TEST(PopupPause, SettingsFromThePauseOpenAtOnceAndTheirCloseStartsTheWorld) {
    DialogScene s(true);
    s.Press("btnPause");
    s.Press("btnSetting");
    EXPECT_TRUE(s.Shown("popupSetting"));
    // No frame has run since the press, so the scale can be 1 here only if the opening finishes
    // inside the click itself. In the menu the same panel takes half a second.
    EXPECT_FLOAT_EQ(s.Scale("popupSetting"), 1.0f) << "a tween of 0 s";
    EXPECT_FALSE(s.Shown("popupPause"));
    EXPECT_TRUE(s.Shown("shadowPause"));
    EXPECT_EQ(s.TimeScale(), 0.0f);
    s.w.Run(0.5);

    s.Press("btnClose");
    EXPECT_EQ(s.TimeScale(), 1.0f);
    EXPECT_FALSE(s.Shown("shadowPause")) << "the settings' shade is the pause shade";
    // The scale is already 0 but the object is still to be deactivated. That happens on completion
    // of the tween, so the hidden state is checked after one more step.
    EXPECT_FLOAT_EQ(s.Scale("popupSetting"), 0.0f);
    s.w.Step();
    EXPECT_FALSE(s.Shown("popupSetting")) << "hidden when the closing tween completes";
    EXPECT_FALSE(s.Shown("popupPause")) << "the pause panel does not come back";
    EXPECT_EQ(s.Clicks(), 3);
}

TEST(PopupPause, HomeLoadsTheMenuAtNormalSpeedAndStoresNothing) {
    DialogScene s(true);
    // Stored before the observer is installed, so the test's own write is not counted. The value 6
    // must still be there after the scene change.
    PrefsKeys::SetIdLevel(s.w.world.Prefs(), 6);
    int writes = 0;
    s.w.world.Prefs().SetWriteObserver([&](const std::string&, const engine::PrefValue&) { ++writes; });
    s.Press("btnPause");
    s.Press("btnHome");
    EXPECT_EQ(s.TimeScale(), 1.0f);
    EXPECT_FALSE(s.Shown("popupPause"));
    // The press requests the load and the step carries it out. The time scale and the hidden panel
    // are checked before it, while the battle's popups still exist.
    s.w.Step();
    EXPECT_EQ(s.w.LoadedScenes(), (std::vector<std::string>{"Popups", "Menu"}));
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(PrefsKeys::GetIdLevel(s.w.world.Prefs()), 6);
    // The observer refers to the local writes, which is destroyed before s because it was declared
    // later. Removing the observer keeps a write during the world's teardown from reaching a dead
    // variable.
    s.w.world.Prefs().SetWriteObserver({});
}

TEST(PopupPause, QuitFromThePauseHidesItAndDecliningBringsItBackStillStopped) {
    DialogScene s(true);
    s.Press("btnPause");
    s.Press("popupPause/btnExit");
    // The first button gives one sound and the exit button two, one from the pause panel and one
    // from the confirmation, so the count is 3 after two presses.
    EXPECT_EQ(s.Clicks(), 3) << "the pause button's click, then the confirmation's own";
    EXPECT_FALSE(s.Shown("popupPause"));
    EXPECT_TRUE(s.Shown("popupExit"));
    EXPECT_TRUE(s.Shown("shadowExit"));
    s.w.Run(0.5);
    EXPECT_FLOAT_EQ(s.Scale("popupExit"), 1.0f) << "opened on real time while the world is stopped";

    s.Press("btnNo");
    // Declining needs a frame to take effect, as closing the settings does, so the dialog's state
    // is read after the step.
    s.w.Step();
    EXPECT_FALSE(s.Shown("popupExit"));
    EXPECT_FALSE(s.Shown("shadowExit"));
    EXPECT_TRUE(s.Shown("popupPause"));
    EXPECT_EQ(s.TimeScale(), 0.0f) << "the restored pause panel keeps the world stopped";
    s.Press("btnResume");
    EXPECT_EQ(s.TimeScale(), 1.0f);
}

// Leaving the game (a hidden page, a phone turned upright, a window without the
// focus) during a running battle: the player comes back to the pause panel.
// Where the pause button could not be tapped (a dialog is open), nothing changes.
TEST(PopupPause, LeavingTheRunningBattleOpensThePausePanelForTheReturn) {
    const struct {
        const char* name;
        bool pausedFirst;    // the pause button was pressed before leaving
        bool quitDialogOpen; // the quit confirmation was open
        bool pauses;
    } cases[] = {
        {"the battle runs", false, false, true},
        {"already paused", true, false, false},
        {"the quit confirmation is open", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DialogScene s(true);
        if (c.pausedFirst) {
            s.Press("btnPause");
        }
        if (c.quitDialogOpen) {
            // The handler is called directly because the pause panel is not open in this case. The
            // confirmation is then the sole dialog on the screen when the player leaves.
            PopupExitController::Instance()->ClickBtnExit();
        }
        // The state just before leaving is the reference for the cases where nothing may change.
        // For "already paused" that is a scale of 0 with the panel shown; with the quit
        // confirmation open the panel is hidden and has to stay so.
        const float scaleBefore = s.TimeScale();
        const bool pausedBefore = s.Shown("popupPause");
        const int clicks = s.Clicks();
        s.w.world.SetApplicationPaused(true);
        s.w.Run(2.0); // the desktop window goes on stepping while away
        s.w.world.SetApplicationPaused(false);
        s.w.Step();
        // The pause panel may open on leaving, but without the click sound that its button would
        // play.
        EXPECT_EQ(s.Clicks(), clicks) << "silently";
        if (c.pauses) {
            EXPECT_TRUE(s.Shown("popupPause"));
            EXPECT_TRUE(s.Shown("shadowPause"));
            EXPECT_EQ(s.TimeScale(), 0.0f) << "the battle waits for resume";
            s.Press("btnResume");
            EXPECT_EQ(s.TimeScale(), 1.0f);
        } else {
            EXPECT_EQ(s.Shown("popupPause"), pausedBefore);
            EXPECT_EQ(s.TimeScale(), scaleBefore);
        }
    }
}

// --- settings --------------------------------------------------------------------------

TEST(PopupSetting, OpensWithAHalfSecondOutBackOnRealTimeAndClosesAtOnce) {
    DialogScene s(false);
    auto* settings = PopupSettingController::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->t, settings->popupSetting) << "taken when it starts";
    s.w.world.SetTimeScale(0); // the tween must not depend on the world running
    s.Press("btnSetting");
    EXPECT_EQ(s.Clicks(), 1);
    EXPECT_TRUE(s.Shown("popupSetting"));
    EXPECT_TRUE(s.Shown("shadowSetting"));
    // After 40 of the 50 frames the tween is at 80 percent, where the usual out-back curve stands
    // at about 1.05. The remaining 10 frames bring it back to exactly 1.
    s.w.Run(0.4);
    EXPECT_GT(s.Scale("popupSetting"), 1.0f) << "out-back overshoots before it settles";
    s.w.Run(0.1);
    EXPECT_FLOAT_EQ(s.Scale("popupSetting"), 1.0f);

    s.Press("btnClose");
    EXPECT_EQ(s.TimeScale(), 1.0f) << "closing always leaves the world running";
    EXPECT_FALSE(s.Shown("shadowSetting"));
    s.w.Step();
    EXPECT_FALSE(s.Shown("popupSetting"));
    EXPECT_EQ(s.Clicks(), 2);
}

TEST(PopupSetting, ItsControlsAreTheSoundManagersAndStartAtTheDefaultVolume) {
    DialogScene s(false);
    auto* music = s.Get("sliderMusic")->GetComponent<engine::Slider>();
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->Value(), 1.0f);
    EXPECT_TRUE(s.w.world.Prefs().All().empty()) << "a fresh start stores no volume";
    s.Press("btnSetting");
    s.Press("btnMusic");
    EXPECT_FLOAT_EQ(music->Value(), 0.0f);
    // The second argument is the fallback for a missing key. As it is 1, reading 0 proves that the
    // mute was really stored.
    EXPECT_EQ(s.w.world.Prefs().GetFloat(PrefsKeys::kNumberMusic, 1), 0.0f);
    EXPECT_FLOAT_EQ(s.Get("sliderMusicFill")->GetComponent<engine::Image>()->FillAmount(), 0.0f)
        << "the fill follows the value";
    // Setting the value from code goes the same way as a drag: the change is written to the prefs
    // at once, with no step and no closing of the panel.
    music->SetValue(0.35f);
    EXPECT_FLOAT_EQ(s.w.world.Prefs().GetFloat(PrefsKeys::kNumberMusic, 1), 0.35f);
}

// At full volume the knob sits on the track's right end, half of it past the
// track; the track is 11.6 px tall on an 844 x 390 phone. A drag that starts on
// the knob, or within a finger's reach of the track, moves the volume.
struct SliderGrabCase {
    const char* name;
    // Pixels grow downwards here, so a negative dy lies above the track: dy = -20 is the finger
    // above the knob.
    float dx, dy; // the press, in pixels from the track's right end, at its middle
    bool takes;   // the slider takes the press
    bool onKnob;  // it grabs the knob (no jump); beside it, the value jumps under the finger
    friend void PrintTo(const SliderGrabCase& c, std::ostream* os) { *os << c.name; }
};

class SliderGrab : public ::testing::TestWithParam<SliderGrabCase> {};

TEST_P(SliderGrab, AtFullVolumeADragFromTheKnobOrNearTheTrackMovesIt) {
    const SliderGrabCase& c = GetParam();
    DialogScene s(false);
    // The phone's size is set before the panel opens and the track is measured, because all the
    // distances of the cases are pixels on that screen.
    s.w.world.Input().screenWidth = 844;
    s.w.world.Input().screenHeight = 390;
    s.Press("btnSetting");
    s.w.Run(0.5); // the panel has opened
    auto* music = s.Get("sliderMusic")->GetComponent<engine::Slider>();
    const engine::Rect track = engine::ScreenRect(*music);
    ASSERT_NEAR(track.height, 11.6f, 0.1f);
    const engine::Vec2 at{track.x + track.width + c.dx, track.y + track.height * 0.5f + c.dy};
    // A quarter of the track's width lowers the value by 0.25 whatever the width is, so the
    // expected result needs no pixel constant.
    const float drag = track.width * 0.25f;
    // Each call is one whole frame with a single finger, always with id 0 so that the three phases
    // form one gesture. The list is emptied after the step so that the touch is not seen again.
    auto touch = [&](engine::TouchPhase phase, engine::Vec2 pixel) {
        s.w.world.Input().touches = {engine::Touch{0, pixel, phase}};
        s.w.Step();
        s.w.world.Input().touches.clear();
    };
    touch(engine::TouchPhase::Began, at);
    // Read before the finger moves, as this is where the two kinds of press differ: grabbing the
    // knob leaves the value at 1, while a press beside it has already moved the value.
    const float afterPress = music->Value();
    touch(engine::TouchPhase::Moved, {at.x - drag, at.y});
    touch(engine::TouchPhase::Ended, {at.x - drag, at.y});
    // A press that is not taken must make the whole gesture ineffective, so the value is checked
    // after the move and the release too.
    if (!c.takes) {
        EXPECT_FLOAT_EQ(music->Value(), 1.0f);
        return;
    }
    // On a track 400 px wide, for example, a press at dx = -100 gives 300 / 400 = 0.75, and the
    // drag then leaves 0.5. With the knob grabbed, the value stays 1 and the drag leaves 0.75. The
    // maximum below keeps the expectation within the slider's range.
    const float pressed = c.onKnob ? 1.0f : (at.x - track.x) / track.width;
    EXPECT_NEAR(afterPress, pressed, 1e-4);
    EXPECT_NEAR(music->Value(), std::max(pressed - 0.25f, 0.0f), 1e-4);
    EXPECT_NEAR(s.w.world.Prefs().GetFloat(PrefsKeys::kNumberMusic, 1), music->Value(), 1e-6);
}

// The cases enclose the edge of the reach: 20 px above the track is taken and 30 px is not, 9 px
// to the right is taken and 20 px is not.
INSTANTIATE_TEST_SUITE_P(PopupSetting, SliderGrab,
                         ::testing::Values(SliderGrabCase{"knobCentre", 0, 0, true, true},
                                           SliderGrabCase{"knobRightHalf", 9, 0, true, true},
                                           SliderGrabCase{"knobTopRight", 9, -9, true, true},
                                           SliderGrabCase{"aFingerAboveTheKnob", 0, -20, true, true},
                                           SliderGrabCase{"aFingerBelowTheTrack", -100, 20, true, false},
                                           SliderGrabCase{"tooFarAbove", 0, -30, false, false},
                                           SliderGrabCase{"tooFarRight", 20, 0, false, false}),
                         [](const ::testing::TestParamInfo<SliderGrabCase>& p) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the case names have to be free of spaces and unique.
                             return std::string(p.param.name);
                         });

// --- quit confirmation -----------------------------------------------------------------

TEST(PopupExit, TheBackKeyOpensTheConfirmationOnlyOnAndroid) {
    struct Case {
        engine::PlatformKind platform;
        engine::Key key;
        bool opens;
    };
    for (const Case& c : {Case{engine::PlatformKind::Desktop, engine::Key::Escape, false},
                          Case{engine::PlatformKind::Web, engine::Key::Escape, false},
                          Case{engine::PlatformKind::Desktop, engine::Key::Home, false},
                          Case{engine::PlatformKind::Android, engine::Key::Escape, true},
                          Case{engine::PlatformKind::Android, engine::Key::Home, true}}) {
        SCOPED_TRACE(static_cast<int>(c.platform) * 10 + static_cast<int>(c.key));
        DialogScene s(true);
        s.w.world.Input().platform = c.platform;
        // Frames without a key show that the platform alone opens nothing, so what follows is due
        // to the released key.
        s.w.Step(3); // no key: nothing
        EXPECT_FALSE(s.Shown("popupExit"));
        s.ReleaseKey(c.key);
        s.w.Step();
        EXPECT_EQ(s.Shown("popupExit"), c.opens);
        EXPECT_EQ(s.TimeScale(), c.opens ? 0.0f : 1.0f);
        EXPECT_EQ(s.Clicks(), c.opens ? 1 : 0);
    }
}

TEST(PopupExit, DecliningInTheRunningBattleStartsTheWorldAgain) {
    // The dialog opens straight over the battle, with no panel beneath it to restore. That is the
    // difference from declining with the pause panel open, where the world stays stopped.
    DialogScene s(true);
    s.w.world.Input().platform = engine::PlatformKind::Android;
    s.ReleaseKey(engine::Key::Escape);
    s.w.Step();
    ASSERT_EQ(s.TimeScale(), 0.0f);
    s.Press("btnNo");
    s.w.Step();
    EXPECT_FALSE(s.Shown("popupExit"));
    EXPECT_FALSE(s.Shown("shadowExit"));
    EXPECT_EQ(s.TimeScale(), 1.0f) << "no dialog left on the screen: the battle goes on";
}

TEST(PopupExit, YesShowsTheFarewellAndQuitsAfterOnePointFiveRealSeconds) {
    DialogScene s(true);
    s.Press("btnPause");
    s.Press("popupPause/btnExit");
    s.Press("btnYes");
    auto* exit = PopupExitController::Instance();
    ASSERT_NE(exit, nullptr);
    // The farewell is reached by position, as the fourth child of the first child, and must be the
    // object with that name. Reordering the dialog's children in the builder breaks this.
    Object* farewell = exit->GetObject().Child(0)->Child(3);
    EXPECT_EQ(farewell, s.Get("farewell"));
    EXPECT_TRUE(farewell->ActiveInHierarchy());
    EXPECT_EQ(s.TimeScale(), 0.0f);
    // This is 149 frames of 0.01 s, one short of the 1.5 s. The next single frame completes the
    // wait, so both sides of the limit are tested.
    s.w.Run(1.49);
    EXPECT_FALSE(s.w.world.QuitRequested());
    s.w.Run(0.01);
    EXPECT_TRUE(s.w.world.QuitRequested()) << "the wait runs on real time";
}

TEST(PopupExit, HidesEveryActivePopupOfItsListAndRestoresThemAll) {
    DialogScene s(true);
    s.Press("btnPause");
    // Pressing the button in the pause panel would hide that panel. Calling the controller
    // directly leaves both popups open, which gives the confirmation two entries to hide.
    PopupSettingController::Instance()->ClickBtnSetting(); // the pause panel stays open too
    ASSERT_TRUE(s.Shown("popupPause"));
    ASSERT_TRUE(s.Shown("popupSetting"));
    auto* exit = PopupExitController::Instance();
    ASSERT_EQ(exit->listPopup.size(), 2u);

    exit->ClickBtnExit();
    EXPECT_FALSE(s.Shown("popupPause"));
    EXPECT_FALSE(s.Shown("popupSetting"));
    EXPECT_EQ(exit->isPopupActive, (std::vector<bool>{true, true}));
    const int clicks = s.Clicks();
    // Both popups are hidden by now, so taking their state afresh would overwrite the flags with
    // false and declining would restore nothing. The flags from the first opening have to survive.
    exit->ClickBtnExit(); // open again: hides nothing more, requests the click again
    EXPECT_EQ(exit->isPopupActive, (std::vector<bool>{true, true}));
    EXPECT_EQ(s.Clicks(), clicks + 1);

    s.Press("btnNo");
    s.w.Step();
    EXPECT_TRUE(s.Shown("popupPause"));
    EXPECT_TRUE(s.Shown("popupSetting"));
    // The flags are cleared once the popups are back, so the next opening starts from a clean
    // list.
    EXPECT_EQ(exit->isPopupActive, (std::vector<bool>{false, false}));
    EXPECT_EQ(s.TimeScale(), 0.0f);
}

TEST(PopupExit, OutsideTheBattleTheConfirmationNeverTouchesTheTimeScale) {
    DialogScene s(false);
    auto* exit = PopupExitController::Instance();
    ASSERT_NE(exit, nullptr);
    EXPECT_FALSE(exit->isGamePlay);
    s.Press("btnSetting");
    s.w.world.Input().platform = engine::PlatformKind::Android;
    s.ReleaseKey(engine::Key::Escape);
    s.w.Step();
    EXPECT_TRUE(s.Shown("popupExit"));
    EXPECT_FALSE(s.Shown("popupSetting")) << "the menu's settings panel is in the list";
    s.Press("btnNo");
    s.w.Step();
    EXPECT_TRUE(s.Shown("popupSetting"));
    // The recorder has run since the world was built, so the empty list covers opening the
    // settings, opening the confirmation and declining it.
    EXPECT_TRUE(s.w.timeScales.empty());
}

} // namespace
