// Widgets: slider notifications, fill amounts, geometry through the parent
// chain and the scale factor, and presses of touch and mouse on buttons and sliders.
#include "engine/ui.h"
#include "engine/world.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace engine;
using enginetest::kStep;

// Writes every handler call as "name:argument".
class ClickTarget : public Component {
public:
    BOSSFALL_COMPONENT(ClickTarget)
    ClickTarget() {
        // The handlers are registered in the constructor, so a button can bind to them by name as
        // soon as the component exists. Each one records its own name, which lets a test tell
        // which of two buttons was clicked.
        RegisterHandler("ClickBtnPlay",
                        [this](int a) { calls.push_back("ClickBtnPlay:" + std::to_string(a)); });
        RegisterHandler("ClickBtnShop",
                        [this](int a) { calls.push_back("ClickBtnShop:" + std::to_string(a)); });
    }
    // Grows over the whole test in call order. Tests that compare exact contents clear it between
    // taps.
    std::vector<std::string> calls;
};

// Holds one canvas with default settings and a click target outside it, at the root. Tests add
// widgets with Add and drive them frame by frame through the world's input state, without setting
// a screen size unless they need one other than 1920 x 1080.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        canvasObject = world.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        target = world.CreateObject("Menu")->AddComponent<ClickTarget>();
    }

    // Takes effect at the next query of the canvas or a rectangle; no frame has to run first.
    void SetScreen(int width, int height) {
        world.Input().screenWidth = width;
        world.Input().screenHeight = height;
    }

    // With the anchors left at their defaults, position is the offset of the widget's centre from
    // its parent's centre, in canvas units with y up. A null parent stands for the canvas.
    template <class T> T* Add(const std::string& name, Object* parent, Vec2 position, Vec2 size) {
        ObjectRef o = world.CreateObject(name, parent ? parent : canvasObject.Get());
        T* widget = o->AddComponent<T>();
        widget->anchoredPosition = position;
        widget->size = size;
        return widget;
    }

    // One frame with touch 0 in that phase at that pixel.
    void TouchFrame(TouchPhase phase, Vec2 pixel) {
        // Replaces whatever touches were set, so exactly one finger, with id 0, is down in this
        // frame. Clearing afterwards runs no frame of its own: two calls in a row are two
        // successive frames of the same press, while a bare Step after a call is a frame without
        // touches.
        world.Input().touches = {Touch{0, pixel, phase}};
        world.Step(kStep);
        world.Input().touches.clear();
    }
    // Began, a held frame, then ended at `to`.
    void Tap(Vec2 from, Vec2 to) {
        // The closing Step is a frame without touches, so a press that clicked twice would show up
        // in the count, and the next Tap starts with no finger down.
        TouchFrame(TouchPhase::Began, from);
        TouchFrame(TouchPhase::Stationary, from);
        TouchFrame(TouchPhase::Ended, to);
        world.Step(kStep);
    }

    // Declared first and therefore destroyed last, after the object reference below that points
    // into it.
    World world;
    ObjectRef canvasObject;
    // Plain pointers to components living on objects of the world; the fixture does not delete
    // them.
    Canvas* canvas = nullptr;
    ClickTarget* target = nullptr;
};

// The sound settings rely on it: code that sets a new value is heard, the same value is not.
TEST_F(UiTest, SliderTellsListenersOfEveryChangeAndOnlyOfChanges) {
    auto* slider = Add<Slider>("sliderMusic", nullptr, {}, {400, 40});
    // The slider has two ways to report a change, a listener that receives the value and a handler
    // bound by name that gets an int. Both are recorded side by side and must agree after every
    // step.
    std::vector<float> heard;
    slider->AddValueChangedListener([&](float v) { heard.push_back(v); });
    std::vector<float> readByHandler;
    auto* sound = world.CreateObject("Sound")->AddComponent<enginetest::Host>();
    // The handler ignores its argument and asks the slider instead, so this passes only if the new
    // value is stored before the notification goes out.
    sound->RegisterHandler("SliderMusic", [&](int) { readByHandler.push_back(slider->Value()); });
    slider->BindValueChanged(sound, "SliderMusic");

    struct Step {
        float set;
        float value;
        bool heard;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Input is clamped first and compared with the stored value afterwards. After 1.0, setting 7.0
    // clamps to 1.0 and is silent; -2.0 then clamps to 0.0 and is heard; NaN counts as 0.0, which
    // is already stored, so it is silent too.
    const Step steps[] = {
        {0.0f, 0.0f, false}, // the initial value: no change
        {0.35f, 0.35f, true}, {0.35f, 0.35f, false}, {1.0f, 1.0f, true}, {7.0f, 1.0f, false},
        {-2.0f, 0.0f, true},  {nan, 0.0f, false},    {0.5f, 0.5f, true},
    };
    std::vector<float> expected;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.set);
        slider->SetValue(s.set);
        // An exact comparison also rules out a stored NaN, which is not equal to anything, itself
        // included.
        EXPECT_EQ(slider->Value(), s.value);
        if (s.heard) {
            expected.push_back(s.value);
        }
        // Compares the whole history at each step, so a missing or surplus notification fails at
        // the step that caused it.
        EXPECT_EQ(heard, expected);
        EXPECT_EQ(readByHandler, expected) << "a bound handler reads the new value";
    }
}

TEST_F(UiTest, SliderListenerThatSetsTheValueAgainIsNotCalledForTheSameValue) {
    auto* slider = Add<Slider>("slider", nullptr, {}, {400, 40});
    int calls = 0;
    slider->AddValueChangedListener([&](float v) {
        ++calls;
        // Calls back into SetValue from within its own notification. This ends because the new
        // value is already stored by then and compares equal; if it were stored after the
        // listeners ran, the calls would recurse without end.
        slider->SetValue(v); // unchanged: no second notification
    });
    // Differs from the initial 0, so it counts as a change and starts the notification.
    slider->SetValue(0.25f);
    EXPECT_EQ(calls, 1);
}

TEST_F(UiTest, FillAmountStaysWithinZeroAndOne) {
    auto* bar = Add<Image>("barHpMC", nullptr, {}, {400, 40});
    EXPECT_EQ(bar->FillAmount(), 1.0f) << "a new image is full";
    // NaN needs a case of its own because every ordered comparison with it is false, so a plain
    // clamp could let it through; it has to end up as 0. Infinity clamps to 1 like any other value
    // that is too large.
    const struct {
        float set, kept;
    } cases[] = {{0.5f, 0.5f},
                 {-0.25f, 0.0f},
                 {1.75f, 1.0f},
                 {0.0f, 0.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                 {std::numeric_limits<float>::infinity(), 1.0f},
                 {1.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        bar->SetFillAmount(c.set);
        EXPECT_EQ(bar->FillAmount(), c.kept);
    }
}

TEST_F(UiTest, NativeSizeIsTheSpritesSizeAndNeedsASprite) {
    // A size unlike the sprite's 180 x 64, so the two outcomes can be told apart.
    auto* icon = Add<Image>("iconMainCharacter", nullptr, {}, {10, 20});
    icon->SetNativeSize();
    EXPECT_EQ(icon->size, (Vec2{10, 20})) << "no sprite: the size stays";
    icon->sprite = Sprites::Register({"UiTest.icon", "art/icon.svg", 180, 64});
    icon->SetNativeSize();
    EXPECT_EQ(icon->size, (Vec2{180, 64}));
}

TEST_F(UiTest, CanvasMatchesTheScreensHeight) {
    // The scale is height / 1080 and the canvas size is the screen divided by it: 1280 x 720 gives
    // 2/3, and 1280 / (2/3) = 1920 units of width.
    const struct {
        int width, height;
        float scale;
        Vec2 size;
    } cases[] = {{1920, 1080, 1.0f, {1920, 1080}},
                 {1280, 720, 2.0f / 3.0f, {1920, 1080}},
                 {2340, 1080, 1.0f, {2340, 1080}}, // a long phone: wider canvas, same height
                 {3840, 2160, 2.0f, {1920, 1080}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        SetScreen(c.width, c.height);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
        EXPECT_FLOAT_EQ(canvas->Size().x, c.size.x);
        EXPECT_FLOAT_EQ(canvas->Size().y, c.size.y);
    }
}

// A panel (no hit target) at (300, 200) holds an image at (100, -50) of 200 x 100.
// At 1280 x 720 one canvas unit is 2/3 pixel: the image's centre is at canvas
// (400, 150), on the screen at (640 + 400 * 2/3, 360 - 150 * 2/3).
TEST_F(UiTest, NestedWidgetsArePlacedThroughTheirParentsAndTheScaleFactor) {
    SetScreen(1280, 720);
    auto* panel = Add<RectWidget>("panel", nullptr, {300, 200}, {600, 400});
    auto* image = Add<Image>("image", &panel->GetObject(), {100, -50}, {200, 100});

    Rect r = ScreenRect(*image);
    const float k = 2.0f / 3.0f;
    // Canvas y points up and screen y points down, hence the minus signs. The image spans pixels
    // 840 to about 973.3 across and 226.7 to 293.3 down.
    EXPECT_NEAR(r.x, 640 + 400 * k - 100 * k, 1e-3);
    EXPECT_NEAR(r.y, 360 - 150 * k - 50 * k, 1e-3);
    EXPECT_NEAR(r.width, 200 * k, 1e-3);
    EXPECT_NEAR(r.height, 100 * k, 1e-3);

    // Probes sit one pixel inside or outside an edge, so an error in the scale or in the parent's
    // offset shows up as a wrong hit.
    const struct {
        Vec2 pixel;
        bool over;
    } probes[] = {
        {{640 + 400 * k, 360 - 150 * k}, true}, // the image's centre
        {{r.x + 1, r.y + 1}, true},
        {{r.x - 1, r.y + 1}, false},
        {{r.x + r.width + 1, r.y + 1}, false},
        {{r.x + 1, r.y + r.height + 1}, false},
        {{640 + 50 * k, 360 - 350 * k}, false}, // inside the panel, which is no hit target
        {{640, 360}, false},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(testing::Message() << p.pixel.x << "," << p.pixel.y);
        EXPECT_EQ(IsPointerOverWidget(world, p.pixel), p.over);
    }

    // The same point, canvas (50, 350), missed before: it is within the panel's 0..600 by 0..400
    // but outside the image. Making the panel a hit target is all that changes the answer.
    panel->raycastTarget = true;
    EXPECT_TRUE(IsPointerOverWidget(world, {640 + 50 * k, 360 - 350 * k}));
    // Switched off again so that the probes below can hit nothing but the image.
    panel->raycastTarget = false;

    // Scaling the panel (a popup's scale tween) scales the image about the panel's centre.
    panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The image's offset of (100, -50) shrinks to (50, -25) while the panel's centre stays, which
    // puts the image's centre at canvas (350, 175).
    Rect half = ScreenRect(*image);
    EXPECT_NEAR(half.Center().x, 640 + (300 + 50) * k, 1e-3);
    EXPECT_NEAR(half.Center().y, 360 - (200 - 25) * k, 1e-3);
    EXPECT_NEAR(half.width, 100 * k, 1e-3);
    // The far corner is the one to probe: at half scale the image happens to keep its top-left
    // corner at about (840, 226.7), but its right edge moves from about 973.3 to 906.7. Hit tests
    // must use the scaled rectangle.
    EXPECT_FALSE(IsPointerOverWidget(world, {r.x + r.width - 1, r.y + r.height - 1}));
    panel->GetTransform().SetLocalScale({1, 1, 1});

    // Each of the three switches is undone before the next is tried, so every miss has a single
    // cause. The pixel is the image's centre, which was a hit at full scale.
    image->GetObject().SetActive(false);
    EXPECT_FALSE(IsPointerOverWidget(world, {640 + 400 * k, 360 - 150 * k}))
        << "inactive widgets are not hit";
    image->GetObject().SetActive(true);
    panel->GetObject().SetActive(false);
    EXPECT_FALSE(IsPointerOverWidget(world, {640 + 400 * k, 360 - 150 * k}))
        << "nor those under an inactive one";
    panel->GetObject().SetActive(true);
    // Disables the component alone; its object and all its parents stay active.
    image->SetEnabled(false);
    EXPECT_FALSE(IsPointerOverWidget(world, {640 + 400 * k, 360 - 150 * k})) << "nor disabled ones";
}

TEST_F(UiTest, WidgetsOutsideAnActiveCanvasAreNeverHit) {
    ObjectRef loose = world.CreateObject("loose");
    auto* image = loose->AddComponent<Image>();
    // Large enough to cover the probed pixel if it were placed at all, so the miss comes from the
    // lack of a canvas and not from its position. Its rectangle has zero width for the same
    // reason.
    image->size = {4000, 4000};
    Rect r = ScreenRect(*image);
    EXPECT_EQ(r.width, 0.0f);
    EXPECT_FALSE(IsPointerOverWidget(world, {960, 540}));

    Add<Image>("full", nullptr, {}, {1920, 1080});
    EXPECT_TRUE(IsPointerOverWidget(world, {960, 540}));
    // Deactivates the canvas object rather than the widget, which was hit a moment ago.
    canvasObject->SetActive(false);
    EXPECT_FALSE(IsPointerOverWidget(world, {960, 540}));
}

// A 200 x 100 button in the middle of a 1920 x 1080 screen: pixels 860..1060, 490..590.
TEST_F(UiTest, ButtonClicksWhenAPressBeginsAndEndsOverIt) {
    auto* button = Add<Button>("btnPlay", nullptr, {}, {200, 100});
    button->Bind(target, "ClickBtnPlay", 3);
    const Vec2 on{960, 540}, alsoOn{1050, 580}, off{400, 300};

    // Both ends of the press must lie on the button; where the finger goes in between does not
    // matter here. The right edge is exclusive: 860 + 200 = 1060 is already outside.
    const struct {
        const char* name;
        Vec2 from, to;
        int clicks;
    } cases[] = {
        {"press and release on it", on, on, 1},
        {"finger slides within it", on, alsoOn, 1},
        {"released elsewhere", on, off, 0},
        {"pressed elsewhere, released on it", off, on, 0},
        {"just outside the right edge", {1060, 540}, {1060, 540}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, because the check below counts calls.
        target->calls.clear();
        Tap(c.from, c.to);
        EXPECT_EQ(static_cast<int>(target->calls.size()), c.clicks);
    }
    target->calls.clear();
    Tap(on, on);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"ClickBtnPlay:3"})) << "the bound argument is passed";
}

TEST_F(UiTest, ButtonDoesNotClickWhenItCannotOrThePressIsCancelled) {
    auto* button = Add<Button>("btnPlay", nullptr, {}, {200, 100});
    button->Bind(target, "ClickBtnPlay");
    const Vec2 on{960, 540};

    button->interactable = false;
    Tap(on, on);
    EXPECT_TRUE(target->calls.empty()) << "not interactable";
    button->interactable = true;

    TouchFrame(TouchPhase::Began, on);
    // Ends the press at the very spot where Ended would have clicked, so the phase alone decides.
    TouchFrame(TouchPhase::Cancelled, on);
    world.Step(kStep);
    EXPECT_TRUE(target->calls.empty()) << "cancelled";

    TouchFrame(TouchPhase::Began, on);
    // The press began while the button was interactable, so the flag has to be looked at again on
    // release.
    button->interactable = false; // turned off while pressed
    TouchFrame(TouchPhase::Ended, on);
    EXPECT_TRUE(target->calls.empty()) << "turned off during the press";
    button->interactable = true;

    TouchFrame(TouchPhase::Began, on);
    // Off and on again with no frame in between. The press outlives this, and the button is judged
    // by its state at release.
    button->GetObject().SetActive(false);
    button->GetObject().SetActive(true);
    TouchFrame(TouchPhase::Ended, on);
    // The list was still empty before this press, so the single call belongs to it.
    EXPECT_EQ(target->calls.size(), 1u) << "still there when released";
}

TEST_F(UiTest, MouseButtonEdgesPressWhenThereIsNoTouch) {
    auto* button = Add<Button>("btnShop", nullptr, {}, {200, 100});
    button->Bind(target, "ClickBtnShop");
    // A reference, so the changes below reach the world directly. The touch list stays empty in
    // this test, which is what lets the mouse act as the pointer.
    InputState& input = world.Input();
    input.mousePosition = {960, 540};
    // mouseDown is a level, not an event: it stays true over two frames, and the press begins or
    // ends where it differs from the frame before.
    input.mouseDown = true;
    world.Step(kStep); // pressed this frame: began
    world.Step(kStep); // held
    EXPECT_TRUE(target->calls.empty());
    input.mouseDown = false;
    world.Step(kStep); // released: ended
    // One more frame with the button up, to show that a release clicks once.
    world.Step(kStep);
    EXPECT_EQ(target->calls.size(), 1u);

    input.mousePosition = {100, 100};
    input.mouseDown = true;
    world.Step(kStep);
    // The pointer jumps onto the button in the same frame as the release. The count stays at 1
    // because the press began at (100, 100).
    input.mousePosition = {960, 540};
    input.mouseDown = false;
    world.Step(kStep);
    EXPECT_EQ(target->calls.size(), 1u) << "pressed elsewhere";
}

// A small picture with a thumb-sized touch area: presses around it click it,
// its drawn rectangle stays as it is, and the area scales with the widget.
TEST_F(UiTest, TheTouchAreaGrowsASmallPictureToItsHitSize) {
    SetScreen(960, 540); // half the reference size: 0.5 pixels per canvas unit
    auto* button = Add<Button>("btnClose", nullptr, {}, {100, 40});
    button->Bind(target, "ClickBtnPlay");
    button->hitSize = {160, 160};
    const Rect drawn = ScreenRect(*button);
    EXPECT_FLOAT_EQ(drawn.width, 50);
    EXPECT_FLOAT_EQ(drawn.height, 20);
    const Rect hit = HitRect(*button);
    EXPECT_FLOAT_EQ(hit.x, 440);
    EXPECT_FLOAT_EQ(hit.y, 230);
    EXPECT_FLOAT_EQ(hit.width, 80) << "the width grows to the hit size";
    EXPECT_FLOAT_EQ(hit.height, 80);

    const struct {
        const char* name;
        Vec2 pixel;
        int clicks;
    } cases[] = {
        {"on the picture", {480, 270}, 1},
        {"above the picture, inside the touch area", {480, 235}, 1},
        {"left of it, inside the touch area", {445, 300}, 1},
        {"just past the touch area", {480, 310}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        target->calls.clear();
        Tap(c.pixel, c.pixel);
        EXPECT_EQ(static_cast<int>(target->calls.size()), c.clicks);
        EXPECT_EQ(IsPointerOverWidget(world, c.pixel), c.clicks == 1) << "a finger there lands on the button";
    }

    button->hitSize = {60, 20}; // smaller than the picture: the picture is the touch area
    EXPECT_FLOAT_EQ(HitRect(*button).width, drawn.width);
    EXPECT_FLOAT_EQ(HitRect(*button).height, drawn.height);

    button->hitSize = {160, 160};
    button->GetObject().GetTransform().SetLocalScale({0.5f, 0.5f, 1}); // a popup half open
    EXPECT_FLOAT_EQ(HitRect(*button).width, 40);
    EXPECT_FLOAT_EQ(HitRect(*button).height, 40);
}

TEST_F(UiTest, TheTopmostWidgetTakesThePress) {
    // Spans pixels 760..1160 across, the upper button 910..1110. So x = 1010 lies on both and x =
    // 800 on the lower one alone.
    auto* lower = Add<Button>("lower", nullptr, {}, {400, 200});
    lower->Bind(target, "ClickBtnPlay");
    auto* upper = Add<Button>("upper", nullptr, {50, 0}, {200, 100}); // later child: on top
    upper->Bind(target, "ClickBtnShop");
    // Covers the upper button completely, so the label is what the pointer meets first. The click
    // arrives because the press passes from the label to the button above it in the parent chain.
    auto* label = Add<Text>("label", &upper->GetObject(), {}, {200, 100});
    label->raycastTarget = true; // a label that catches the press hands it to its button

    Tap({1010, 540}, {1010, 540});
    EXPECT_EQ(target->calls, (std::vector<std::string>{"ClickBtnShop:0"}));
    target->calls.clear();
    Tap({800, 540}, {800, 540}); // only the lower one is there
    EXPECT_EQ(target->calls, (std::vector<std::string>{"ClickBtnPlay:0"}));
    target->calls.clear();

    // A shade over everything (an open popup's background) blocks both.
    auto* shade = Add<Image>("shadowPopup", nullptr, {}, {1920, 1080});
    // The first tap would reach the upper button and the second the lower one. The shade is their
    // sibling and has no button among its parents, so the press stops there.
    Tap({1010, 540}, {1010, 540});
    Tap({800, 540}, {800, 540});
    EXPECT_TRUE(target->calls.empty());
    EXPECT_TRUE(IsPointerOverWidget(world, {10, 10}));
    // The image stays active and in place, but presses now go through it to the button below.
    shade->raycastTarget = false;
    Tap({800, 540}, {800, 540});
    EXPECT_EQ(target->calls.size(), 1u);
    target->calls.clear();

    // A canvas of higher sorting order is over this one, whatever the order of creation.
    auto* lowCanvas = world.CreateObject("PopupCanvas")->AddComponent<Canvas>();
    // Below the first canvas, whose order is still the default, although this one was created
    // later. The sorting order is compared before the order of creation.
    lowCanvas->sortingOrder = -1;
    ObjectRef overlay = world.CreateObject("overlay", &lowCanvas->GetObject());
    overlay->AddComponent<Image>()->size = {1920, 1080};
    Tap({800, 540}, {800, 540});
    EXPECT_EQ(target->calls.size(), 1u) << "the lower canvas is below";
    // Nothing else changes between the two taps. The count staying at 1 means that the overlay
    // took the second one.
    lowCanvas->sortingOrder = 1;
    Tap({800, 540}, {800, 540});
    EXPECT_EQ(target->calls.size(), 1u) << "now over the buttons";
}

TEST_F(UiTest, ClickSkipsATargetThatIsGone) {
    auto* button = Add<Button>("btnPlay", nullptr, {}, {200, 100});
    ObjectRef other = world.CreateObject("Other");
    // The target that will vanish is bound first, so a click that gave up at it would never reach
    // the second binding.
    button->Bind(other->AddComponent<ClickTarget>(), "ClickBtnPlay");
    button->Bind(target, "ClickBtnShop", 1);
    // Its handler must not run after this. The frame that follows separates the destruction from
    // the tap.
    world.Destroy(other);
    world.Step(kStep);
    Tap({960, 540}, {960, 540});
    EXPECT_EQ(target->calls, (std::vector<std::string>{"ClickBtnShop:1"}));
}

// A 400-wide slider in the middle of the screen spans pixels 760..1160.
TEST_F(UiTest, PressedSliderFollowsThePointerAlongItsWidth) {
    // The value is the pointer's distance from the left end divided by the width: (860 - 760) /
    // 400 = 0.25. Positions beyond either end clamp to 0 or 1.
    auto* slider = Add<Slider>("sliderSound", nullptr, {}, {400, 40});
    std::vector<float> heard;
    slider->AddValueChangedListener([&](float v) { heard.push_back(v); });

    // The press sets the value at once, without waiting for a movement or the release.
    TouchFrame(TouchPhase::Began, {860, 540});
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    TouchFrame(TouchPhase::Moved, {1060, 500}); // off its height: still dragged
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    TouchFrame(TouchPhase::Stationary, {1060, 500});
    TouchFrame(TouchPhase::Moved, {1500, 540});
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    // The position of the release still counts: 700 is left of 760, so the value drops from 1 to
    // 0.
    TouchFrame(TouchPhase::Ended, {700, 540});
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    // The changes are 0.25, 0.75, 1 and 0.
    EXPECT_EQ(heard.size(), 4u) << "one notification per change, none for the resting frame";

    // At 960 a drag would give 0.5, so an unchanged 0 shows that the earlier press ended with its
    // release.
    TouchFrame(TouchPhase::Moved, {960, 540}); // no press began on it
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    // Now a proper press starts on the slider, and the flag alone keeps the value at 0.
    slider->interactable = false;
    TouchFrame(TouchPhase::Began, {960, 540});
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
}

// A knob 40 wide: a press on it grabs it where it is; the touch area takes
// presses around the track (the slider spans pixels 760..1160, 520..560).
TEST_F(UiTest, SliderGrabsItsKnobWithoutAJumpAndTakesPressesWithinItsReach) {
    auto* slider = Add<Slider>("sliderMusic", nullptr, {}, {400, 40});
    slider->knobWidth = 40;
    slider->hitSize = {440, 100};
    slider->SetValue(0.5f); // the knob's centre at 960

    TouchFrame(TouchPhase::Began, {975, 540}); // on the knob, right of its centre
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f) << "grabbed where it is";
    TouchFrame(TouchPhase::Moved, {1015, 540});
    EXPECT_FLOAT_EQ(slider->Value(), 0.6f);
    TouchFrame(TouchPhase::Ended, {1015, 540});

    TouchFrame(TouchPhase::Began, {860, 505}); // beside the knob, 15 above the track
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f) << "the value jumps under the finger";
    TouchFrame(TouchPhase::Ended, {860, 505});

    TouchFrame(TouchPhase::Began, {1175, 585}); // past the right end and below the track
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    TouchFrame(TouchPhase::Ended, {1175, 585});

    EXPECT_EQ(TopmostWidgetAt(world, {960, 489}), nullptr) << "out of reach above";
    EXPECT_EQ(TopmostWidgetAt(world, {1181, 540}), nullptr) << "out of reach on the right";
    const Rect area = HitRect(*slider);
    EXPECT_FLOAT_EQ(area.x, 740);
    EXPECT_FLOAT_EQ(area.height, 100);
}

} // namespace
