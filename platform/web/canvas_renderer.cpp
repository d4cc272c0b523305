// The web frame as drawing commands: sprites through the camera, then the canvases' widgets.
#include "platform/web/canvas_renderer.h"

#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "platform/common/letterbox.h"
#include "platform/common/raster_size.h"
#include "platform/common/sprite_geometry.h"
#include "platform/common/widget_drawing.h"
#include "platform/web/page_calls.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The enumerator's numeric value itself goes into the text record, so reordering
// engine::TextAlignment changes the number the page receives.
float Alignment(engine::TextAlignment alignment) {
    return static_cast<float>(static_cast<int>(alignment));
}

} // namespace

// Appends one record and pads it with zeros to kRecordFloats: a rectangle gives 9 values and gets
// 5 zeros. FitInto() and CommandCount() step through the list by that fixed size, so a record must
// not hold more than 14 values; the resize would cut off the rest.
void CanvasRenderer::Push(std::initializer_list<float> record) {
    const size_t start = commands.size();
    commands.insert(commands.end(), record.begin(), record.end());
    commands.resize(start + kRecordFloats, 0.0f);
}

// Ids count up from 0 in the order sprites are first drawn, and the map is kept between frames.
// The page hears of a sprite's file and size only on that first use, so later changes to them are
// not passed on.
int CanvasRenderer::SpriteId(const engine::Sprite& sprite) {
    const auto found = spriteIds.find(&sprite);
    if (found != spriteIds.end()) {
        return found->second;
    }
    // Read before the insertion, so the first sprite gets 0 and no id repeats as long as nothing
    // is erased from the map.
    const int id = static_cast<int>(spriteIds.size());
    spriteIds.emplace(&sprite, id);
    bossfall_page_sprite(id, sprite.file.c_str(), sprite.width, sprite.height);
    return id;
}

int CanvasRenderer::RasterWidthFor(const engine::Sprite& sprite, float scale) const {
    return RasterWidth(sprite, baseScale, RasterStep(scale, baseScale));
}

void CanvasRenderer::Draw(engine::World& world, int screenWidth, int screenHeight) {
    commands.clear();
    texts.clear();
    // Must be set before anything is drawn: RasterWidthFor() reads it for sprites and widgets
    // alike. A screen 1080 pixels high gives 1 before rounding.
    baseScale = RoundedBaseScale(static_cast<float>(screenHeight) / 1080.0f);
    DrawSprites(world, screenWidth, screenHeight);
    engine::VisitWidgetsInDrawOrder(world, [this](engine::RectWidget& widget) { DrawWidget(widget); });
}

void CanvasRenderer::FitInto(int width, int height, int toWidth, int toHeight) {
    if (width <= 0 || height <= 0 || (width == toWidth && height == toHeight)) {
        return;
    }
    const Box box = Letterbox(width, height, toWidth, toHeight);
    // One factor serves both axes, which keeps the aspect. For example, 1920x1080 into 1600x1200
    // gives a box 1600 wide and 900 high at y 150, so the scale is 0.833 and the old middle, y
    // 540, lands at 150 + 450 = 600.
    const float scale = static_cast<float>(box.width) / static_cast<float>(width);
    const float dx = static_cast<float>(box.x);
    const float dy = static_cast<float>(box.y);
    for (size_t at = 0; at < commands.size(); at += kRecordFloats) {
        float* c = &commands[at];
        const int op = static_cast<int>(c[0]);
        // Where each kind keeps its place and size (see kRecordFloats).
        const int place = op == 1 || op == 2 ? 3 : op == 3 ? 1 : 3;
        c[place] = dx + c[place] * scale;
        c[place + 1] = dy + c[place + 1] * scale;
        c[place + 2] *= scale;
        c[place + 3] *= scale;
        if (op == 4) {
            c[2] *= scale; // the text's pixel size
        }
    }
    // Built after the loop so that it is not scaled itself, and inserted at the front so that it
    // lies beneath the frame. Its x, y and colour stay 0.
    std::vector<float> backdrop(kRecordFloats, 0.0f);
    backdrop[0] = 3;
    backdrop[3] = static_cast<float>(toWidth);
    backdrop[4] = static_cast<float>(toHeight);
    backdrop[8] = 1; // opaque black
    commands.insert(commands.begin(), backdrop.begin(), backdrop.end());
}

void CanvasRenderer::Present(const std::string& overlay) {
    // The pointers are taken only now, when the list of texts is complete: adding a text can move
    // the strings and leave earlier pointers dangling.
    textPointers.clear();
    for (const std::string& text : texts) {
        textPointers.push_back(text.c_str());
    }
    bossfall_page_present(commands.data(), static_cast<int>(CommandCount()), textPointers.data(),
                          overlay.c_str());
}

void CanvasRenderer::DrawSprites(const engine::World& world, int screenWidth, int screenHeight) {
    const engine::Camera& camera = world.MainCamera();
    for (const engine::SpriteRenderer* r : engine::SpriteRenderersInDrawOrder(world)) {
        SpriteQuad quad;
        if (!VisibleSpriteQuad(camera, screenWidth, screenHeight, *r, quad)) {
            continue;
        }
        const int id = SpriteId(*r->sprite);
        // The scale is drawn width over the sprite's own width: 300 over 200 gives 1.5.
        const int raster = RasterWidthFor(*r->sprite, quad.width / r->sprite->width);
        const engine::Color tint = SpriteTint(*r->sprite, r->color);
        Push({1, static_cast<float>(id), static_cast<float>(raster), quad.centerX, quad.centerY, quad.width,
              quad.height, quad.angle, quad.mirrored ? 1.0f : 0.0f, tint.r, tint.g, tint.b, tint.a});
    }
}

void CanvasRenderer::DrawImage(const engine::Image& image, const engine::Rect& rect) {
    const float fill = image.FillAmount();
    if (fill <= 0 || image.color.a <= 0) {
        return;
    }
    // The fill narrows the rectangle from the right, whatever the fill method: 200 wide at 0.25
    // becomes 50.
    if (image.sprite == nullptr) {
        // An image without a picture is a plain rectangle of its colour.
        Push({3, rect.x, rect.y, rect.width * fill, rect.height, image.color.r, image.color.g, image.color.b,
              image.color.a});
        return;
    }
    // The whole rect is passed with the fill beside it, so the raster size does not change as a
    // bar fills. The lower bound of 1 avoids a division by zero; DrawSpriteRect() then drops a
    // sprite without width.
    DrawSpriteRect(*image.sprite, image.color, rect, rect.width / std::max(image.sprite->width, 1.0f), fill,
                   image.fillMethod == engine::FillMethod::Radial);
}

void CanvasRenderer::DrawText(const engine::Text& text, const engine::Rect& rect, float factor) {
    if (text.text.empty() || text.color.a <= 0) {
        return;
    }
    const float scale = DrawnScale(text, rect, factor);
    // Written as a negation so that NaN is turned away too.
    if (!(scale > 0)) {
        return;
    }
    const int pixelSize = static_cast<int>(std::lround(text.FittedFontSize() * factor));
    // Taken before the text is added, so it is that text's own position in the list Present()
    // hands over.
    const float index = static_cast<float>(texts.size());
    texts.push_back(text.text);
    Push({4, index, static_cast<float>(pixelSize), rect.x, rect.y, rect.width, rect.height, scale,
          Alignment(text.alignment), text.color.r, text.color.g, text.color.b, text.color.a});
}

void CanvasRenderer::DrawSpriteRect(const engine::Sprite& sprite, engine::Color color,
                                    const engine::Rect& dst, float scale, float fill, bool radial) {
    // Checked before SpriteId(), so an empty sprite is not announced to the page from here.
    if (sprite.width <= 0 || sprite.height <= 0) {
        return;
    }
    const int id = SpriteId(sprite);
    Push({2, static_cast<float>(id), static_cast<float>(RasterWidthFor(sprite, scale)), dst.x, dst.y,
          dst.width, dst.height, std::min(fill, 1.0f), radial ? 1.0f : 0.0f, color.r, color.g, color.b,
          color.a});
}

} // namespace platform
