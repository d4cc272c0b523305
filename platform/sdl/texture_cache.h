// Sprite textures for the desktop renderer: each sprite's SVG rasterised (by
// SDL_image) at the size it is drawn at, kept per sprite and size step.
//
//   platform::TextureCache textures(renderer, dataDir);
//   textures.SetBaseScale(720.0f / 1080);              // screen pixels per canvas unit
//   SDL_Texture* t = textures.Get(*image->sprite, rect.width / image->sprite->width);
//
// Size steps (platform/common/raster_size.h): a sprite is rasterised at its
// native size times the base scale, or at 2, 4 or 8 times that when drawn much
// larger; a new base scale (the window was resized) drops every texture. A file that cannot be read is
// reported once on standard error and draws nothing.
//
// Memory: a texture not drawn for kKeepFrames frames (about a second) is
// released at the end of a frame (EndFrame), and the renderer releases every
// texture before the first frame of a new scene (ReleaseUnused(0)), so
// the pictures of a scene left behind (its full-screen backgrounds above all)
// do not stay with the next one. Of one sprite only the rasters drawn lately
// are kept.
//
// Opaque pictures (every pixel fully opaque, like the backgrounds) are told
// apart, so the renderer can copy them without blending.
//
// Lifetime: owns its textures; the renderer must outlive the cache. Sprites are
// keyed by address (the sprite registry keeps them for the whole run).
#pragma once

#include "engine/assets.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace platform {

class TextureCache {
public:
    TextureCache(SDL_Renderer* renderer, std::string dataDir);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Screen pixels per canvas unit at rest; a change drops every texture.
    void SetBaseScale(float pixelsPerCanvasUnit);
    // The texture for drawing `sprite` at `scale` screen pixels per canvas unit; nullptr when unreadable.
    // `opaque`, when given, tells whether every pixel of it is fully opaque.
    SDL_Texture* Get(const engine::Sprite& sprite, float scale, bool* opaque = nullptr);
    // Ends a frame: textures not drawn for kKeepFrames frames are released.
    void EndFrame();
    // Releases the textures not drawn in the last `frames` frames (0: in this frame; before a
    // frame has drawn anything, that is every texture).
    void ReleaseUnused(uint64_t frames);
    void Clear();
    static constexpr uint64_t kKeepFrames = 60;
    size_t TextureCount() const;
    // The bytes of pixels the cached textures hold (4 per pixel).
    size_t PixelBytes() const;

    // The step of the base scale a sprite drawn at `scale` is rasterised at: 1, 2, 4 or 8.
    static int SizeStep(float scale, float baseScale);

private:
    struct Entry {
        int step = 0;
        SDL_Texture* texture = nullptr;
        uint64_t lastFrame = 0; // the frame it was last drawn in
        bool opaque = false;
    };

    SDL_Texture* Rasterise(const engine::Sprite& sprite, int width, bool& opaque);

    SDL_Renderer* renderer;
    std::string dataDir;
    float baseScale = 1;
    uint64_t frame = 0;
    std::map<const engine::Sprite*, std::vector<Entry>> textures;
    std::set<std::string> failed; // files already reported
};

} // namespace platform
