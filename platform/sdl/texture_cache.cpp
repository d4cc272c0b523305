// Sprite textures: SVG files rasterised by SDL_image at the drawn size.
#include "platform/sdl/texture_cache.h"

#include "platform/common/raster_size.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

// Hands out sprite textures rasterised at a width chosen for the drawn scale, and keeps them for
// reuse. Get turns the scale into a step relative to the base scale, searches the sprite's entries
// for that step and calls Rasterise on a miss. Entries record the frame that last asked for them;
// EndFrame has ReleaseUnused drop the old ones, then moves the counter on. A pointer from Get
// lasts only as long as its entry, and a changed base scale empties the whole cache, so the scale
// has to be set before a frame's textures are fetched.
TextureCache::TextureCache(SDL_Renderer* target, std::string folder)
    : renderer(target), dataDir(std::move(folder)) {}

TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::SetBaseScale(float pixelsPerCanvasUnit) {
    // Zero, negative values and NaN leave the previous scale and its textures in place.
    if (!(pixelsPerCanvasUnit > 0)) {
        return;
    }
    const float rounded = RoundedBaseScale(pixelsPerCanvasUnit);
    // The comparison uses the rounded value, so changes that round to the same scale keep the
    // cache.
    if (rounded == baseScale) {
        return;
    }
    baseScale = rounded;
    // Steps are relative to the base scale; an old entry's step would now stand for a different
    // width.
    Clear();
}

int TextureCache::SizeStep(float scale, float base) {
    return RasterStep(scale, base);
}

SDL_Texture* TextureCache::Get(const engine::Sprite& sprite, float scale, bool* opaque) {
    // This return leaves *opaque unwritten, so the caller needs a value of its own there.
    if (sprite.width <= 0 || sprite.height <= 0) {
        return nullptr;
    }
    const int step = SizeStep(scale, baseScale);
    // The key is the sprite's address: equal sprites at two addresses are cached apart, and a
    // sprite must not move while it has entries.
    std::vector<Entry>& entries = textures[&sprite];
    for (Entry& e : entries) {
        if (e.step == step) {
            e.lastFrame = frame;
            if (opaque != nullptr) {
                *opaque = e.opaque;
            }
            return e.texture;
        }
    }
    // Stays false when the file gives no surface, because Rasterise then returns before setting
    // it.
    bool isOpaque = false;
    SDL_Texture* texture = Rasterise(sprite, RasterWidth(sprite, baseScale, step), isOpaque);
    // A failure is kept too: it is not tried again every frame.
    entries.push_back({step, texture, frame, isOpaque});
    if (opaque != nullptr) {
        *opaque = isOpaque;
    }
    return texture;
}

void TextureCache::EndFrame() {
    // Released before the increment, so an entry used in this frame has age 0 and stays.
    ReleaseUnused(kKeepFrames);
    ++frame;
}

void TextureCache::ReleaseUnused(uint64_t frames) {
    bool released = false;
    for (auto it = textures.begin(); it != textures.end();) {
        std::vector<Entry>& entries = it->second;
        for (auto e = entries.begin(); e != entries.end();) {
            // Entries with a null texture age out as well, after which Get tries the file again.
            // With frames = 0, only entries used in the current frame survive.
            if (frame - e->lastFrame > frames) {
                if (e->texture != nullptr) {
                    SDL_DestroyTexture(e->texture);
                    released = true;
                }
                e = entries.erase(e);
            } else {
                ++e;
            }
        }
        // Both branches yield the next sprite; one without entries left is removed from the map.
        it = entries.empty() ? textures.erase(it) : std::next(it);
    }
#ifdef __GLIBC__
    if (released) {
        malloc_trim(0); // a background's pixels are megabytes: give them back to the system now
    }
#endif
}

namespace {

// True when every pixel's alpha is full.
bool AllOpaque(SDL_Surface* surface) {
    // No alpha mask means the format has no alpha channel.
    if (surface->format->Amask == 0) {
        return true;
    }
    // Pixels that cannot be read count as not opaque.
    if (SDL_LockSurface(surface) != 0) {
        return false;
    }
    // The loop reads whole 32-bit pixels, so other sizes skip it and report false.
    bool opaque = surface->format->BytesPerPixel == 4;
    const auto* rows = static_cast<const Uint8*>(surface->pixels);
    for (int y = 0; y < surface->h && opaque; ++y) {
        // Pitch is in bytes and may exceed w * 4, so the row is found on the byte pointer before
        // the cast.
        const auto* row = reinterpret_cast<const Uint32*>(rows + static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & surface->format->Amask) != surface->format->Amask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

// The surface as a texture. In the surface's own pixel format when the
// renderer takes it, so its pixels are not converted into a second copy
// first (a full-screen background is 8 MB at 1080p).
SDL_Texture* TextureOf(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_RendererInfo info;
    bool direct = false;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            direct = direct || info.texture_formats[i] == surface->format->format;
        }
    }
    if (!direct) {
        return SDL_CreateTextureFromSurface(renderer, surface);
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, surface->format->format, SDL_TEXTUREACCESS_STATIC,
                                             surface->w, surface->h);
    // If the direct upload fails, the empty texture is destroyed and SDL's converting path is used
    // instead.
    if (texture != nullptr && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(texture);
        return SDL_CreateTextureFromSurface(renderer, surface);
    }
    return texture;
}

} // namespace

SDL_Texture* TextureCache::Rasterise(const engine::Sprite& sprite, int width, bool& opaque) {
    const std::string path = dataDir + "/" + sprite.file;
    SDL_Surface* surface = nullptr;
    // The SVG loader does not close the stream, so it is closed here whether or not loading
    // worked.
    if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
        // Height 0 keeps the picture's own proportions.
        surface = IMG_LoadSizedSVG_RW(file, width, 0);
        SDL_RWclose(file);
    }
    if (surface == nullptr) {
        // The insert succeeds only for a path not yet in the set, so repeated failures print one
        // message.
        if (failed.insert(path).second) {
            std::fprintf(stderr, "bossfall: cannot draw sprite \"%s\" from %s: %s\n", sprite.name.c_str(),
                         path.c_str(), SDL_GetError());
        }
        return nullptr;
    }
    // Opacity is read from the surface, so this has to come before it is freed.
    opaque = AllOpaque(surface);
    SDL_Texture* texture = TextureOf(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture != nullptr) {
        // A texture made by SDL_CreateTexture starts without blending, so the mode is set for
        // either path.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    return texture;
}

void TextureCache::Clear() {
    for (auto& [sprite, entries] : textures) {
        for (Entry& e : entries) {
            if (e.texture != nullptr) {
                SDL_DestroyTexture(e.texture);
            }
        }
    }
    textures.clear();
}

// Counts entries, not sprites: one sprite at two steps counts twice, and a remembered failure
// counts too.
size_t TextureCache::TextureCount() const {
    size_t count = 0;
    for (const auto& [sprite, entries] : textures) {
        count += entries.size();
    }
    return count;
}

} // namespace platform

namespace platform {

size_t TextureCache::PixelBytes() const {
    size_t bytes = 0;
    for (const auto& [sprite, entries] : textures) {
        for (const Entry& e : entries) {
            int w = 0, h = 0;
            if (e.texture != nullptr && SDL_QueryTexture(e.texture, nullptr, nullptr, &w, &h) == 0) {
                // Reckons 4 bytes a pixel, so 1920 x 1080 adds 8294400. The casts come before the
                // product, which keeps it out of int range limits.
                bytes += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
            }
        }
    }
    return bytes;
}

} // namespace platform
