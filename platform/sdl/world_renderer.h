// Draws one frame of a world: its sprite renderers through the battle camera,
// then its user-interface canvases, onto the current SDL render target.
//
//   platform::WorldRenderer drawer(renderer, textures, texts);
//   drawer.Draw(world, 1280, 720);   // the world's screen size in pixels
//
// What is drawn, back to front:
// - every active, enabled sprite renderer with a sprite, in
//   SpriteRenderersInDrawOrder(), placed by platform/common/sprite_geometry.h and
//   tinted by its colour;
// - every widget in VisitWidgetsInDrawOrder(), at its ScreenRect(): an image
//   (a button too) shows its sprite tinted by its colour and filled from the
//   left up to its fill amount, or its colour alone when it has no sprite; a
//   text is drawn in its colour, size and alignment (its size times the canvas
//   scale factor and the scale of the objects above it); a slider shows the
//   sprites "slider_track", "slider_fill" (up to its value) and "slider_knob"
//   when they are registered. Layout boxes draw nothing.
// Inactive objects and disabled components are not drawn. The first frame of
// a new scene first releases the sprite textures of the scene before (see
// platform/sdl/texture_cache.h).
//
// Lifetime: keeps pointers to the renderer, the texture cache and the text
// renderer, which must outlive it.
#pragma once

#include "engine/world.h"
#include "platform/common/widget_drawing.h"
#include "platform/sdl/text_renderer.h"
#include "platform/sdl/texture_cache.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace platform {

class WorldRenderer : private WidgetPainter {
public:
    WorldRenderer(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& texts);

    void Draw(engine::World& world, int screenWidth, int screenHeight);

private:
    void DrawSprites(const engine::World& world, int screenWidth, int screenHeight);
    void DrawImage(const engine::Image& image, const engine::Rect& rect) override;
    void DrawText(const engine::Text& text, const engine::Rect& rect, float factor) override;
    // The share `fill` of a turn of the picture, clockwise from twelve o'clock.
    void DrawRadial(const engine::Sprite& sprite, engine::Color color, const SDL_FRect& dst, float scale,
                    float fill);
    void DrawSpriteRect(const engine::Sprite& sprite, engine::Color color, const engine::Rect& dst, float scale,
                        float fill) override;
    void DrawSpriteRect(const engine::Sprite& sprite, engine::Color color, const SDL_FRect& dst, float scale,
                        float fill);

    SDL_Renderer* renderer;
    std::string drawnScene; // the scene of the last frame drawn: a new one lets the old pictures go
    TextureCache& textures;
    TextRenderer& texts;
    std::vector<SDL_Vertex> radialVertices; // reused by DrawRadial
};

} // namespace platform
