// Texts for the desktop renderer: lines of UTF-8 drawn with one TrueType font
// (DejaVu Sans Bold) by SDL_ttf, aligned in a rectangle.
//
//   platform::TextRenderer texts(renderer);
//   if (!texts.Open("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", error)) { ... }
//   texts.Draw("1000$", 48, {1, 0.9f, 0.2f, 1}, engine::TextAlignment::Right, rect, 1.0f);
//   texts.EndFrame();                       // drops what was not drawn for a while
//
// Texts wrap at spaces to the rectangle's width and at line breaks; a word
// wider than the rectangle, or a text taller than it, overflows it from the
// aligned side. The picture of
// a text is rendered white once per (text, pixel size, wrap width, alignment)
// and tinted when drawn; `scale` enlarges it without rendering again (a popup
// growing by a scale tween). Without a font (Open failed) nothing is drawn.
//
// Fonts (one per pixel size) and pictures not used for a second or so are
// released at the end of a frame.
//
// Lifetime: owns its fonts and textures; the renderer must outlive it, and
// SDL_ttf must be initialised (TTF_Init) while it has a font open.
#pragma once

#include "engine/color.h"
#include "engine/ui.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>

namespace platform {

class TextRenderer {
public:
    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool Open(const std::string& fontFile, std::string& error);
    bool HasFont() const { return !fontFile.empty(); }

    // `rect` is in screen pixels at scale 1; the text's own picture is `scale` times larger.
    void Draw(const std::string& text, int pixelSize, engine::Color color, engine::TextAlignment alignment,
              const engine::Rect& rect, float scale);
    // Ends a frame: textures not drawn for a second or so are released.
    void EndFrame();
    void Clear();

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastFrame = 0;
    };

    TTF_Font* FontOfSize(int pixelSize);
    Picture* PictureOf(const std::string& text, int pixelSize, int wrapWidth,
                       engine::TextAlignment alignment);

    SDL_Renderer* renderer;
    std::string fontFile;
    struct Font {
        TTF_Font* font = nullptr;
        uint64_t lastFrame = 0; // 0: not opened yet
    };

    std::map<int, Font> fonts; // by pixel size
    std::map<std::string, Picture> pictures;
    uint64_t frame = 0;
};

} // namespace platform
