// Several fingers at once: each finger presses its own button or slider, in
// any order of landing and lifting, and a finger that landed on a widget is
// known as such while it stays down.
#include "engine/ui.h"
#include "engine/world.h"
#include "tests/engine/engine_test_support.h"
#include "tests/engine/finger_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace engine;
using enginetest::Fingers;
using enginetest::kStep;

// Writes every click as the button's name.
class Clicks : public Component {
public:
    BOSSFALL_COMPONENT(Clicks)
    Clicks() {
        RegisterHandler("Click",
                        [this](int a) { calls.push_back(std::string(1, static_cast<char>('A' + a))); });
    }
    std::vector<std::string> calls;
};

// Asks every frame update which fingers landed on a widget.
class LandingProbe : public Component {
public:
    BOSSFALL_COMPONENT(LandingProbe)
    struct Seen {
        bool finger0 = false, finger1 = false;
    };
    std::vector<Seen> seen;
    void Update() override {
        seen.push_back({TouchBeganOverWidget(GetWorld(), 0), TouchBeganOverWidget(GetWorld(), 1)});
    }
};

class MultiTouchTest : public ::testing::Test {
protected:
    // Three buttons A, B, C side by side along the bottom and a slider above them.
    MultiTouchTest() {
        ObjectRef canvasObject = world.CreateObject("Canvas");
        canvasObject->AddComponent<Canvas>();
        clicks = world.CreateObject("Target")->AddComponent<Clicks>();
        for (int i = 0; i < 3; ++i) {
            ObjectRef o =
                world.CreateObject(std::string("btn") + static_cast<char>('A' + i), canvasObject.Get());
            auto* button = o->AddComponent<Button>();
            button->anchoredPosition = {-400.0f + 400.0f * static_cast<float>(i), -400};
            button->size = {200, 200};
            button->Bind(clicks, "Click", i);
            buttons.push_back(button);
        }
        ObjectRef s = world.CreateObject("slider", canvasObject.Get());
        slider = s->AddComponent<Slider>();
        slider->anchoredPosition = {0, 300};
        slider->size = {1000, 60};
    }

    // The centre of button i in screen pixels.
    static Vec2 On(int i) { return {560.0f + 400.0f * static_cast<float>(i), 940}; }

    World world;
    Fingers fingers;
    Clicks* clicks = nullptr;
    std::vector<Button*> buttons;
    Slider* slider = nullptr;
    const Vec2 open{960, 540}; // no widget there
};

TEST_F(MultiTouchTest, TwoFingersPressTwoButtonsAtOnce) {
    fingers.Down(0, On(0));
    fingers.Down(1, On(2));
    fingers.Frame(world);
    fingers.Frame(world);
    EXPECT_TRUE(clicks->calls.empty()) << "a press clicks when it ends";
    fingers.Up(0);
    fingers.Up(1);
    fingers.Frame(world);
    EXPECT_EQ(clicks->calls, (std::vector<std::string>{"A", "C"})) << "in finger order within the frame";
}

TEST_F(MultiTouchTest, ThreeFingersLiftedInAnyOrderEachClickTheirOwnButton) {
    std::vector<int> order{0, 1, 2};
    do {
        SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
        clicks->calls.clear();
        // Finger i lands on button i, one frame after the other.
        for (int finger = 0; finger < 3; ++finger) {
            fingers.Down(finger, On(finger));
            fingers.Frame(world);
        }
        std::vector<std::string> expected;
        for (int finger : order) {
            fingers.Up(finger);
            fingers.Frame(world);
            expected.push_back(std::string(1, static_cast<char>('A' + finger)));
            EXPECT_EQ(clicks->calls, expected);
        }
        fingers.Frame(world);
        EXPECT_EQ(clicks->calls.size(), 3u) << "no click twice";
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(MultiTouchTest, EachFingerClicksOnlyWhereItLandedAndLifted) {
    const struct {
        const char* name;
        Vec2 liftFinger1At;
        bool vanishFinger1;
        std::vector<std::string> clicks;
    } cases[] = {
        {"both lift on their buttons", On(1), false, {"A", "B"}},
        {"finger 1 slides off its button", open, false, {"A"}},
        {"finger 1 lifts on the button of finger 0", On(0), false, {"A"}},
        {"finger 1 is lost without lifting", On(1), true, {"A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks->calls.clear();
        fingers.Down(0, On(0));
        fingers.Down(1, On(1));
        fingers.Frame(world);
        if (c.vanishFinger1) {
            fingers.Vanish(1);
            fingers.Frame(world);
        } else {
            fingers.Up(1, c.liftFinger1At);
        }
        fingers.Up(0);
        fingers.Frame(world);
        EXPECT_EQ(clicks->calls, c.clicks);
    }
}

TEST_F(MultiTouchTest, OneFingerHoldsTheSliderWhileAnotherTaps) {
    fingers.Down(0, {460, 240}); // the slider's left end is at 460
    fingers.Frame(world);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    fingers.Down(1, On(1));
    fingers.Move(0, {710, 240});
    fingers.Frame(world);
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    fingers.Up(1);
    fingers.Move(0, {960, 250});
    fingers.Frame(world);
    EXPECT_EQ(clicks->calls, (std::vector<std::string>{"B"}));
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f) << "the slider still follows its own finger";
    fingers.Move(0, {1460, 250});
    fingers.Frame(world);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
}

// The fighter relies on it: a finger that landed on a button never steers.
TEST_F(MultiTouchTest, AFingerThatLandedOnAWidgetIsKnownUntilItLifts) {
    auto* probe = world.CreateObject("Probe")->AddComponent<LandingProbe>();
    const std::vector<LandingProbe::Seen>& seen = probe->seen;
    fingers.Down(0, open);
    fingers.Down(1, On(2));
    fingers.Frame(world);
    fingers.Move(0, On(0)); // slides onto a button: it still landed in the open
    fingers.Move(1, open);  // slides off its button: it still landed on it
    fingers.Frame(world);
    fingers.Up(0);
    fingers.Up(1);
    fingers.Frame(world);
    fingers.Frame(world);
    ASSERT_EQ(seen.size(), 4u);
    const bool expected[4][2] = {{false, true}, {false, true}, {false, false}, {false, false}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].finger0, expected[i][0]);
        EXPECT_EQ(seen[i].finger1, expected[i][1]);
    }
    EXPECT_TRUE(clicks->calls.empty()) << "finger 1 lifted off its button";
}

} // namespace
