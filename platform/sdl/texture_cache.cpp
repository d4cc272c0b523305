// Sprite textures: SVG files rasterised by SDL_image at the drawn size.
#include "platform/sdl/texture_cache.h"

#include "platform/common/raster_size.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

TextureCache::TextureCache(SDL_Renderer* target, std::string folder)
    : renderer(target), dataDir(std::move(folder)) {}

TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::SetBaseScale(float pixelsPerCanvasUnit) {
    if (!(pixelsPerCanvasUnit > 0)) {
        return;
    }
    const float rounded = RoundedBaseScale(pixelsPerCanvasUnit);
    if (rounded == baseScale) {
        return;
    }
    baseScale = rounded;
    Clear();
}

int TextureCache::SizeStep(float scale, float base) {
    return RasterStep(scale, base);
}

SDL_Texture* TextureCache::Get(const engine::Sprite& sprite, float scale) {
    if (sprite.width <= 0 || sprite.height <= 0) {
        return nullptr;
    }
    const int step = SizeStep(scale, baseScale);
    std::vector<Entry>& entries = textures[&sprite];
    for (const Entry& e : entries) {
        if (e.step == step) {
            return e.texture;
        }
    }
    SDL_Texture* texture = Rasterise(sprite, RasterWidth(sprite, baseScale, step));
    entries.push_back({step, texture}); // a failure is kept too: it is not tried again every frame
    return texture;
}

SDL_Texture* TextureCache::Rasterise(const engine::Sprite& sprite, int width) {
    const std::string path = dataDir + "/" + sprite.file;
    SDL_Surface* surface = nullptr;
    if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
        // Height 0 keeps the picture's own proportions.
        surface = IMG_LoadSizedSVG_RW(file, width, 0);
        SDL_RWclose(file);
    }
    if (surface == nullptr) {
        if (failed.insert(path).second) {
            std::fprintf(stderr, "bossfall: cannot draw sprite \"%s\" from %s: %s\n", sprite.name.c_str(),
                         path.c_str(), SDL_GetError());
        }
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture != nullptr) {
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

size_t TextureCache::TextureCount() const {
    size_t count = 0;
    for (const auto& [sprite, entries] : textures) {
        count += entries.size();
    }
    return count;
}

} // namespace platform
