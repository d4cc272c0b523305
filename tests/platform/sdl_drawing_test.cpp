// Where the desktop draws world sprites (size rule, camera, turns, mirroring)
// and at which size step it rasterises a sprite.
#ifdef BOSSFALL_HAVE_SDL

#include "platform/common/sprite_geometry.h"
#include "platform/sdl/texture_cache.h"

#include <gtest/gtest.h>

namespace {

using engine::Quat;
using engine::Vec3;
using platform::SpriteQuad;

// Tables of sprite placements go through platform::WorldSpriteQuad with a default camera, and the
// returned quad is compared with pixel values worked out from 14 world units across the screen's
// width. The same quads feed QuadOnScreen, which decides whether a sprite is worth drawing, while
// TextureCache::SizeStep is checked as a plain calculation from two numbers. No window, renderer
// or art file is opened here, so the tests need only the sizes held in the engine::Sprite values.
const engine::Sprite kFighter{"fighter", "art/fighter.svg", 220, 260};

// One row of the placement table. The expected quad lists centre x, centre y, width, height, angle
// in degrees and whether the picture is mirrored, with the centre in pixels and y growing
// downwards.
struct QuadCase {
    const char* name;
    int screenWidth, screenHeight;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    bool flipX;
    SpriteQuad expected;
};

TEST(SpriteGeometry, WorldSpritesOnTheScreen) {
    // This is about 137.14. World x = 7 is half of the 14 units and lands on 960 + 960 = 1920, x =
    // -3.5 lands on 480, and y = 2 lands 274.29 pixels above the middle, at 265.71.
    const float ppu = 1920.0f / 14; // pixels per world unit on the reference screen
    // Sizes follow the width: 1280 / 1920 is 2/3, so 220 becomes 146.67. A half turn about y,
    // flipX and a negative x scale each toggle the mirroring, so two of them cancel. Negative
    // scales on both axes amount to a half turn, hence angle 180 and no mirroring. Mirroring also
    // reverses the sense of a turn, which is why 30 degrees about z stays +30 there while a plain
    // 90 becomes -90.
    const QuadCase cases[] = {
        {"native size at the centre", 1920, 1080, {}, {}, {1, 1, 1}, false, {960, 540, 220, 260, 0, false}},
        {"a smaller window shrinks it with the battlefield",
         1280,
         720,
         {},
         {},
         {1, 1, 1},
         false,
         {640, 360, 220 * 2.0f / 3, 260 * 2.0f / 3, 0, false}},
        {"the right edge is x = 7",
         1920,
         1080,
         {7, 0, 0},
         {},
         {1, 1, 1},
         false,
         {1920, 540, 220, 260, 0, false}},
        {"y up, pixels down",
         1920,
         1080,
         {-3.5f, 2, 0},
         {},
         {1, 1, 1},
         false,
         {480, 540 - 2 * ppu, 220, 260, 0, false}},
        {"lossy scale", 1920, 1080, {}, {}, {2, 0.5f, 1}, false, {960, 540, 440, 130, 0, false}},
        {"flipX mirrors", 1920, 1080, {}, {}, {1, 1, 1}, true, {960, 540, 220, 260, 0, true}},
        {"half a turn about y mirrors",
         1920,
         1080,
         {},
         Quat::Euler(0, 180, 0),
         {1, 1, 1},
         false,
         {960, 540, 220, 260, 0, true}},
        {"both mirrorings cancel",
         1920,
         1080,
         {},
         Quat::Euler(0, 180, 0),
         {1, 1, 1},
         true,
         {960, 540, 220, 260, 0, false}},
        {"a negative x scale mirrors", 1920, 1080, {}, {}, {-1, 1, 1}, false, {960, 540, 220, 260, 0, true}},
        {"both scales negative: half a turn",
         1920,
         1080,
         {},
         {},
         {-1, -1, 1},
         false,
         {960, 540, 220, 260, 180, false}},
        {"z turns counter-clockwise (SDL: negative)",
         1920,
         1080,
         {},
         Quat::Euler(0, 0, 90),
         {1, 1, 1},
         false,
         {960, 540, 220, 260, -90, false}},
        {"a mirrored sprite's turn reads mirrored",
         1920,
         1080,
         {},
         Quat::Euler(0, 180, 30),
         {1, 1, 1},
         false,
         {960, 540, 220, 260, 30, true}},
    };
    const engine::Camera camera;
    for (const QuadCase& c : cases) {
        const SpriteQuad q = platform::WorldSpriteQuad(camera, c.screenWidth, c.screenHeight, kFighter,
                                                       c.position, c.rotation, c.scale, c.flipX);
        EXPECT_NEAR(q.centerX, c.expected.centerX, 0.01f) << c.name;
        EXPECT_NEAR(q.centerY, c.expected.centerY, 0.01f) << c.name;
        EXPECT_NEAR(q.width, c.expected.width, 0.01f) << c.name;
        EXPECT_NEAR(q.height, c.expected.height, 0.01f) << c.name;
        // Angles are compared as plain numbers, not modulo a full circle: -180 in place of 180
        // would look the same on the screen but fail here.
        EXPECT_NEAR(q.angle, c.expected.angle, 0.01f) << c.name;
        EXPECT_EQ(q.mirrored, c.expected.mirrored) << c.name;
    }
}

// Art drawn away from the point its object stands on (the fighter's, below
// the finger's thumb): the offset follows the object's scale, turn and flipX.
TEST(SpriteGeometry, TheOffsetMovesThePictureAlongTheObjectsAxes) {
    const engine::Camera camera; // 1920 x 1080: 137.14 pixels per world unit
    const float unit = 1920.0f / 14.0f;
    const struct {
        const char* name;
        Quat rotation;
        engine::Vec3 scale;
        bool flipX;
        // The offset passed below is (0.5, -1) in world units with y up, so the plain case moves
        // half a unit right and one unit down. A quarter turn takes (x, y) to (-y, x), giving (1,
        // 0.5), which in pixels is one unit right and half a unit up.
        float dx, dy; // pixels from the object's point, y down
    } cases[] = {
        {"plain", {}, {1, 1, 1}, false, 0.5f * unit, 1.0f * unit},
        {"scaled", {}, {2, 2, 1}, false, 1.0f * unit, 2.0f * unit},
        {"flipX mirrors x", {}, {1, 1, 1}, true, -0.5f * unit, 1.0f * unit},
        {"half a turn about y mirrors x",
         Quat::Euler(0, 180, 0),
         {1, 1, 1},
         false,
         -0.5f * unit,
         1.0f * unit},
        {"a quarter turn about z", Quat::Euler(0, 0, 90), {1, 1, 1}, false, 1.0f * unit, -0.5f * unit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The object stands at the world's origin, which is pixel (960, 540), so whatever differs
        // from that point comes from the offset alone.
        const SpriteQuad q = platform::WorldSpriteQuad(camera, 1920, 1080, kFighter, {}, c.rotation, c.scale,
                                                       c.flipX, {0.5f, -1.0f});
        EXPECT_NEAR(q.centerX, 960 + c.dx, 0.01f);
        EXPECT_NEAR(q.centerY, 540 + c.dy, 0.01f);
    }
}

TEST(SpriteGeometry, ABackgroundSpansTheBattlefieldAtAnyWindowSize) {
    const engine::Sprite background{"bg", "art/bg.svg", 1920, 1080};
    const engine::Camera camera;
    // The last width does not divide evenly: 1000 * 9 / 16 gives 562 in whole numbers, a window
    // slightly flatter than 16:9. A scale taken from the height would make the background about
    // 999.1 pixels wide and miss the tolerance, so the width has to set the scale.
    for (int width : {1280, 1920, 2560, 1000}) {
        const SpriteQuad q =
            platform::WorldSpriteQuad(camera, width, width * 9 / 16, background, {}, {}, {1, 1, 1}, false);
        EXPECT_NEAR(q.width, static_cast<float>(width), 0.01f) << width;
    }
}

TEST(SpriteGeometry, OffScreenQuadsAreSkipped) {
    const engine::Camera camera;
    // Culling goes by the quad's edges rather than its centre. At x = 7.5 the centre is at 1988.6,
    // beyond the right edge, but the left side at 1878.6 still shows. At y = -9 the top edge is
    // near 1644, well below the 1080 rows.
    auto at = [&](float x, float y) {
        return platform::QuadOnScreen(
            platform::WorldSpriteQuad(camera, 1920, 1080, kFighter, {x, y, 0}, {}, {1, 1, 1}, false), 1920,
            1080);
    };
    EXPECT_TRUE(at(0, 0));
    EXPECT_TRUE(at(7.5f, 0)) << "partly on the screen";
    EXPECT_FALSE(at(20, 0)) << "the boss's far-away death position";
    EXPECT_FALSE(at(0, -9));
}

TEST(TextureCache, RasterSizeSteps) {
    struct Case {
        float scale, base;
        int step;
    };
    // The step follows scale / base through 1, 2, 4 and 8, and a raster may be enlarged by up to a
    // quarter before the next step is taken: 1.25 stays at 1, 1.3 needs 2, and 2.6 needs 4. Steps
    // stop at 8 and do not go under 1. With base 0.67, a scale of 1.5 is a ratio of 2.24 and fits
    // step 2. A base of 0 gives step 1 whatever the scale.
    const Case cases[] = {
        {1, 1, 1},    {0.1f, 1, 1}, {1.25f, 1, 1},     {1.3f, 1, 2},     {2.5f, 1, 2},
        {2.6f, 1, 4}, {100, 1, 8},  {0.67f, 0.67f, 1}, {1.5f, 0.67f, 2}, {3, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::TextureCache::SizeStep(c.scale, c.base), c.step) << c.scale << " over " << c.base;
    }
}

} // namespace

#endif // BOSSFALL_HAVE_SDL
