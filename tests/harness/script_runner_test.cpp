// The scenario runner inside the test process: the exact trace of every kind
// of happening, the effect of every command on the game, and the errors that
// stop a run. A probe scene stands in for the game's own components.
#include "core/event_dispatcher.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ui.h"
#include "game/game_app.h"
#include "harness/script.h"
#include "harness/script_runner.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace app;
using apptest::ReadBack;
using apptest::TempFolder;

// What the probe saw, kept by the test beyond the game's life.
struct ProbeRecord {
    std::vector<std::string> frames; // one entry per frame update: the input seen
    std::vector<std::string> heard;  // OnPlaySound payloads received
};

// The engine creates the probes, so they reach the test's record through this pointer. It must be
// set before any scene holding a RunnerProbe runs, because Start's callback and Update use it
// without a null check.
ProbeRecord* record = nullptr;

// Pads one digit to two, so 7 becomes "07" and 31 stays "31". It expects a value from 0 to 99.
std::string TwoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// A stand-in for a game component: handlers the script calls, a listener, and
// a frame update that writes down the input.
class RunnerProbe : public engine::Component {
public:
    BOSSFALL_COMPONENT(RunnerProbe)

    RunnerProbe() {
        // Handlers are registered in the constructor and take one int even where they ignore it,
        // so a script may call them with or without a number.
        RegisterHandler("Log", [](int) { engine::Log::Info("probe says hi"); });
        // The line break inside the message tests the trace's escaping: it must come out as a
        // backslash and an n, so that one happening stays on one line.
        RegisterHandler("Error", [](int) { engine::Log::Error("probe failed\nbadly"); });
        // Handlers take only whole numbers, so the scale comes in tenths: 5 sets 0.5.
        RegisterHandler("TimeScale", [this](int tenths) { GetWorld().SetTimeScale(tenths / 10.0f); });
        RegisterHandler("Quit", [this](int) { GetWorld().Quit(); });
        RegisterHandler("Post", [this](int coins) {
            Observer::EventDispatcherExtension::PostEvent(this, Observer::EventID::OnChangeCoin, coins);
        });
        // Quarters are exact in binary, so 1 is traced as 0.25 with no rounding to allow for.
        RegisterHandler("Write", [this](int quarters) {
            GetWorld().Prefs().SetFloat("ProbenumberVolume", static_cast<float>(quarters) / 4.0f);
        });
        // Logs the date in the form the script's clock command takes, with whole seconds only, so
        // the tests can compare the two directly.
        RegisterHandler("Clock", [this](int) {
            const engine::DateTime t = GetWorld().Clock().Now();
            engine::Log::Info(std::to_string(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) +
                              "T" + TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" +
                              TwoDigits(t.second));
        });
        // The next frame's update asks for a load of its own, as the win routine does.
        RegisterHandler("LoadScreenInUpdate", [this](int) { loadScreen = true; });
        // The range is wide so that two successive draws are very unlikely to be equal; the seed
        // test relies on their being different.
        RegisterHandler("Roll",
                        [](int) { engine::Log::Info(std::to_string(engine::Random::Range(0, 1000000))); });
        // The animator is looked up at call time, so it may be added to the object after the
        // probe, as BuildProbeScene does. The object must have one, because the result is used
        // unchecked.
        RegisterHandler("Animate", [this](int) {
            auto* animator = GetComponent<engine::Animator>();
            animator->SetTrigger("skill0");
            animator->SetTrigger("no such clip"); // traced all the same
        });
        // The number chooses the channel, which the trace prints before the clip's name: 3 gives
        // "play 3 probe click". The object needs an AudioSource.
        RegisterHandler("Play", [this](int channel) {
            auto* source = GetComponent<engine::AudioSource>();
            source->clip = engine::AudioClips::Register({"probe click", "", 0.1f, ""});
            source->channel = channel;
            source->Play();
        });
    }

    void Start() override {
        Observer::EventDispatcherExtension::RegisterListener(
            this, Observer::EventID::OnPlaySound,
            Observer::EventCallback::Typed<Observer::InforSound>(this, [](const Observer::InforSound& s) {
                // Speaker first, then sound, the same order as in the post command and its trace
                // line, so "post OnPlaySound 1 3" is kept as "1 3".
                record->heard.push_back(std::to_string(s.idSpeaker) + " " + std::to_string(s.idSound));
            }));
    }

    void Update() override {
        // The handler runs between frames but this runs inside one, which puts the game's request
        // in the same frame as a load the script has asked for. Clearing the flag first makes one
        // call ask for one load.
        if (loadScreen) {
            loadScreen = false;
            GetWorld().LoadScene("Screen");
        }
        const engine::InputState& input = GetWorld().Input();
        std::string seen = input.platform == engine::PlatformKind::Android ? "android" : "desktop";
        seen += " " + std::to_string(input.screenWidth) + "x" + std::to_string(input.screenHeight);
        for (const engine::Touch& t : input.touches) {
            // Indexed by the phase's numeric value, so the names must stay in the order of the
            // engine's touch phases, and a new phase needs an entry here.
            static const char* kPhases[] = {"began", "moved", "stationary", "ended", "cancelled"};
            seen += std::string(" ") + kPhases[static_cast<int>(t.phase)] + "@" +
                    std::to_string(static_cast<int>(t.position.x)) + "," +
                    std::to_string(static_cast<int>(t.position.y));
        }
        // Finger ids come after all the positions, and finger 0 is left unmarked. Touches of
        // fingers 0 and 3 therefore read "began@100,200 began@900,500 (finger 3)".
        for (const engine::Touch& t : input.touches) {
            if (t.fingerId != 0) {
                seen += " (finger " + std::to_string(t.fingerId) + ")";
            }
        }
        // Escape is noted only on release; the keys in the next loop are followed through press,
        // hold and release.
        if (input.GetKeyUp(engine::Key::Escape)) {
            seen += " Escape";
        }
        // The press is tested before the hold, so the first frame of a held key reads "+Left" and
        // the later ones "Left-held". Each key adds at most one word to a frame.
        for (engine::Key k : {engine::Key::Left, engine::Key::P}) {
            if (input.GetKeyDown(k)) {
                seen += std::string(" +") + engine::KeyName(k);
            } else if (input.GetKey(k)) {
                seen += std::string(" ") + engine::KeyName(k) + "-held";
            } else if (input.GetKeyUp(k)) {
                seen += std::string(" -") + engine::KeyName(k);
            }
        }
        const engine::SafeAreaInsets& safe = input.safeArea;
        // Insets are written only when one of them is not zero, which keeps the lines of tests
        // without a safe area short. The order is left, top, right, bottom.
        if (safe.left != 0 || safe.top != 0 || safe.right != 0 || safe.bottom != 0) {
            seen += " safe " + std::to_string(static_cast<int>(safe.left)) + "," +
                    std::to_string(static_cast<int>(safe.top)) + "," +
                    std::to_string(static_cast<int>(safe.right)) + "," +
                    std::to_string(static_cast<int>(safe.bottom));
        }
        // Pushed even when there was no input, so the number of entries is also the number of
        // updates the probe received.
        record->frames.push_back(seen);
    }

    bool loadScreen = false;
};

// Marks an object; nothing else.
class Marker : public engine::Component {
public:
    BOSSFALL_COMPONENT(Marker)
};

// "Probe" (1, 2, 0) with the probe and three children: "ProbeChild" at local
// (0.5, -1, 0), the inactive "HiddenChild", and "Disabled" whose probe is off;
// and the inactive root "HiddenRoot".
void BuildProbeScene(engine::World& world) {
    engine::Object& root = *world.CreateObject("Probe");
    root.GetTransform().SetLocalPosition({1, 2, 0});
    root.AddComponent<RunnerProbe>();
    root.AddComponent<engine::AudioSource>();
    // "skill0" is the only clip, so the second trigger in the Animate handler names one that the
    // animator does not have.
    root.AddComponent<engine::Animator>()->clips.push_back({"skill0", 1.0f, {}});
    engine::Object& child = *world.CreateObject("ProbeChild", &root);
    // The position is relative to the parent at (1, 2, 0), so print object must show the sum,
    // x=1.5 y=1.
    child.GetTransform().SetLocalPosition({0.5f, -1, 0});
    // Left at its parent's position and switched off: it must still be found by name, print
    // active=0, and count among the parent's children.
    world.CreateObject("HiddenChild", &root)->SetActive(false);
    engine::Object& hiddenRoot = *world.CreateObject("HiddenRoot");
    // This is the only Marker in the scene and its object is inactive, so "call Marker.Anything"
    // must fail as if the class were not there at all.
    hiddenRoot.AddComponent<Marker>();
    hiddenRoot.GetTransform().SetLocalPosition({-3, 0.25f, 0});
    hiddenRoot.SetActive(false);
}

// "Screen": a canvas with a title, a half-filled bar, a button, a slider, a
// layout box and a hidden image; "Turned" turned 30 degrees on the screen and
// "Mirrored" turned the same and half a turn about y.
void BuildScreenScene(engine::World& world) {
    engine::Object& canvas = *world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // Places a widget by its centre, measured from its parent's centre with y upwards, and returns
    // it with its own type so that calls such as SetFillAmount can follow.
    auto add = [&](auto* widget, engine::Vec2 at, engine::Vec2 size) {
        widget->anchoredPosition = at;
        widget->size = size;
        return widget;
    };
    auto* title =
        add(world.CreateObject("txtTitle", &canvas)->AddComponent<engine::Text>(), {0, 400}, {600, 100});
    // The quotes and the line break are there to be escaped: print widget must keep this text on
    // one line.
    title->text = "Say \"hi\"\nthere";
    add(world.CreateObject("barHp", &canvas)->AddComponent<engine::Image>(), {-660, 480}, {400, 40})
        ->SetFillAmount(0.5f);
    engine::Object& panel = *world.CreateObject("panel", &canvas);
    add(panel.AddComponent<engine::RectWidget>(), {400, 0}, {800, 600});
    // Placed relative to the panel, not the canvas: the panel's centre is 400 right of the
    // canvas's, so the button's centre is too.
    add(world.CreateObject("btnGo", &panel)->AddComponent<engine::Button>(), {0, -200}, {200, 100});
    engine::Slider* slider =
        add(world.CreateObject("slider", &panel)->AddComponent<engine::Slider>(), {0, 100}, {400, 40});
    slider->SetValue(0.25f);
    // The printed touch area is the larger of track and hit size in each direction: 400 wide from
    // the track and 88 high from here. At half scale that is 580 to 780 across and 198 to 242
    // down.
    slider->hitSize = {300, 88}; // a thumb-sized touch area: taller than the track, not wider
    engine::Object& hidden = *world.CreateObject("imgHidden", &canvas);
    add(hidden.AddComponent<engine::Image>(), {0, 0}, {10, 10});
    hidden.SetActive(false);
    // These two objects carry no widget, so print widget must not find them, while print object
    // shows their turn as rz.
    world.CreateObject("Turned")->GetTransform().SetLocalRotation(engine::Quat::Euler(0, 0, 30));
    world.CreateObject("Mirrored")->GetTransform().SetLocalRotation(engine::Quat::Euler(0, 180, -150));
}

struct RunResult {
    // Stays -1 until the runner returns, a value no test here accepts; the tests expect 0 for a
    // run that ended well and 2 for a failed command.
    int status = -1;
    std::string out;
    std::string err;
};

class RunnerTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with an empty record.
    // Two calls of Run within one test share the record and the save folder.
    void SetUp() override { record = &probe; }
    void TearDown() override { record = nullptr; }

    // Parses and runs `text` against a fresh game with the probe scene.
    RunResult Run(const std::string& text) {
        Script script;
        ScriptError error;
        RunResult result;
        // EXPECT is used because the ASSERT macros need a function that returns void. A parse
        // error is reported as a failure, but the run below still goes ahead.
        EXPECT_TRUE(ParseScript(text, script, error)) << FormatScriptError(error);
        GameConfig config;
        config.saveDir = folder.Path();
        GameApp game(config);
        // The game's own menu is replaced by an empty one, so that these traces show only the probe.
        game.GetWorld().RegisterScene("Menu", [](engine::World& world) { (void)world.CreateObject("Menu"); });
        // The scenes must be registered before the script runs, since its load commands find them
        // by name.
        game.GetWorld().RegisterScene("Probe", BuildProbeScene);
        game.GetWorld().RegisterScene("Screen", BuildScreenScene);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        {
            // The inner block destroys the runner while the game and both files are still alive,
            // and before the files are read back. Keep this order: the runner refers to all three,
            // and its trace may hold lines until it ends.
            ScriptRunner runner(game, out, err);
            result.status = runner.Run(script);
        }
        // Copied out here because the game is destroyed when this method returns.
        frameCount = game.GetWorld().Time().FrameCount();
        // Temporary files vanish when they are closed, so they must be read first.
        result.out = ReadBack(out);
        result.err = ReadBack(err);
        std::fclose(out);
        std::fclose(err);
        return result;
    }

    TempFolder folder{"runner"};
    ProbeRecord probe;
    uint64_t frameCount = 0;
};

TEST_F(RunnerTest, TracesEveryKindOfHappeningWithTheRealTime) {
    // Times follow from frames of 1/60 s. Menu takes frame 1 (0.017); Probe's load takes two, with
    // its scene line in frame 2 (0.033), so the calls come at 3/60 = 0.050. Waiting 0.5 s adds 30
    // frames (33/60 = 0.550), and one more gives 0.567.
    const RunResult run = Run("load Probe\n"
                              "call RunnerProbe.Log\n"
                              "call RunnerProbe.Error\n"
                              "wait 0.5\n"
                              "call RunnerProbe.TimeScale 5\n"
                              "call RunnerProbe.Write 1\n"
                              "frames 1\n"
                              "call RunnerProbe.Post 25\n"
                              "call RunnerProbe.Play 3\n"
                              "pref int SelectManageridLevel 4\n"
                              "pref string timestart 7:9:5:30\n"
                              "pref float SoundManagernumberMusic 0.1\n"
                              "call RunnerProbe.Quit\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // The frame after the time scale drops to 0.5 still moves the stamp on by a full 1/60 s,
    // because stamps follow real time and not scaled time.
    EXPECT_EQ(run.out, "0.017 scene Menu\n"
                       "0.033 scene Probe\n"
                       "0.050 log probe says hi\n"
                       "0.050 error probe failed\\nbadly\n"
                       "0.550 timescale 0.5\n"
                       "0.550 pref ProbenumberVolume 0.25\n"
                       "0.567 event OnChangeCoin 25\n"
                       "0.567 play 3 probe click\n"
                       "0.567 pref SelectManageridLevel 4\n"
                       "0.567 pref timestart 7:9:5:30\n"
                       "0.567 pref SoundManagernumberMusic 0.1\n"
                       "0.567 quit\n");
    // The probe's logged error is a traced happening like any other: it neither stops the run nor
    // reaches stderr.
    EXPECT_EQ(run.err, "");
}

TEST_F(RunnerTest, PostsEveryPayloadKindAndTracesItsFieldsInOrder) {
    // After C++ unescaping, the card's name stands in the script as a quoted string with escaped
    // quotes and an escaped backslash. The trace must write it back in the same form. Posting
    // takes no frame, so all the events share one stamp.
    const RunResult run = Run("load Probe\n"
                              "post OnPlaySound 1 3\n"
                              "post OnSkillMainCharacter 500\n"
                              "post OnChangeBarHpMC 40 100\n"
                              "post OnChangeBarManaMC 7 50\n"
                              "post OnChangeBarHPBoss 900 1000\n"
                              "post OnDieBoss\n"
                              "post OnDragCardCharacter \"Fire \\\"Mage\\\" \\\\ 2\" 100 1 2 3 4\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "0.017 scene Menu\n"
                       "0.033 scene Probe\n"
                       "0.050 event OnPlaySound 1 3\n"
                       "0.050 event OnSkillMainCharacter 500\n"
                       "0.050 event OnChangeBarHpMC 40 100\n"
                       "0.050 event OnChangeBarManaMC 7 50\n"
                       "0.050 event OnChangeBarHPBoss 900 1000\n"
                       "0.050 event OnDieBoss\n"
                       "0.050 event OnDragCardCharacter \"Fire \\\"Mage\\\" \\\\ 2\" 100 1 2 3 4\n");
    // The post went through the dispatcher to the game's listener.
    EXPECT_EQ(probe.heard, std::vector<std::string>{"1 3"});
}

TEST_F(RunnerTest, WaitRunsFramesOfRealTimeAndLoadRunsTheStartSteps) {
    // The closing "wait 0" must run no frame, so it adds nothing to either count below.
    const RunResult run = Run("load Probe\n"
                              "call RunnerProbe.TimeScale 0\n"
                              "wait 1\n"
                              "frames 3\n"
                              "wait 0\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // Menu's load (1 frame), Probe's load and its start steps (2), one second of
    // real time although the time scale is 0 (60), and 3 frames.
    EXPECT_EQ(frameCount, 1u + 2u + 60u + 3u);
    // The probe's first update came in the frame of its start steps, so `load` returned after it.
    EXPECT_EQ(probe.frames.size(), 1u + 60u + 3u);
}

// A script's load in the frame in which the game asks for a load of its own is not
// lost: the game's scene loads first, then the script's.
TEST_F(RunnerTest, AScriptLoadInTheFrameOfAGameLoadHappensAfterIt) {
    const RunResult run = Run("load Probe\n"
                              "call RunnerProbe.LoadScreenInUpdate\n"
                              "load Menu\n"
                              "print object Menu\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const size_t screen = run.out.find("scene Screen");
    // Searched from the end, because the run begins with a "scene Menu" of its own, which would
    // always come before Screen.
    const size_t menu = run.out.rfind("scene Menu");
    ASSERT_NE(screen, std::string::npos) << run.out;
    // Without this check a lost load would pass the comparison below, since npos is greater than
    // any position.
    ASSERT_NE(menu, std::string::npos) << run.out;
    EXPECT_LT(screen, menu) << run.out;
    EXPECT_NE(run.out.find("object Menu active=1"), std::string::npos) << run.out;
}

TEST_F(RunnerTest, TheClockIsSetByTheScriptAndAdvancesWithTheFrames) {
    // Clock shows whole seconds: 1.5 s after 09:05:30 it is 31.5, logged as 31, and 30 more frames
    // bring it to exactly 32. The last second crosses midnight on 31 December, so day, month and
    // year must all carry over.
    const RunResult run = Run("load Probe\n"
                              "clock 2024-03-07T09:05:30\n"
                              "call RunnerProbe.Clock\n"
                              "wait 1.5\n"
                              "call RunnerProbe.Clock\n"
                              "frames 30\n"
                              "call RunnerProbe.Clock\n"
                              "clock 2024-12-31T23:59:59\n"
                              "wait 1\n"
                              "call RunnerProbe.Clock\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("0.050 log 2024-03-07T09:05:30\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1.550 log 2024-03-07T09:05:31\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2.050 log 2024-03-07T09:05:32\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("3.050 log 2025-01-01T00:00:00\n"), std::string::npos) << run.out;
}

TEST_F(RunnerTest, TheSeedMakesTheDrawsRepeat) {
    // The third roll is the first after the second "seed 7", so it must equal the first roll. The
    // second roll must differ, which shows that the draws move on between seeds.
    const RunResult run = Run("load Probe\n"
                              "seed 7\n"
                              "call RunnerProbe.Roll\n"
                              "call RunnerProbe.Roll\n"
                              "seed 7\n"
                              "call RunnerProbe.Roll\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> draws;
    for (size_t at = run.out.find(" log "); at != std::string::npos; at = run.out.find(" log ", at + 1)) {
        // " log " is 5 characters long, so the number starts at at + 5 and runs up to the line
        // break.
        draws.push_back(run.out.substr(at + 5, run.out.find('\n', at) - at - 5));
    }
    // An ASSERT, because the comparisons below index the vector.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0], draws[2]);
    EXPECT_NE(draws[0], draws[1]);
}

TEST_F(RunnerTest, InputIsSeenByTheNextFrame) {
    // One finger's events are handed out one per frame: "moved" and "ended", given together, reach
    // two successive frames. With nothing new, a finger still down reads as stationary. Six
    // updates are expected: one from the load, then 2 and 3.
    const RunResult run = Run("load Probe\n"
                              "platform android\n"
                              "screen 800 600\n"
                              "touch began 100 200\n"
                              "key released Escape\n"
                              "frames 2\n"
                              "touch moved 120 210\n"
                              "touch ended 120 210\n"
                              "frames 3\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = {
        "desktop 1920x1080", // the frame of the start steps
        "android 800x600 began@100,200 Escape",
        "android 800x600 stationary@100,200",
        "android 800x600 moved@120,210",
        "android 800x600 ended@120,210",
        "android 800x600",
    };
    EXPECT_EQ(probe.frames, expected);
}

TEST_F(RunnerTest, PrintsPrefsSortedAndObjectsActiveOrNot) {
    // Prefs are printed by name, whatever their type or the order they were set in. Printed lines
    // carry no time stamp, unlike happenings. An object's name runs to the end of the line, so
    // "Nobody Here" is one name, and Menu is gone once Probe has loaded.
    const RunResult run = Run("pref string timestart 1:2:3:4\n"
                              "pref int CoinManagernumberCoin 990\n"
                              "pref float SoundManagernumberSound 0\n"
                              "load Probe\n"
                              "print prefs\n"
                              "print object Probe\n"
                              "print object ProbeChild\n"
                              "print object HiddenChild\n"
                              "print object HiddenRoot\n"
                              "print object Menu\n"
                              "print object Nobody Here\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "0.017 scene Menu\n"
                       "0.017 pref timestart 1:2:3:4\n"
                       "0.017 pref CoinManagernumberCoin 990\n"
                       "0.017 pref SoundManagernumberSound 0\n"
                       "0.033 scene Probe\n"
                       "pref CoinManagernumberCoin 990\n"
                       "pref SoundManagernumberSound 0\n"
                       "pref timestart 1:2:3:4\n"
                       "object Probe active=1 x=1 y=2 z=0 rz=0 children=2\n"
                       "object ProbeChild active=1 x=1.5 y=1 z=0 rz=0 children=0\n"
                       "object HiddenChild active=0 x=1 y=2 z=0 rz=0 children=0\n"
                       "object HiddenRoot active=0 x=-3 y=0.25 z=0 rz=0 children=0\n"
                       "object Menu missing\n"
                       "object Nobody Here missing\n");
}

TEST_F(RunnerTest, FingersKeysAndTheSafeAreaReachTheFrames) {
    // A touch without a finger number belongs to finger 0. Left is released after being held, so
    // it shows "-Left" at once; P is pressed and released with no frame between, so its two halves
    // are spread over two frames, "+P" and then "-P".
    const RunResult run = Run("load Probe\n"
                              "touch began 100 200\n"
                              "touch began 900 500 3\n"
                              "key pressed Left\n"
                              "safearea 88 0 88 21\n"
                              "frames 2\n"
                              "touch ended 900 500 3\n"
                              "key released Left\n"
                              "key pressed P\n"
                              "key released P\n"
                              "frames 3\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = {
        "desktop 1920x1080",
        "desktop 1920x1080 began@100,200 began@900,500 (finger 3) +Left safe 88,0,88,21",
        "desktop 1920x1080 stationary@100,200 stationary@900,500 (finger 3) Left-held safe 88,0,88,21",
        "desktop 1920x1080 stationary@100,200 ended@900,500 (finger 3) -Left +P safe 88,0,88,21",
        "desktop 1920x1080 stationary@100,200 -P safe 88,0,88,21",
        "desktop 1920x1080 stationary@100,200 safe 88,0,88,21",
    };
    EXPECT_EQ(probe.frames, expected);

    // Insets of 400 on both sides use up the whole width of 800, which must be refused. This run
    // loads no probe, so it adds nothing to the record compared above.
    const RunResult covered = Run("screen 800 600\nsafearea 400 0 400 0\n");
    EXPECT_EQ(covered.status, 2);
    EXPECT_EQ(covered.err, "script:2: safearea: the insets leave nothing of the 800 x 600 screen\n");
}

TEST_F(RunnerTest, PrintsWidgetsAsDrawnAndTurnsAndAnimatorTriggers) {
    const RunResult run = Run("screen 960 540\n"
                              "load Screen\n"
                              "print widget txtTitle\n"
                              "print widget imgHidden\n"
                              "print widget Turned\n"
                              "print widget Nobody Here\n"
                              "print widgets\n"
                              "print object Turned\n"
                              "print object Mirrored\n"
                              "load Probe\n"
                              "call RunnerProbe.Animate\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Half the reference screen: every rectangle at half size, about the screen's centre (480, 270).
    EXPECT_EQ(run.out,
              "0.017 scene Menu\n"
              "0.033 scene Screen\n"
              "widget txtTitle kind=text active=1 rect=330,45,630,95 text=\"Say \\\"hi\\\"\\nthere\"\n"
              "widget imgHidden kind=image active=0 rect=477.5,267.5,482.5,272.5 fill=1\n"
              "widget Turned missing\n"
              "widget Nobody Here missing\n"
              "widget txtTitle kind=text active=1 rect=330,45,630,95 text=\"Say \\\"hi\\\"\\nthere\"\n"
              "widget barHp kind=image active=1 rect=50,20,250,40 fill=0.5\n"
              "widget panel kind=box active=1 rect=480,120,880,420\n"
              "widget btnGo kind=button active=1 rect=630,345,730,395 fill=1\n"
              "widget slider kind=slider active=1 rect=580,210,780,230 hit=580,198,780,242 fill=0.25\n"
              "object Turned active=1 x=0 y=0 z=0 rz=30 children=0\n"
              "object Mirrored active=1 x=0 y=0 z=0 rz=-150 children=0\n"
              "0.067 scene Probe\n"
              "0.083 anim Probe skill0\n"
              "0.083 anim Probe no such clip\n");
}

TEST_F(RunnerTest, QuitEndsTheRun) {
    // The script's own quit leaves no line in the trace, while a quit asked for by the game is
    // traced. In both runs the pref named After would show up if a later command still ran.
    const RunResult byScript = Run("quit\npref int After 1\n");
    EXPECT_EQ(byScript.status, 0);
    EXPECT_EQ(byScript.out, "0.017 scene Menu\n");

    // The game asking to quit ends the run after the command that asked.
    const RunResult byGame = Run("load Probe\ncall RunnerProbe.Quit\nwait 5\npref int After 1\n");
    EXPECT_EQ(byGame.status, 0);
    EXPECT_EQ(byGame.out, "0.017 scene Menu\n0.033 scene Probe\n0.050 quit\n");
}

struct FailingScript {
    const char* text;
    const char* message; // all of stderr
};

TEST_F(RunnerTest, ACommandThatFailsStopsTheRunNamingItsLine) {
    const FailingScript cases[] = {
        {"load Probe\n\ncall Nobody.Do\npref int After 1\n",
         "script:3: call: no active component of class \"Nobody\"\n"},
        {"load Probe\ncall RunnerProbe.Jump 3\n", "script:2: call: RunnerProbe has no handler \"Jump\"\n"},
        // Only active components are called.
        {"load Probe\ncall Marker.Anything\n", "script:2: call: no active component of class \"Marker\"\n"},
        {"# no such scene\nload Nowhere\n", "script:2: load: no scene named \"Nowhere\"\n"},
    };
    for (const FailingScript& c : cases) {
        const RunResult run = Run(c.text);
        EXPECT_EQ(run.status, 2) << c.text;
        EXPECT_EQ(run.err, c.message) << c.text;
        // A traced "pref After 1" would mean that the run went on past the command that failed.
        EXPECT_EQ(run.out.find("After"), std::string::npos) << c.text;
    }
}

TEST_F(RunnerTest, UnhooksTheTraceWhenItEnds) {
    Run("load Probe\n");
    std::string logged;
    // The sink holds a reference to the local string, so it must be removed before this test
    // returns, or later log calls would write to a dead object.
    engine::Log::SetSink([&logged](engine::LogLevel, const std::string& text) { logged += text; });
    engine::Log::Info("after the run");
    engine::Log::SetSink({});
    EXPECT_EQ(logged, "after the run");
    // A post made after the runner has gone is not traced any more (nothing to crash into).
    engine::World world;
    Observer::EventDispatcherExtension::PostEvent(nullptr, Observer::EventID::OnDieBoss);
}

} // namespace
