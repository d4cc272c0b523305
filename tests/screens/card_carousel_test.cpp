// The card carousel on its own: the controller's layout, the boxes' places
// and contents, the drag on the right third of the screen, fast and slow
// releases, slides, the wrap by exactly n units, the step buttons, centring,
// and the front-zone restyle with its write of the shop's idCardShow.
#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "screens/list_bank.h"
#include "screens/list_box.h"
#include "screens/list_position_ctrl.h"
#include "screens/shop_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a working carousel by hand, feeds it touches or mouse input frame by frame and checks
// where the boxes end up. In each step the ListPositionCtrl turns the finger's movement into
// canvas units and hands it to the ListBoxes, which move, wrap round, slide on after a release and
// restyle themselves by their place. The Carousel helper owns the world and reads positions along
// and across the list, so one test can serve both directions. Boxes take their places a little
// after the start, so tests call SetUpBoxes before they measure or place anything.
constexpr double kStep = 1.0 / 60;
constexpr float kEps = 1e-3f;
// A quarter turn: the curve's cosine reaches zero exactly at the end of the list.
constexpr float kHalfPi = 1.57079632679f;

// The defaults give a screen of the reference size, where one pixel is one canvas unit, and a
// touch platform, so a test names just what it varies.
struct CarouselSettings {
    Direction direction = Direction::VERTICAL;
    int boxes = 6;
    int screenWidth = 1920;
    int screenHeight = 1080;
    float divideFactor = 2.0f;
    float angularity = 0.3f;
    bool alignToCenter = false;
    bool controlByButton = false;
    // As many contents as boxes, so a box that wraps round comes back with the card it had. Tests
    // that want to see cards change give eight.
    std::vector<int32_t> contents{1, 2, 3, 4, 5, 6};
    engine::PlatformKind platform = engine::PlatformKind::Android;
};

// A world with a canvas, the list with its bank, the boxes (each with one
// child renderer, like a card picture) and two step buttons.
class Carousel {
public:
    explicit Carousel(const CarouselSettings& s = {}) : settings(s) {
        // Set before any component exists, because the size of the canvas and the choice between
        // touch and mouse depend on these values.
        world.Input().screenWidth = s.screenWidth;
        world.Input().screenHeight = s.screenHeight;
        world.Input().platform = s.platform;
        engine::Object* canvas = world.CreateObject("Canvas").Get();
        canvas->AddComponent<engine::Canvas>();
        engine::Object* list = world.CreateObject("List", canvas).Get();
        ctrl = list->AddComponent<ListPositionCtrl>();
        ctrl->direction = s.direction;
        ctrl->divideFactor = s.divideFactor;
        ctrl->angularity = s.angularity;
        ctrl->alignToCenter = s.alignToCenter;
        ctrl->controlByButton = s.controlByButton;
        list->AddComponent<ListBank>()->contents = s.contents;
        for (int b = 0; b < s.boxes; ++b) {
            engine::Object* o = world.CreateObject("box" + std::to_string(b), list).Get();
            o->AddComponent<engine::SpriteRenderer>();
            auto* box = o->AddComponent<ListBox>();
            box->listBoxID = b;
            engine::Object* child = world.CreateObject("picture" + std::to_string(b), o).Get();
            child->AddComponent<engine::SpriteRenderer>();
            boxes.push_back(box);
            ctrl->listBoxes.emplace_back(box);
        }
        // Needs a loop of its own, since a box can point at its neighbours only when all of them
        // exist. The boxes form a ring: with six, the last of box 0 is (0 + 6 - 1) % 6 = 5 and the
        // next of box 5 is 0. Adding the count first keeps the remainder from going negative.
        for (int b = 0; b < s.boxes; ++b) {
            Box(b).lastListBox = &Box((b + s.boxes - 1) % s.boxes);
            Box(b).nextListBox = &Box((b + 1) % s.boxes);
        }
        for (const char* name : {"btnNext", "btnLast"}) {
            ctrl->buttons.emplace_back(world.CreateObject(name, canvas)->AddComponent<engine::Button>());
        }
    }

    // 12 frames are 0.2 s, twice the wait.
    void SetUpBoxes() { Frames(12); } // the boxes take their places 0.1 s after they start

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(kStep);
        }
    }

    // One frame with touch 0 in that phase at pixel (x, y).
    void Touch(engine::TouchPhase phase, float x, float y) {
        world.Input().touches = {engine::Touch{0, {x, y}, phase}};
        world.Step(kStep);
        // Removed after the step, so that the frames that follow see no finger unless a test puts
        // one there.
        world.Input().touches.clear();
    }

    // A drag in pixel column x from row y0: `frames` moved frames of `d` pixels
    // each (along the list: up the screen for a vertical list, right for a
    // horizontal one), then the release.
    void Drag(float x, float y0, int frames, float d, bool release = true) {
        const bool vertical = settings.direction == Direction::VERTICAL;
        Touch(engine::TouchPhase::Began, x, y0);
        float px = x, py = y0;
        for (int i = 0; i < frames; ++i) {
            if (vertical) {
                py -= d; // pixels grow downwards
            } else {
                px += d;
            }
            Touch(engine::TouchPhase::Moved, px, py);
        }
        // Without the release the finger simply disappears: no slide starts, and the boxes stay
        // where the drag left them. Tests that measure the drag alone pass false.
        if (release) {
            Touch(engine::TouchPhase::Ended, px, py);
        }
    }

    ListBox& Box(int b) const { return *boxes[static_cast<size_t>(b)]; }
    engine::Vec3 Pos(int b) const { return Box(b).GetTransform().LocalPosition(); }
    bool Vertical() const { return settings.direction == Direction::VERTICAL; }
    // The coordinate in which the list runs and the boxes wrap; Cross is the other one, which
    // follows from it through the curve.
    float Along(int b) const { return Vertical() ? Pos(b).y : Pos(b).x; }
    float Cross(int b) const { return Vertical() ? Pos(b).x : Pos(b).y; }
    // The distance between neighbouring boxes, worked out by the controller itself, so it has no
    // meaning before the first frame has run.
    float Unit() const { return Vertical() ? ctrl->_unitPos_L.y : ctrl->_unitPos_L.x; }
    // Where the curve puts the cross coordinate of a box at `along`.
    float Curve(float along) const {
        // On a vertical list the amplitude is 960 x 0.3 = 288 canvas units. A box at the centre
        // has cosine 1 and is pushed out furthest; at the upper bound, 3.5 units or 945 away, the
        // cosine is 0 and just the adjustment is left.
        const float amplitude =
            (Vertical() ? ctrl->_canvasMaxPos_L.x : ctrl->_canvasMaxPos_L.y) * ctrl->angularity;
        const float upper = Vertical() ? ctrl->_upperBoundPos_L.y : ctrl->_upperBoundPos_L.x;
        return amplitude * (ctrl->positionAdjust + std::cos(along / upper * kHalfPi));
    }
    // A snapshot of all the places, taken before an action so that it can be compared with the one
    // after.
    std::vector<float> AlongAll() const {
        std::vector<float> v;
        for (int b = 0; b < settings.boxes; ++b) {
            v.push_back(Along(b));
        }
        return v;
    }

    CarouselSettings settings;
    engine::World world;
    ListPositionCtrl* ctrl = nullptr;
    std::vector<ListBox*> boxes;
};

constexpr auto kBegan = engine::TouchPhase::Began;
constexpr auto kMoved = engine::TouchPhase::Moved;

// ---- layout ----

TEST(ListPositionCtrlLayout, UnitAndEndsFollowTheCanvasAndTheBoxCount) {
    struct Case {
        Direction direction;
        int boxes, width, height;
        float divideFactor;
        engine::Vec2 unit;
        float ends; // in units from the centre
    };
    // A unit is half the canvas divided by the factor: 960 / 2 = 480 across and 540 / 2 = 270 up.
    // The ends lie at (boxes + 1) / 2 units: 3.5 for six boxes, 3 for five, 2.5 for four.
    const std::vector<Case> cases = {
        {Direction::VERTICAL, 6, 1920, 1080, 2.0f, {480, 270}, 3.5f},
        {Direction::HORIZONTAL, 6, 1920, 1080, 2.0f, {480, 270}, 3.5f},
        {Direction::VERTICAL, 5, 1920, 1080, 2.0f, {480, 270}, 3.0f},
        {Direction::VERTICAL, 4, 1920, 1080, 4.0f, {240, 135}, 2.5f},
        {Direction::HORIZONTAL, 6, 2340, 1080, 2.0f, {585, 270}, 3.5f}, // a wider screen, a wider canvas
        {Direction::VERTICAL, 6, 1280, 720, 2.0f, {480, 270}, 3.5f},    // canvas units, not pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.boxes) + " boxes, " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        CarouselSettings s;
        s.direction = c.direction;
        s.boxes = c.boxes;
        s.screenWidth = c.width;
        s.screenHeight = c.height;
        s.divideFactor = c.divideFactor;
        Carousel list(s);
        list.Frames(1);
        const ListPositionCtrl& ctrl = *list.ctrl;
        EXPECT_NEAR(ctrl._canvasMaxPos_L.x, c.unit.x * c.divideFactor, kEps);
        EXPECT_NEAR(ctrl._unitPos_L.x, c.unit.x, kEps);
        EXPECT_NEAR(ctrl._unitPos_L.y, c.unit.y, kEps);
        EXPECT_NEAR(ctrl._lowerBoundPos_L.x, -c.ends * c.unit.x, kEps);
        EXPECT_NEAR(ctrl._upperBoundPos_L.y, c.ends * c.unit.y, kEps);
        // How far inside the ends a box already wraps: with six boxes that is at 3.5 - 0.3 = 3.2
        // units from the centre.
        EXPECT_NEAR(ctrl._shiftBoundPos_L.y, 0.3f * c.unit.y, kEps);
    }
}

TEST(ListBoxLayout, SixBoxesTakeTheirPlacesAndContentsAfterATenthOfASecond) {
    for (Direction direction : {Direction::HORIZONTAL, Direction::VERTICAL}) {
        CarouselSettings s;
        s.direction = direction;
        Carousel list(s);
        // Five frames are 0.083 s.
        list.Frames(5); // under 0.1 s: still where they were built
        for (int b = 0; b < 6; ++b) {
            EXPECT_EQ(list.Along(b), 0.0f);
        }
        list.SetUpBoxes();
        const float u = list.Unit();
        // Horizontal: -3.5u .. 1.5u left to right; vertical: 2.5u .. -2.5u top to bottom.
        const std::vector<float> horizontal = {-3.5f, -2.5f, -1.5f, -0.5f, 0.5f, 1.5f};
        // An even number of boxes leaves none on the centre: box 3 stands half a unit below it, or
        // to its left in a horizontal list.
        const std::vector<float> vertical = {2.5f, 1.5f, 0.5f, -0.5f, -1.5f, -2.5f};
        // Contents are counted from box 3, which has content 0. Box b has b - 3, and six is added
        // when that is negative, so box 0 has 3.
        const std::vector<int32_t> contents = {3, 4, 5, 0, 1, 2};
        for (int b = 0; b < 6; ++b) {
            SCOPED_TRACE("box " + std::to_string(b));
            const float expected =
                (direction == Direction::HORIZONTAL ? horizontal : vertical)[static_cast<size_t>(b)];
            EXPECT_NEAR(list.Along(b), expected * u, kEps);
            EXPECT_NEAR(list.Cross(b), list.Curve(list.Along(b)), kEps);
            EXPECT_EQ(list.Box(b).getCurrentContentID(), contents[static_cast<size_t>(b)]);
        }
    }
}

TEST(ListBank, HoldsOneToSixAndGivesThemAsText) {
    Carousel list;
    // No frame has run yet: the bank can be used as soon as its component has been added. It
    // belongs to the carousel's world, so the carousel has to outlive the reference.
    const ListBank& bank = *ListBank::Instance();
    EXPECT_EQ(bank.getListLength(), 6);
    EXPECT_EQ(bank.getListContent(0), "1");
    EXPECT_EQ(bank.getListContent(5), "6");
}

// ---- input ----

TEST(ListPositionCtrlInput, OnlyTouchesOnTheRightThirdMoveTheList) {
    struct Case {
        int width;
        int height;
        float x;
        bool moves;
    };
    // The border is 2 x width / 3 in whole pixels: 1280 of 1920, 666 of 1000.
    const std::vector<Case> cases = {{1920, 1080, 1279.5f, false},
                                     {1920, 1080, 1280.0f, true},
                                     {1920, 1080, 100.0f, false},
                                     {1000, 540, 665.9f, false},
                                     {1000, 540, 666.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " wide, x " + std::to_string(c.x));
        CarouselSettings s;
        s.screenWidth = c.width;
        s.screenHeight = c.height;
        Carousel list(s);
        list.SetUpBoxes();
        const std::vector<float> before = list.AlongAll();
        // Not released, so that no slide adds to the 3 x 20 = 60 pixels of the drag.
        list.Drag(c.x, 500, 3, 20, false);
        EXPECT_EQ(list.AlongAll() != before, c.moves);
        if (c.moves) {
            const float pixelsPerUnit = static_cast<float>(c.height) / 1080.0f;
            // On the screen 540 high a pixel is two units, so the same 60 pixels move the boxes by
            // 120. Box 3 is measured because it starts at -135 and stays far from the wrap.
            EXPECT_NEAR(list.Along(3), before[3] + 60 / pixelsPerUnit, 0.01f)
                << "the boxes follow the finger up the screen";
        }
    }
}

TEST(ListPositionCtrlInput, ThePixelsBecomeCanvasUnitsByTheScaleFactor) {
    CarouselSettings s;
    s.screenWidth = 960;
    s.screenHeight = 540; // half the reference: one pixel is two canvas units
    Carousel list(s);
    list.SetUpBoxes();
    const float before = list.Along(3);
    list.Drag(900, 300, 1, 10, false);
    // 10 pixels up are 20 canvas units.
    EXPECT_NEAR(list.Along(3), before + 20, kEps);
}

TEST(ListPositionCtrlInput, EveryTouchOnTheRightThirdReadsTouchZero) {
    Carousel list;
    list.SetUpBoxes();
    list.Touch(kBegan, 1500, 500);
    const float before = list.Along(3);
    // Touch 0 moved on the left; touch 1, on the right third, makes the reader read touch 0.
    list.world.Input().touches = {engine::Touch{0, {100, 480}, kMoved},
                                  engine::Touch{1, {1500, 900}, engine::TouchPhase::Stationary}};
    list.world.Step(kStep);
    // Touch 0 went from row 500 to row 480, so the list moves up by 20. Had touch 1 been read, its
    // row 900 would have given a quite different distance.
    EXPECT_NEAR(list.Along(3), before + 20, kEps);
}

TEST(ListPositionCtrlInput, AwayFromAndroidTheMouseIsReadButOnlyWhileATouchIsOnTheRightThird) {
    CarouselSettings s;
    s.platform = engine::PlatformKind::Desktop;
    Carousel list(s);
    EXPECT_FALSE(list.ctrl->_isTouchingDevice);
    list.SetUpBoxes();
    const std::vector<float> before = list.AlongAll();
    engine::InputState& input = list.world.Input();

    // The mouse alone moves nothing.
    input.mouseDown = true;
    input.mousePosition = {1500, 500};
    // The cursor is inside the right third and the button is held, so the missing touch is the one
    // thing that keeps the list still.
    list.Frames(1);
    input.mousePosition = {1500, 450};
    list.Frames(1);
    EXPECT_EQ(list.AlongAll(), before);

    // With a touch on the right third each frame, the mouse drags.
    input.mouseDown = false;
    // A frame with the button up, so that the next mouseDown counts as a new press and begins a
    // drag.
    list.Frames(1);
    const auto withTouch = [&](bool down, engine::Vec2 mouse) {
        input.mouseDown = down;
        input.mousePosition = mouse;
        // This touch never moves and lies in another row than the mouse, so any movement seen can
        // come from the mouse alone.
        input.touches = {engine::Touch{0, {1500, 0}, engine::TouchPhase::Stationary}};
        list.world.Step(kStep);
        input.touches.clear();
    };
    withTouch(true, {1500, 500}); // pressed this frame: the drag begins
    withTouch(true, {1500, 470}); // held: moved 30 canvas units up
    EXPECT_NEAR(list.Along(3), before[3] + 30, kEps);
    withTouch(false, {1500, 470}); // released this frame: a slide starts
    // The box goes on sliding after the button is let go, just as it does after a finger is
    // lifted.
    EXPECT_TRUE(list.Box(3)._keepSliding);
}

// ---- release ----

TEST(ListPositionCtrlRelease, FastAndSlowReleasesSlideTheLastMovement) {
    struct Case {
        const char* name;
        int movedFrames;
        float step; // canvas units per moved frame, up the list
        bool alignToCenter;
        int32_t frames;
        float speedUp;
    };
    // Two thirds of the half-canvas (540) is 360 along a vertical list.
    const std::vector<Case> cases = {
        {"10 frames over 400: fast", 10, 40, false, 70, 5},
        {"10 frames over 300: slow", 10, 30, false, 35, 1},
        {"14 frames over 560: fast", 14, 40, false, 70, 5},
        {"15 frames over 600: never fast", 15, 40, false, 35, 1},
        {"fast with centring", 10, 40, true, 17, 5},
        {"slow with centring", 10, 30, true, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarouselSettings s;
        s.alignToCenter = c.alignToCenter;
        Carousel list(s);
        list.SetUpBoxes();
        list.Drag(1500, 900, c.movedFrames, c.step);
        // The controller updates before the boxes, so the release frame is
        // also the slide's first frame.
        for (int b = 0; b < 6; ++b) {
            const ListBox& box = list.Box(b);
            EXPECT_TRUE(box._keepSliding);
            EXPECT_EQ(box._slidingFramesLeft, c.frames - 1);
            EXPECT_EQ(box._needToAlignToCenter, c.alignToCenter);
        }
        // The slide starts from the movement of the last frame, not of the whole drag: 40 x 5 =
        // 200 units when fast. The first step covers a fifth of it, so 160 are left.
        const float v = c.step * c.speedUp;
        EXPECT_NEAR(list.Box(0)._slidingDistanceLeft.y, v * 0.8f, kEps) << "one step of 0.2 is covered";
    }
}

TEST(ListBoxSlide, ASlideOfNFramesMovesInNMinusOneShrinkingSteps) {
    Carousel list;
    list.SetUpBoxes();
    const float before = list.Along(3);
    // Given to box 3 directly, without the controller, so the other boxes stay still and no drag
    // gets into the sum.
    list.Box(3).setSlidingDistance({0, 100, 0}, 5);
    list.Frames(4);
    // 100 x (0.2 + 0.16 + 0.128 + 0.1024): the share of what is left, each frame.
    EXPECT_NEAR(list.Along(3), before + 100 * (1 - std::pow(0.8f, 4.0f)), kEps);
    EXPECT_TRUE(list.Box(3)._keepSliding);
    // The last frame moves nothing, it just ends the slide. Of the 100 units 59.04 were covered,
    // and the remaining 40.96 are dropped.
    list.Frames(1);
    EXPECT_FALSE(list.Box(3)._keepSliding) << "the fifth frame ends it";
    EXPECT_NEAR(list.Along(3), before + 100 * (1 - std::pow(0.8f, 4.0f)), kEps)
        << "without centring or buttons the rest is not covered";
}

TEST(ListPositionCtrlRelease, ANewDragStopsEveryRunningSlide) {
    Carousel list;
    list.SetUpBoxes();
    // A fast release, whose slide of 70 frames is still running when the next finger comes down.
    list.Drag(1500, 900, 10, 40);
    ASSERT_TRUE(list.Box(2)._keepSliding);
    list.Touch(kBegan, 1500, 500);
    for (int b = 0; b < 6; ++b) {
        EXPECT_FALSE(list.Box(b)._keepSliding);
    }
    // Taken after the frame of the new touch, so the five idle frames show that nothing is left of
    // the old slide.
    const std::vector<float> held = list.AlongAll();
    list.Frames(5);
    EXPECT_EQ(list.AlongAll(), held);
}

TEST(ListPositionCtrlRelease, CentringPutsTheNearestBoxOnTheCentre) {
    CarouselSettings s;
    s.alignToCenter = true;
    Carousel list(s);
    list.SetUpBoxes();
    // 20 x 13 = 260 units in 20 frames is too short and too long in time to be fast.
    list.Drag(1500, 900, 20, 13); // slow: 8 frames, then a centring slide of 35
    // Two frames more than both slides need.
    list.Frames(8 + 35 + 2);
    float nearest = 1e9f;
    for (float along : list.AlongAll()) {
        // Compares distances but keeps the sign, so a box that misses the centre shows on which
        // side it stopped.
        nearest = std::fabs(along) < std::fabs(nearest) ? along : nearest;
    }
    EXPECT_NEAR(nearest, 0.0f, kEps);
    // Every box moved by the same amount: the spacing is whole units again.
    for (int b = 0; b < 6; ++b) {
        // The boxes started half a unit off the centre, so whole numbers here mean that the
        // centring has taken up that half for all of them.
        const float units = list.Along(b) / list.Unit();
        EXPECT_NEAR(units, std::round(units), 1e-4f) << "box " << b;
    }
}

// ---- wrap ----

TEST(ListBoxWrap, HorizontalBoxZeroJumpsBesideBoxFiveAtTheFirstMovement) {
    CarouselSettings s;
    s.direction = Direction::HORIZONTAL;
    s.contents = {10, 11, 12, 13, 14, 15, 16, 17}; // eight contents for six boxes
    Carousel list(s);
    list.SetUpBoxes();
    const float u = list.Unit();
    EXPECT_EQ(list.Box(0).getCurrentContentID(), 5); // 8 + (0 - 3)
    EXPECT_EQ(list.Box(5).getCurrentContentID(), 2);
    // Box 0 is laid out at -3.5u, already beyond the wrap limit of -3.2u, but a box is checked
    // only when it moves. One pixel is therefore enough to send it to the other end.
    list.Drag(1500, 500, 1, 1, false);
    EXPECT_NEAR(list.Along(0), -3.5f * u + 1 + 6 * u, kEps);
    EXPECT_NEAR(list.Along(0), 2.5f * u + 1, kEps);
    EXPECT_NEAR(list.Cross(0), list.Curve(list.Along(0)), kEps);
    EXPECT_EQ(list.Box(0).getCurrentContentID(), 3) << "the content after its lastListBox's (box 5: 2)";
    EXPECT_NEAR(list.Along(1), -2.5f * u + 1, kEps) << "the others only follow the finger";
}

TEST(ListBoxWrap, EveryWrapMovesABoxByExactlySixUnits) {
    for (Direction direction : {Direction::HORIZONTAL, Direction::VERTICAL}) {
        for (float step : {37.0f, -37.0f, 101.0f, -101.0f}) {
            SCOPED_TRACE(std::string(direction == Direction::VERTICAL ? "vertical" : "horizontal") +
                         ", step " + std::to_string(step));
            CarouselSettings s;
            s.direction = direction;
            Carousel list(s);
            list.SetUpBoxes();
            const float u = list.Unit();
            // The wrap limits: the ends at 3.5 units less the shift of 0.3.
            const float lo = -3.2f * u, hi = 3.2f * u;
            int wraps = 0;
            // Even the smaller step covers 120 x 37 = 4440 units, while a whole turn is 6 x 480 =
            // 2880 horizontally and 6 x 270 = 1620 vertically.
            for (int frame = 0; frame < 120; ++frame) { // at least one whole turn of 6 units
                const std::vector<float> before = list.AlongAll();
                list.Drag(1500, 540, 1, step, false); // a new drag each time keeps the finger in place
                for (int b = 0; b < 6; ++b) {
                    const float moved = before[static_cast<size_t>(b)] + step;
                    const float now = list.Along(b);
                    // A box that just follows the finger ends at its old place plus the step; any
                    // other place means that it wrapped in this frame.
                    if (std::fabs(now - moved) > kEps) {
                        ++wraps;
                        EXPECT_NEAR(std::fabs(now - moved), 6 * u, 0.01f) << "box " << b;
                    }
                    // Holds after each drag, since a box beyond a limit is brought back in the
                    // frame in which it crosses it.
                    EXPECT_GE(now, lo - kEps);
                    EXPECT_LE(now, hi + kEps);
                    EXPECT_NEAR(list.Cross(b), list.Curve(now), 0.01f);
                    // Six contents for six boxes: each box keeps the card it stands for.
                    EXPECT_EQ(list.Box(b).getCurrentContentID(), (b + 3) % 6);
                }
            }
            EXPECT_GE(wraps, 6) << "every box wrapped at least once";
        }
    }
}

TEST(ListBoxWrap, AVerticalBoxTakesTheContentBeforeItsNeighbourWhenItWrapsFromTheBottom) {
    CarouselSettings s;
    s.contents = {1, 2, 3, 4, 5, 6, 7, 8};
    Carousel list(s);
    list.SetUpBoxes();
    // Box 5 stands at -2.5u; 0.8u down takes it below -3.2u and up to the top.
    ASSERT_EQ(list.Box(0).getCurrentContentID(), 5);
    list.Drag(1500, 500, 1, -0.8f * list.Unit(), false);
    // -2.5u - 0.8u = -3.3u is past the limit, and six units up from there is 2.7u, one unit above
    // box 0, which went down to 1.7u.
    EXPECT_NEAR(list.Along(5), -3.3f * list.Unit() + 6 * list.Unit(), 0.01f);
    // With eight contents the box gives up its old 2 for a new card: the one before that of the
    // box it now stands above, so 5 - 1 = 4.
    EXPECT_EQ(list.Box(5).getCurrentContentID(), 4) << "nextListBox (box 0) holds 5";
}

// ---- step buttons ----

TEST(ListPositionCtrlButtons, WithoutButtonControlTheButtonsAreHidden) {
    Carousel list;
    // The buttons are switched off when the list starts, so one frame has to run first.
    list.Frames(1);
    for (const auto& button : list.ctrl->buttons) {
        EXPECT_FALSE(button->GetObject().ActiveSelf());
    }
}

TEST(ListPositionCtrlButtons, AStepSlidesEveryBoxByOneUnitAndCoversTheRest) {
    CarouselSettings s;
    s.controlByButton = true;
    Carousel list(s);
    list.SetUpBoxes();
    for (const auto& button : list.ctrl->buttons) {
        EXPECT_TRUE(button->GetObject().ActiveSelf());
    }
    const std::vector<float> before = list.AlongAll();
    // The same drag makes a fast slide when the list is controlled by touch.
    list.Drag(1500, 900, 10, 40);
    EXPECT_EQ(list.AlongAll(), before) << "touches are ignored";

    // Called by name, so the test needs no click on the button itself.
    ASSERT_TRUE(list.ctrl->CallHandler("nextContent"));
    // A step is a slide of 35 frames. Unlike the slide after a free release, its last frame covers
    // what is left, so the boxes land on a full unit.
    list.Frames(35);
    const float u = list.Unit();
    // Box 0 is left out because it wraps: from 2.5u one unit up is 3.5u, past the limit of 3.2u.
    for (int b = 1; b < 5; ++b) {
        EXPECT_NEAR(list.Along(b), before[static_cast<size_t>(b)] + u, 0.01f) << "box " << b;
    }
    ASSERT_TRUE(list.ctrl->CallHandler("lastContent"));
    list.Frames(35);
    // The opposite step brings the box back to where it was before the first one.
    EXPECT_NEAR(list.Along(3), before[3], 0.01f);
}

// ---- restyle ----

TEST(ListBoxRestyle, TheZoneSetsScaleOrderAndTintOfTheBoxAndItsPicture) {
    struct Case {
        engine::Vec2 position;
        float scale;
        int order;
        float shade;
        bool writes;
    };
    // The rows stand on both sides of each border. At x = -400 a box is in front up to y = 46, and
    // at 46.5 it already drops to scale 115 and order 11. From -327 to -263 it has the middle size
    // with order 10, and from -262.5 on it has the smallest size with order 9. Full brightness and
    // the write to the shop belong to the front alone.
    const std::vector<Case> cases = {
        {{-400, 0}, 130, 12, 1.0f, true},    {{-400, 46}, 130, 12, 1.0f, true},
        {{-400, -500}, 130, 12, 1.0f, true}, {{-400, 46.5f}, 115, 11, 0.3f, false},
        {{-327, 0}, 115, 10, 0.3f, false},   {{-263, 0}, 115, 10, 0.3f, false},
        {{-262.5f, 0}, 100, 9, 0.3f, false}, {{300, 0}, 100, 9, 0.3f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.position.x) + ", " + std::to_string(c.position.y));
        Carousel list;
        auto* shop = list.world.CreateObject("Shop")->AddComponent<ShopManager>();
        // Switched off so that the shop's own frame code does not run in a world that has none of
        // its scene.
        shop->SetEnabled(false); // only its Instance and idCardShow are used
        // No card has this number, so finding it later means that nothing was written.
        shop->idCardShow = -1;
        list.SetUpBoxes();
        ListBox& box = list.Box(3);
        for (int b = 0; b < 6; ++b) {
            // Done after SetUpBoxes, which would move them again. With the rest at the back, box 3
            // is the one box that can write to the shop.
            list.Box(b).GetTransform().SetLocalPosition({500, 0, 0}); // all at the back
        }
        box.GetTransform().SetLocalPosition({c.position.x, c.position.y, 0});
        list.Frames(1);
        EXPECT_EQ(box.GetTransform().LocalScale(), (engine::Vec3{c.scale, c.scale, c.scale}));
        const engine::Color tint{c.shade, c.shade, c.shade, 1};
        // Order and tint are set on the picture as well as on the box; the scale is set on the
        // box, and the child takes it over from its parent.
        for (const engine::Object* o : {&box.GetObject(), box.GetObject().Child(0)}) {
            const auto* renderer = o->GetComponent<engine::SpriteRenderer>();
            EXPECT_EQ(renderer->sortingOrder, c.order) << o->Name();
            EXPECT_EQ(renderer->color, tint) << o->Name();
        }
        // Box 3 has content 0, so that is the card the shop is told to show.
        EXPECT_EQ(shop->idCardShow, c.writes ? 0 : -1);
    }
}

TEST(ListBoxRestyle, TheFrontBoxWritesItsCardEveryFrameAndBoxSixWritesNothing) {
    // Box b shows card (b + 3) mod 6.
    const std::vector<int32_t> cardOfBox = {3, 4, 5, 0, 1, 2, -1};
    for (int b = 0; b < 7; ++b) {
        SCOPED_TRACE("box " + std::to_string(b));
        CarouselSettings s;
        // One box more than the six contents, to reach a box with the number 6.
        s.boxes = 7;
        Carousel list(s);
        auto* shop = list.world.CreateObject("Shop")->AddComponent<ShopManager>();
        shop->SetEnabled(false);
        list.SetUpBoxes();
        for (int other = 0; other < 7; ++other) {
            list.Box(other).GetTransform().SetLocalPosition({500, 0, 0});
        }
        list.Box(b).GetTransform().SetLocalPosition({-400, 0, 0});
        // Reset once the boxes are in place, since the frames run during the setup may already
        // have written a card.
        shop->idCardShow = -1;
        list.Frames(1);
        EXPECT_EQ(shop->idCardShow, cardOfBox[static_cast<size_t>(b)]);
        EXPECT_EQ(list.Box(b).GetTransform().LocalScale().x, 130.0f) << "restyled as front either way";
        // Put back so that the check below sees a new write and not the value left from the frame
        // before.
        shop->idCardShow = -1;
        list.Frames(1);
        EXPECT_EQ(shop->idCardShow, cardOfBox[static_cast<size_t>(b)]) << "again on the next frame";
    }
}

TEST(ListBoxRestyle, TheFrameInWhichASlideEndsDoesNotRestyle) {
    Carousel list;
    list.SetUpBoxes();
    ListBox& box = list.Box(3);
    box.GetTransform().SetLocalPosition({-400, 0, 0});
    // Brings the box to the front look first, so that a missed restyle shows as a scale that stays
    // at 130.
    list.Frames(1);
    ASSERT_EQ(box.GetTransform().LocalScale().x, 130.0f);
    // A slide of one frame over no distance: the next update does nothing but end it, and the box
    // keeps the place given below.
    box.setSlidingDistance({0, 0, 0}, 1);
    box.GetTransform().SetLocalPosition({300, 0, 0});
    list.Frames(1);
    EXPECT_EQ(box.GetTransform().LocalScale().x, 130.0f) << "the slide ended in this frame";
    // With no slide running the restyle is back, and x = 300 gives the size for the back.
    list.Frames(1);
    EXPECT_EQ(box.GetTransform().LocalScale().x, 100.0f);
}

} // namespace
