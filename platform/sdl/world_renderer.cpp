// Drawing a world: sprites through the camera, then the canvases' widgets.
#include "platform/sdl/world_renderer.h"

#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "platform/common/sprite_geometry.h"
#include "platform/common/widget_drawing.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Clamping comes before scaling, so a component outside 0..1 saturates instead of wrapping round
// in the byte; 0.5 gives 127.5, which lround takes to 128.
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Tints the texture; an opaque picture drawn fully opaque is copied without blending (cheaper per pixel).
void Tint(SDL_Texture* texture, engine::Color color, bool opaque) {
    // Colour, alpha and blend mode stay on the cached texture between draws, so all three are set
    // each time; otherwise a sprite drawn solid and then faded would keep the unblended mode.
    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(texture, Channel(color.a));
    SDL_SetTextureBlendMode(texture, opaque && color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

SDL_FRect ToSdl(const engine::Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

} // namespace

WorldRenderer::WorldRenderer(SDL_Renderer* target, TextureCache& textureCache, TextRenderer& textRenderer)
    : renderer(target), textures(textureCache), texts(textRenderer) {}

void WorldRenderer::Draw(engine::World& world, int screenWidth, int screenHeight) {
    // Must precede the first Get of the frame, because raster sizes are chosen relative to this
    // scale; a screen 1440 pixels high gives 1.333.
    textures.SetBaseScale(static_cast<float>(screenHeight) / 1080.0f);
    if (world.ActiveSceneName() != drawnScene) {
        // A new scene: the pictures of the one before go before the new ones are made.
        drawnScene = world.ActiveSceneName();
        // With 0, only textures drawn in the current frame are kept, and none has been drawn yet,
        // so the whole cache empties. After DrawSprites the same call would spare whatever that
        // had drawn.
        textures.ReleaseUnused(0);
    }
    DrawSprites(world, screenWidth, screenHeight);
    // Widgets follow the sprites so that they cover them. DrawWidget is inherited from
    // WidgetPainter, whose virtual drawing methods are overridden below.
    engine::VisitWidgetsInDrawOrder(world, [this](engine::RectWidget& widget) { DrawWidget(widget); });
    texts.EndFrame();
    // Closes the frame only after sprites and widgets have fetched their textures, so that both
    // count as used in it when unused ones are aged out.
    textures.EndFrame();
}

void WorldRenderer::DrawSprites(const engine::World& world, int screenWidth, int screenHeight) {
    const engine::Camera& camera = world.MainCamera();
    for (const engine::SpriteRenderer* r : engine::SpriteRenderersInDrawOrder(world)) {
        SpriteQuad quad;
        // The quad is read only after a true result. The sprite pointer is not checked below, so
        // renderers without a sprite must already have been left out.
        if (!VisibleSpriteQuad(camera, screenWidth, screenHeight, *r, quad)) {
            continue;
        }
        bool opaque = false;
        // The scale is drawn pixels per canvas unit: a sprite 200 units wide drawn 300 pixels wide
        // asks for 1.5.
        SDL_Texture* texture = textures.Get(*r->sprite, quad.width / r->sprite->width, &opaque);
        if (texture == nullptr) {
            continue;
        }
        Tint(texture, SpriteTint(*r->sprite, r->color), opaque);
        // The quad is given by its centre and SDL wants the top left corner: centre 400 with width
        // 100 starts at 350. The null centre in the copy makes SDL rotate about the middle of this
        // rectangle.
        const SDL_FRect dst{quad.centerX - quad.width * 0.5f, quad.centerY - quad.height * 0.5f, quad.width,
                            quad.height};
        SDL_RenderCopyExF(renderer, texture, nullptr, &dst, quad.angle, nullptr,
                          quad.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
}

void WorldRenderer::DrawImage(const engine::Image& image, const engine::Rect& rect) {
    const float fill = image.FillAmount();
    // Returns before any texture is fetched, so an empty or invisible image costs no rasterising.
    if (fill <= 0 || image.color.a <= 0) {
        return;
    }
    SDL_FRect dst = ToSdl(rect);
    if (image.sprite == nullptr) {
        // An image without a picture is a plain rectangle of its colour.
        dst.w *= fill;
        // SDL fills rectangles without blending by default, which would make a translucent colour
        // solid.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, Channel(image.color.r), Channel(image.color.g),
                               Channel(image.color.b), Channel(image.color.a));
        SDL_RenderFillRectF(renderer, &dst);
        return;
    }
    // Only a partial sweep needs the triangle fan; a full radial image takes the plain copy below.
    // The max with 1 keeps a sprite of zero width from dividing by zero.
    if (image.fillMethod == engine::FillMethod::Radial && fill < 1) {
        DrawRadial(*image.sprite, image.color, dst, rect.width / std::max(image.sprite->width, 1.0f), fill);
        return;
    }
    DrawSpriteRect(*image.sprite, image.color, dst, rect.width / std::max(image.sprite->width, 1.0f), fill);
}

// Builds the sweep as separate triangles that all start at the centre. The tint travels in the
// vertices, so Tint is not called here.
void WorldRenderer::DrawRadial(const engine::Sprite& sprite, engine::Color color, const SDL_FRect& dst,
                               float scale, float fill) {
    SDL_Texture* texture = textures.Get(sprite, scale);
    if (texture == nullptr) {
        return;
    }
    // A fan from the centre over the share `fill` of a turn, clockwise from
    // twelve o'clock; each ray ends on the rectangle's edge.
    const SDL_Color tint{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    const float cx = dst.x + dst.w * 0.5f, cy = dst.y + dst.h * 0.5f;
    // Angle 0 points up because screen y grows downwards. The ray stops at whichever side it meets
    // first: in a 200 x 100 rectangle at 45 degrees, tx is 141.4 and ty 70.7, so it ends on the
    // top edge 50 right of the centre, at u 0.75, v 0.
    auto vertexAt = [&](float angle) {
        const float dx = std::sin(angle), dy = -std::cos(angle);
        // A ray parallel to a pair of sides never meets them; the huge distance leaves the choice
        // to the other axis and avoids dividing by almost zero.
        const float tx = std::fabs(dx) > 1e-6f ? dst.w * 0.5f / std::fabs(dx) : 1e9f;
        const float ty = std::fabs(dy) > 1e-6f ? dst.h * 0.5f / std::fabs(dy) : 1e9f;
        const float t = std::min(tx, ty);
        const float x = cx + dx * t, y = cy + dy * t;
        // Kept in 0..1: SDL refuses a texture coordinate rounded past the edge.
        const float u = std::clamp((x - dst.x) / dst.w, 0.0f, 1.0f);
        const float v = std::clamp((y - dst.y) / dst.h, 0.0f, 1.0f);
        return SDL_Vertex{{x, y}, tint, {u, v}};
    };
    constexpr int kStepsPerTurn = 72;
    const float sweep = fill * 6.2831853f;
    // Rounded up so that no step exceeds 5 degrees: a fill of 0.25 takes 18 steps, 0.26 takes 19
    // slightly narrower ones. At least one step keeps the division in the loop valid.
    const int steps = std::max(1, static_cast<int>(std::ceil(fill * kStepsPerTurn)));
    radialVertices.clear();
    const SDL_Vertex centre{{cx, cy}, tint, {0.5f, 0.5f}};
    SDL_Vertex previous = vertexAt(0);
    for (int i = 1; i <= steps; ++i) {
        const SDL_Vertex next = vertexAt(sweep * static_cast<float>(i) / static_cast<float>(steps));
        radialVertices.push_back(centre);
        radialVertices.push_back(previous);
        radialVertices.push_back(next);
        // Neighbouring triangles share this edge vertex exactly, so no gap opens between them.
        previous = next;
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    // Without an index list SDL takes the vertices three at a time, which is why the centre is
    // repeated for each triangle.
    SDL_RenderGeometry(renderer, texture, radialVertices.data(), static_cast<int>(radialVertices.size()),
                       nullptr, 0);
}

void WorldRenderer::DrawText(const engine::Text& text, const engine::Rect& rect, float factor) {
    // The size at which it fits its box (the same measure as headless layout checks).
    const int pixelSize = static_cast<int>(std::lround(text.FittedFontSize() * factor));
    texts.Draw(text.text, pixelSize, text.color, text.alignment, rect, DrawnScale(text, rect, factor));
}

void WorldRenderer::DrawSpriteRect(const engine::Sprite& sprite, engine::Color color, const engine::Rect& dst,
                                   float scale, float fill) {
    // ToSdl changes the argument type, so this picks the SDL_FRect overload and does not call
    // itself.
    DrawSpriteRect(sprite, color, ToSdl(dst), scale, fill);
}

void WorldRenderer::DrawSpriteRect(const engine::Sprite& sprite, engine::Color color, const SDL_FRect& dst,
                                   float scale, float fill) {
    bool opaque = false;
    SDL_Texture* texture = textures.Get(sprite, scale, &opaque);
    if (texture == nullptr) {
        return;
    }
    Tint(texture, color, opaque);
    if (fill >= 1) {
        SDL_RenderCopyF(renderer, texture, nullptr, &dst);
        return;
    }
    int w = 0, h = 0;
    // The source is measured in the texture's own pixels, which depend on the size step, not in
    // the sprite's canvas units.
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    // Source and target are cut by the same share, so the picture is uncovered rather than
    // squeezed: at fill 0.25 a 256 pixel texture gives 64 pixels, drawn 75 wide in a 300 wide box.
    // The minimum of 1 keeps a tiny fill from rounding to an empty source.
    const SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * fill))), h};
    const SDL_FRect part{dst.x, dst.y, dst.w * fill, dst.h};
    SDL_RenderCopyF(renderer, texture, &src, &part);
}

} // namespace platform
