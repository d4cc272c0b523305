// The scripted platform: scripted touches and keys as the frames see them,
// the fixed frame step, screen and platform kind, and the simulated services'
// scripted clock and recording audio.
#include "platform/host/scripted_platform.h"

#include "engine/audio.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

namespace {

using engine::TouchPhase;
using platform::ScriptedPlatform;
using platform::ScriptedUtcClock;

// Writes down what each frame's update sees of the input.
class InputProbe : public engine::Component {
public:
    BOSSFALL_COMPONENT(InputProbe)

    std::vector<std::string> frames;

    // Adds one entry per frame: touches in list order, then Escape and Home releases, then the
    // three watched keys. Finger 0 has no prefix, others do, as in "moved@20,10 f1:ended@500,500".
    // Other keys are not written, so a test that uses one must add it here.
    void Update() override {
        const engine::InputState& input = GetWorld().Input();
        std::string seen;
        for (const engine::Touch& t : input.touches) {
            // Indexed by the phase's numeric value, so the names must stay in the order of
            // engine::TouchPhase.
            static const char* kPhases[] = {"began", "moved", "stationary", "ended", "cancelled"};
            if (t.fingerId != 0) {
                seen += "f" + std::to_string(t.fingerId) + ":";
            }
            seen += std::string(kPhases[static_cast<int>(t.phase)]) + "@" +
                    std::to_string(int(t.position.x)) + "," + std::to_string(int(t.position.y)) + " ";
        }
        if (input.GetKeyUp(engine::Key::Escape)) {
            seen += "Escape ";
        }
        if (input.GetKeyUp(engine::Key::Home)) {
            seen += "Home ";
        }
        for (engine::Key k : {engine::Key::Left, engine::Key::W, engine::Key::Num1}) {
            const std::string name = engine::KeyName(k);
            // The first match wins, so the frame of a press reads "+Left" and only later ones
            // "Left-held", even if GetKey is already true on the press.
            if (input.GetKeyDown(k)) {
                seen += "+" + name + " ";
            } else if (input.GetKey(k)) {
                seen += name + "-held ";
            } else if (input.GetKeyUp(k)) {
                seen += "-" + name + " ";
            }
        }
        // Each piece ends with a space, and the last one is cut off. A frame without input still
        // adds "-", so that entries and frames stay in step.
        frames.push_back(seen.empty() ? "-" : seen.substr(0, seen.size() - 1));
    }
};

class ScriptedPlatformTest : public ::testing::Test {
protected:
    // The probe lives in the world that the scripted platform steps, so each StepFrame leaves one
    // entry in probe->frames.
    void SetUp() override {
        services.Attach(world);
        scripted.Attach(world);
        probe = world.CreateObject("Probe")->AddComponent<InputProbe>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scripted.StepFrame();
        }
    }

    // Declared before the scripted platform, which is built from it.
    platform::SimulatedServices services;
    ScriptedPlatform scripted{services};
    engine::World world;
    InputProbe* probe = nullptr;
};

// A frame with no queued event for a finger that is down repeats its last position as stationary.
// After the frame that shows the end, the finger is gone.
TEST_F(ScriptedPlatformTest, ATouchStaysDownAsStationaryUntilItEnds) {
    scripted.QueueTouch(TouchPhase::Began, {100, 200});
    Frames(2);
    scripted.QueueTouch(TouchPhase::Moved, {150, 210});
    Frames(2);
    scripted.QueueTouch(TouchPhase::Ended, {150, 210});
    Frames(2);
    const std::vector<std::string> expected = {"began@100,200",      "stationary@100,200", "moved@150,210",
                                               "stationary@150,210", "ended@150,210",      "-"};
    EXPECT_EQ(probe->frames, expected);
}

// All three events belong to finger 0, and a frame takes only one phase per finger, so they need
// three frames and the fourth sees nothing.
TEST_F(ScriptedPlatformTest, EachFrameTakesOneQueuedTouch) {
    scripted.QueueTouch(TouchPhase::Began, {10, 10});
    scripted.QueueTouch(TouchPhase::Moved, {20, 10});
    scripted.QueueTouch(TouchPhase::Cancelled, {20, 10});
    EXPECT_EQ(scripted.QueuedTouchCount(), 3u);
    Frames(4);
    const std::vector<std::string> expected = {"began@10,10", "moved@20,10", "cancelled@20,10", "-"};
    EXPECT_EQ(probe->frames, expected);
    EXPECT_EQ(scripted.QueuedTouchCount(), 0u);
}

// A release needs no press before it. Releases of different keys share a frame, and each is seen
// once.
TEST_F(ScriptedPlatformTest, AReleasedKeyIsSeenByTheNextFrameOnly) {
    scripted.QueueKeyReleased(engine::Key::Escape);
    scripted.QueueKeyReleased(engine::Key::Home);
    Frames(2);
    scripted.QueueKeyReleased(engine::Key::Home);
    Frames(1);
    const std::vector<std::string> expected = {"Escape Home", "-", "Home"};
    EXPECT_EQ(probe->frames, expected);
}

// Frame 1 takes events until finger 0 comes up a second time, so it holds the three begins. They
// appear in order of finger id, although finger 2 was queued before finger 1. Frame 2 moves finger
// 0 and ends finger 1, while finger 2, with no event, is stationary.
TEST_F(ScriptedPlatformTest, FingersQueuedTogetherReachOneFrameOnePhasePerFinger) {
    scripted.QueueTouch(TouchPhase::Began, {10, 10}, 0);
    scripted.QueueTouch(TouchPhase::Began, {900, 500}, 2);
    scripted.QueueTouch(TouchPhase::Began, {500, 500}, 1);
    scripted.QueueTouch(TouchPhase::Moved, {20, 10}, 0); // finger 0 again: the next frame
    scripted.QueueTouch(TouchPhase::Ended, {500, 500}, 1);
    Frames(2);
    scripted.QueueTouch(TouchPhase::Ended, {900, 500}, 2);
    Frames(1);
    scripted.QueueTouch(TouchPhase::Ended, {20, 10}, 0);
    Frames(2);
    const std::vector<std::string> expected = {"began@10,10 f1:began@500,500 f2:began@900,500",
                                               "moved@20,10 f1:ended@500,500 f2:stationary@900,500",
                                               "stationary@20,10 f2:ended@900,500", "ended@20,10", "-"};
    EXPECT_EQ(probe->frames, expected);
}

TEST_F(ScriptedPlatformTest, APressedKeyIsHeldUntilItsRelease) {
    scripted.QueueKeyPressed(engine::Key::Left);
    scripted.QueueKeyPressed(engine::Key::W);
    Frames(2);
    scripted.QueueKeyReleased(engine::Key::Left);
    Frames(1);
    // A press and its release queued together: the release waits for the next frame, and what was
    // queued after it with it.
    scripted.QueueKeyPressed(engine::Key::Num1);
    scripted.QueueKeyReleased(engine::Key::Num1);
    scripted.QueueKeyReleased(engine::Key::W);
    Frames(3);
    // The fourth frame stops before the release of Num1, so W stays held there although its own
    // release is already queued. Both releases come in the fifth, written in the probe's key
    // order: "-W -1".
    const std::vector<std::string> expected = {
        "+Left +W", "Left-held W-held", "-Left W-held", "W-held +1", "-W -1", "-"};
    EXPECT_EQ(probe->frames, expected);
}

TEST_F(ScriptedPlatformTest, RunsFramesAtTheFixedStep) {
    EXPECT_DOUBLE_EQ(scripted.FrameStep(), 1.0 / 60);
    // Zero and negative steps are refused and leave the old step in place.
    EXPECT_FALSE(scripted.SetFrameStep(0));
    EXPECT_FALSE(scripted.SetFrameStep(-1));
    EXPECT_DOUBLE_EQ(scripted.FrameStep(), 1.0 / 60);
    ASSERT_TRUE(scripted.SetFrameStep(0.25));
    // The time scale changes game time only: each frame has 0.25 s unscaled and 0.125 s scaled,
    // and three frames make 0.75 s of real time.
    world.SetTimeScale(0.5f);
    Frames(3);
    EXPECT_FLOAT_EQ(world.Time().UnscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(world.Time().DeltaTime(), 0.125f);
    EXPECT_DOUBLE_EQ(world.Time().RealTime(), 0.75);
    EXPECT_EQ(world.Time().FrameCount(), 3u);
}

// In frame 1 the finger is still down at the present, so one touch is counted. Frame 2 steps with
// the ended touch, but it is dropped before the presenter runs.
TEST_F(ScriptedPlatformTest, APresenterSeesEveryFrameAfterItsStepWithTheTouchesAged) {
    std::vector<std::string> shown;
    scripted.SetPresenter([&](engine::World& presented, const char* notice) {
        shown.push_back(std::to_string(presented.Time().FrameCount()) +
                        " touches=" + std::to_string(presented.Input().touches.size()) + " '" + notice + "'");
    });
    scripted.QueueTouch(TouchPhase::Began, {100, 200});
    scripted.QueueTouch(TouchPhase::Ended, {100, 200});
    Frames(3);
    // The ended touch is gone by the present: touches age right after the step.
    EXPECT_EQ(shown, (std::vector<std::string>{"1 touches=1 ''", "2 touches=0 ''", "3 touches=0 ''"}));
    // An empty function removes the presenter: the next frame runs but adds nothing to the list.
    scripted.SetPresenter({});
    Frames(1);
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(ScriptedPlatformTest, SetsScreenAndPlatformOfTheWorld) {
    // A refused size leaves the screen at its earlier 1920 width.
    EXPECT_FALSE(scripted.SetScreenSize(0, 600));
    EXPECT_EQ(world.Input().screenWidth, 1920);
    ASSERT_TRUE(scripted.SetScreenSize(800, 600));
    scripted.SetPlatform(engine::PlatformKind::Android);
    EXPECT_EQ(world.Input().screenWidth, 800);
    EXPECT_EQ(world.Input().screenHeight, 600);
    EXPECT_EQ(world.Input().platform, engine::PlatformKind::Android);
    EXPECT_EQ(world.Input().safeArea, engine::SafeAreaInsets{});
    ASSERT_TRUE(scripted.SetSafeArea({88, 0, 44, 21}));
    EXPECT_EQ(world.Input().safeArea, (engine::SafeAreaInsets{88, 0, 44, 21}));
    // One negative inset refuses the whole set, so the left inset stays at 88.
    EXPECT_FALSE(scripted.SetSafeArea({-1, 0, 0, 0}));
    EXPECT_EQ(world.Input().safeArea.left, 88);

    // A world attached later gets the same settings.
    platform::SimulatedServices otherServices;
    ScriptedPlatform other(otherServices);
    // These are set while no world is attached, so the platform has to keep them and hand them
    // over in Attach.
    other.SetPlatform(engine::PlatformKind::Android);
    other.SetScreenSize(1280, 720);
    engine::World second;
    other.Attach(second);
    EXPECT_EQ(second.Input().screenWidth, 1280);
    EXPECT_EQ(second.Input().platform, engine::PlatformKind::Android);
    // The second world is declared last and destroyed first, so the platform lets go of it while
    // it still exists.
    other.Detach();
}

TEST_F(ScriptedPlatformTest, TheWorldReadsTheScriptedClockWhichAdvancesWithFrames) {
    // One second before the new year, so a single tick must carry through every field of the date.
    // 59 frames make only about 0.98 s and leave the clock where it is.
    services.Clock().Set({2024, 12, 31, 23, 59, 59});
    Frames(59);
    EXPECT_EQ(world.Clock().Now().second, 59);
    Frames(1); // sixty frames of 1/60 s make a whole second
    const engine::DateTime now = world.Clock().Now();
    EXPECT_EQ(now.year, 2025);
    EXPECT_EQ(now.month, 1);
    EXPECT_EQ(now.day, 1);
    EXPECT_EQ(now.hour, 0);
    EXPECT_EQ(now.minute, 0);
    EXPECT_EQ(now.second, 0);

    // The clock follows real frame time, not game time.
    world.SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(world.Clock().Now().second, 1);
    services.Detach();
    // Compares addresses: once the services are detached, the world reads a different clock
    // object.
    EXPECT_NE(&world.Clock(), &services.Clock());
}

TEST_F(ScriptedPlatformTest, TellsWhichChannelStartsWhichClip) {
    std::vector<std::string> plays;
    // The observer is told of each start, so playing the same source twice gives two equal entries
    // rather than one.
    services.Audio().SetPlayObserver([&plays](int channel, const std::string& clip) {
        plays.push_back(std::to_string(channel) + " " + clip);
    });
    auto* source = world.CreateObject("Speaker")->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClips::Register({"headless hit", "", 0.2f, ""});
    source->channel = 5;
    source->Play();
    source->Play();
    EXPECT_EQ(plays, (std::vector<std::string>{"5 headless hit", "5 headless hit"}));
    EXPECT_EQ(services.Audio().PlayCount(), 2u);
}

TEST(HeadlessClock, FractionsOfASecondAccumulate) {
    ScriptedUtcClock clock({2024, 3, 7, 9, 5, 30});
    clock.Advance(0.4);
    // 0.8 s gathered, still short of a second. The next 0.4 makes 1.2: the clock ticks once and
    // keeps 0.2.
    clock.Advance(0.4);
    EXPECT_EQ(clock.Now().second, 30);
    clock.Advance(0.4);
    EXPECT_EQ(clock.Now().second, 31);
    clock.Advance(2.5); // 0.2 + 2.5
    EXPECT_EQ(clock.Now().second, 33);
    // Time never runs backwards here: a negative step is ignored.
    clock.Advance(-5);
    EXPECT_EQ(clock.Now().second, 33);
}

TEST(HeadlessClock, SettingTheClockDropsTheGatheredFraction) {
    ScriptedUtcClock clock({2024, 3, 7, 9, 5, 30});
    clock.Advance(0.9);
    // If the 0.9 s survived the Set, the 0.2 s after it would make 1.1 and the clock would show
    // second 1.
    clock.Set({2024, 3, 7, 10, 0, 0});
    clock.Advance(0.2);
    const engine::DateTime now = clock.Now();
    EXPECT_EQ(now.hour, 10);
    EXPECT_EQ(now.minute, 0);
    EXPECT_EQ(now.second, 0);
}

// UnixSecondsPrecise includes the gathered fraction at once, while Now shows whole seconds only.
TEST(HeadlessClock, PreciseSecondsKeepTheFraction) {
    ScriptedUtcClock clock({2024, 3, 7, 9, 5, 30});
    const double start = clock.UnixSecondsPrecise();
    clock.Advance(0.25);
    EXPECT_DOUBLE_EQ(clock.UnixSecondsPrecise() - start, 0.25);
    EXPECT_EQ(clock.Now().second, 30);
}

// However large the steps, the clock stops at its latest time instead of overflowing.
TEST(HeadlessClock, HugeStepsStopAtTheLatestTime) {
    // Even the smallest step, over 30,000 years, passes the year 9999. The two largest don't fit a
    // 64-bit integer, so the limit has to apply before any conversion to one.
    const double steps[] = {1e12, 1e18, 1e300, std::numeric_limits<double>::max()};
    for (const double step : steps) {
        SCOPED_TRACE(step);
        ScriptedUtcClock clock({2024, 3, 7, 9, 5, 30});
        clock.Advance(step);
        // The second step starts from the latest time and must leave the clock there.
        clock.Advance(step);
        EXPECT_EQ(clock.UnixSeconds(), ScriptedUtcClock::kLatestUnixSeconds);
        const engine::DateTime now = clock.Now();
        EXPECT_EQ(now.year, 9999);
        EXPECT_EQ(now.month, 12);
        EXPECT_EQ(now.day, 31);
        EXPECT_EQ(now.second, 59);
    }
}

} // namespace
