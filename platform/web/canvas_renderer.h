// Draws one frame of a world into the page's canvas, by the same rules as the
// desktop renderer (platform/sdl/world_renderer.h): every active, enabled
// sprite renderer in SpriteRenderersInDrawOrder() through the battle camera
// (placed by platform/common/sprite_geometry.h, tinted by its colour), then
// every widget in VisitWidgetsInDrawOrder() at its ScreenRect(): images tinted
// and filled from the left (or swept clockwise, a radial fill) up to their fill amount (a plain rectangle of
// their colour without a sprite), texts in their colour, size and alignment, sliders as track, fill and knob.
// Sprites are rasterised at the sizes of platform/common/raster_size.h, once per size.
//
//   platform::CanvasRenderer drawer;
//   drawer.Draw(world, width, height);     // the world's screen size in device pixels
//   drawer.Present("");                    // hands the frame to the page (one call)
//
// The frame is built as a list of drawing commands and handed to the page's
// canvas code (platform/web/page/canvas.js) in one call, which draws it with
// the canvas 2D context. The list's layout is written next to kRecordFloats.
//
// Lifetime: a plain object; sprites are keyed by address (the registry keeps
// them for the whole run) and told to the page once each.
#pragma once

#include "engine/ui.h"
#include "engine/world.h"
#include "platform/common/widget_drawing.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class CanvasRenderer : private WidgetPainter {
public:
    // One command, 14 floats: op, then its arguments (unused ones are 0).
    //   op 1 world sprite:  id, rasterWidth, centreX, centreY, width, height, angle (deg, clockwise),
    //   mirrored, r, g, b, a, 0 op 2 widget sprite: id, rasterWidth, x, y, width, height, fill, radial (1/0),
    //   r, g, b, a, 0 op 3 rectangle:     x, y, width, height, r, g, b, a op 4 text:          textIndex,
    //   pixelSize, x, y, width, height, scale, alignment, r, g, b, a
    static constexpr int kRecordFloats = 14;

    // Builds the frame's commands (nothing is drawn yet).
    void Draw(engine::World& world, int screenWidth, int screenHeight);
    // Scales the frame built for a screen of width x height into one of
    // toWidth x toHeight, centred and kept in its aspect, with black beside it
    // (a replay recorded on another screen).
    void FitInto(int width, int height, int toWidth, int toHeight);
    // Hands the frame to the page, with an overlay text over a dimmed screen when not empty.
    void Present(const std::string& overlay);

    size_t CommandCount() const { return commands.size() / kRecordFloats; }

private:
    void DrawSprites(const engine::World& world, int screenWidth, int screenHeight);
    void DrawImage(const engine::Image& image, const engine::Rect& rect) override;
    void DrawText(const engine::Text& text, const engine::Rect& rect, float factor) override;
    void DrawSpriteRect(const engine::Sprite& sprite, engine::Color color, const engine::Rect& dst,
                        float scale, float fill) override {
        DrawSpriteRect(sprite, color, dst, scale, fill, false);
    }
    void DrawSpriteRect(const engine::Sprite& sprite, engine::Color color, const engine::Rect& dst,
                        float scale, float fill, bool radial);
    // The page's number of the sprite (told to the page the first time).
    int SpriteId(const engine::Sprite& sprite);
    int RasterWidthFor(const engine::Sprite& sprite, float scale) const;
    void Push(std::initializer_list<float> record);

    std::vector<float> commands;
    std::vector<std::string> texts;        // the frame's texts
    std::vector<const char*> textPointers; // handed to the page
    std::unordered_map<const engine::Sprite*, int> spriteIds;
    float baseScale = 1;
};

} // namespace platform
