// Anchored layout: corners, edges and stretches inside the safe area, the
// scale floor that keeps a 4:3 canvas 1440 units wide, cover and fit, and
// texts that shrink to fit their boxes.
#include "engine/text_metrics.h"
#include "engine/ui.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// A world with one canvas at the root.
struct CanvasWorld {
    // Declared before canvas, whose initializer calls CreateObject on it: members are built in the
    // order of their declaration.
    World world;
    ObjectRef canvas = world.CreateObject("Canvas");
    CanvasWorld() { canvas->AddComponent<Canvas>(); }
    // Creates a fresh object under the given parent, or directly under the canvas when parent is
    // null, and attaches one T to it.
    template <class T> T* Add(const std::string& name, Object* parent = nullptr) {
        return world.CreateObject(name, parent ? parent : canvas.Get())->AddComponent<T>();
    }
};

// The insets are given as left, top, right, bottom in pixels: {88, 0, 44, 21} on 2340 x 1080
// leaves 2340 - 88 - 44 = 2208 by 1080 - 21 = 1059.
struct Screen {
    int width, height;
    SafeAreaInsets insets;
};

// Anchors and pivot are fractions with y pointing up, so {0, 1} is the top left, while expected
// has y pointing down from the top of the screen. Where both anchors are equal, size is the
// widget's own size. Where they differ, it is added to the stretched extent: -20 on 1920 gives
// 1900.
struct AnchorCase {
    const char* name;
    Screen screen;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    AspectMode aspect;
    bool ignoreSafeArea;
    Rect expected; // screen pixels
};

TEST(UiLayout, AnchorsPlaceWidgetsInTheSafeArea) {
    const Screen hd{1920, 1080, {}};
    const Screen phone{2340, 1080, {88, 0, 44, 21}}; // safe area 2208 x 1059: scale 1059 / 1080
    const Screen tablet{1024, 768, {}};              // 4:3: 1440 x 1080 canvas units
    // The smaller ratio sets the scale: 1000 / 1440 is about 0.694, below 1080 / 1080 = 1, so 100
    // units of height become about 69.4 pixels.
    const Screen narrow{1000, 1080, {}};             // narrower than 4:3: the width sets the scale
    const float s = 1059.0f / 1080.0f;
    // clang-format off
    const std::vector<AnchorCase> cases = {
        {"centre at rest", hd, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, AspectMode::None, false,
         {860, 490, 200, 100}},
        {"top-left corner", hd, {0, 1}, {0, 1}, {0, 1}, {16, -16}, {120, 120}, AspectMode::None, false,
         {16, 16, 120, 120}},
        {"bottom-right corner", hd, {1, 0}, {1, 0}, {1, 0}, {-16, 16}, {410, 270}, AspectMode::None, false,
         {1920 - 16 - 410, 1080 - 16 - 270, 410, 270}},
        {"top edge", tablet, {.5f, 1}, {.5f, 1}, {.5f, 1}, {0, -16}, {110, 110}, AspectMode::None, false,
         {512 - 55 * 768 / 1080.0f, 16 * 768 / 1080.0f, 110 * 768 / 1080.0f, 110 * 768 / 1080.0f}},
        {"top-left inside a notch", phone, {0, 1}, {0, 1}, {0, 1}, {16, -16}, {120, 120}, AspectMode::None,
         false, {88 + 16 * s, 16 * s, 120 * s, 120 * s}},
        {"bottom-right above the home bar", phone, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100}, AspectMode::None,
         false, {2340 - 44 - 100 * s, 1080 - 21 - 100 * s, 100 * s, 100 * s}},
        {"stretched over the safe area", phone, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, AspectMode::None,
         false, {88, 0, 2208, 1059}},
        {"stretched with insets of 10", hd, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, AspectMode::None,
         false, {10, 10, 1900, 1060}},
        {"over the whole screen", phone, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, AspectMode::None, true,
         {0, 0, 2340, 1080}},
        {"cover crops the sides of 4:3", tablet, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {1920, 1080},
         AspectMode::Cover, true, {512 - 682.666f, 0, 1365.333f, 768}},
        {"cover crops top and bottom of 19.5:9", Screen{2340, 1080, {}}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f},
         {0, 0}, {1920, 1080}, AspectMode::Cover, true, {0, 540 - 658.125f, 2340, 1316.25f}},
        {"fit shows all of it", tablet, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {1920, 1080}, AspectMode::Fit,
         true, {0, 384 - 288, 1024, 576}},
        {"the floor: a narrow screen scales by its width", narrow, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {1440, 100},
         AspectMode::None, false, {0, 0, 1000, 100 * 1000 / 1440.0f}},
    };
    // clang-format on
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so no widget or screen setting carries over from the one
        // before.
        CanvasWorld ui;
        ui.world.Input().screenWidth = c.screen.width;
        ui.world.Input().screenHeight = c.screen.height;
        ui.world.Input().safeArea = c.screen.insets;
        auto* w = ui.Add<Image>("w");
        w->anchorMin = c.anchorMin;
        w->anchorMax = c.anchorMax;
        w->pivot = c.pivot;
        w->anchoredPosition = c.position;
        w->size = c.size;
        // Cover takes the larger of the two ratios and Fit the smaller. For 1920 x 1080 on the
        // 1024 x 768 tablet, Cover scales by 768 / 1080 and is 1365.333 wide, Fit scales by 1024 /
        // 1920 and is 576 high.
        w->aspect = c.aspect;
        w->ignoreSafeArea = c.ignoreSafeArea;
        // No Step runs before this, so the rectangle has to follow from the fields and the input
        // as they stand now.
        const Rect r = ScreenRect(*w);
        // The tolerance of a twentieth of a pixel leaves room for expected values written with
        // rounded digits, such as 682.666.
        EXPECT_NEAR(r.x, c.expected.x, 0.05f);
        EXPECT_NEAR(r.y, c.expected.y, 0.05f);
        EXPECT_NEAR(r.width, c.expected.width, 0.05f);
        EXPECT_NEAR(r.height, c.expected.height, 0.05f);
    }
}

TEST(UiLayout, ChildrenAnchorToTheirParentAndScaleWithIt) {
    CanvasWorld ui;
    auto* panel = ui.Add<Image>("panel");
    panel->size = {880, 620};
    auto* close = ui.Add<Button>("close", &panel->GetObject());
    // The button's own top-right corner ends up 20 units in from the panel's, so its left edge is
    // a further 100 units to the left, at 1280.
    close->AnchorAt({1, 1}, {-20, -20});
    close->size = {100, 100};
    EXPECT_NEAR(ScreenRect(*close).x, 960 + 440 - 20 - 100, 0.01f) << "inside the panel's top-right corner";
    EXPECT_NEAR(ScreenRect(*close).y, 540 - 310 + 20, 0.01f);
    // The scale works about the panel's centre and reaches the child's offset as well as its size:
    // the 320 units from centre to left edge become 160, which puts the edge at 1120.
    panel->GetObject().GetTransform().SetLocalScale({0.5f, 0.5f, 1}); // half-way through its opening tween
    const Rect half = ScreenRect(*close);
    EXPECT_NEAR(half.width, 50, 0.01f);
    EXPECT_NEAR(half.x, 960 + (440 - 20 - 100) * 0.5f, 0.01f) << "the corner moves with the panel's scale";
}

TEST(UiLayout, TextsShrinkToFitTheirBoxes) {
    CanvasWorld ui;
    auto* name = ui.Add<Text>("txtName");
    name->size = {360, 70};
    // The upper limit of the fitted size: a text that has room is not enlarged beyond it.
    name->fontSize = 48;
    name->text = "Pell";
    EXPECT_EQ(name->FittedFontSize(), 48) << "a short name keeps its size";
    name->text = "Ivo Brightmarrow";
    EXPECT_LT(name->FittedFontSize(), 48);
    EXPECT_TRUE(name->Fits());
    EXPECT_LE(TextLineWidth(name->text, name->FittedFontSize()), 360);
    // Together with the line above this pins the result from both sides: the fitted size stays
    // within 360, one step larger does not.
    EXPECT_GT(TextLineWidth(name->text, name->FittedFontSize() + 1), 360) << "the largest size that fits";

    name->text = "Watch a video to fight on?";
    name->size = {300, 120}; // wraps onto two lines rather than shrinking far
    // The wrapping has to be measured at the fitted size, not at fontSize, since the line count
    // depends on it.
    EXPECT_EQ(WrapText(name->text, name->FittedFontSize(), 300).size(), 2u);
    EXPECT_TRUE(name->Fits());

    name->text = "Supercalifragilistic";
    // Far too small for this long word: the search stops at minFontSize instead of going lower,
    // and Fits() is what reports the overflow.
    name->size = {40, 20};
    EXPECT_FALSE(name->Fits()) << "even the smallest size overflows";
    EXPECT_EQ(name->FittedFontSize(), name->minFontSize);
}

} // namespace
