// Text pictures with SDL_ttf, cached while they are drawn.
#include "platform/sdl/text_renderer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Turns strings into white SDL textures, keeps them, and copies them into a rectangle with the
// wanted tint, scale and alignment. Draw gets its picture from PictureOf, which on a miss takes a
// font from FontOfSize, renders the wrapped text and stores the result. Fonts and pictures carry a
// mark of the frame that last used them; EndFrame advances the counter and drops what has grown
// old. Open has to succeed before Draw does anything, and EndFrame belongs after a frame's
// drawing.
constexpr uint64_t kKeepFrames = 90; // a text not drawn for this many frames is released
constexpr int kSmallestPixelSize = 4;
constexpr int kLargestPixelSize = 400;

enum class Column { Left, Middle, Right };
enum class Row { Top, Middle, Bottom };

// Top and Bottom name no side, so they fall to the default and count as Middle.
Column ColumnOf(engine::TextAlignment a) {
    switch (a) {
    case engine::TextAlignment::TopLeft:
    case engine::TextAlignment::Left:
    case engine::TextAlignment::BottomLeft:
        return Column::Left;
    case engine::TextAlignment::TopRight:
    case engine::TextAlignment::Right:
    case engine::TextAlignment::BottomRight:
        return Column::Right;
    default:
        return Column::Middle;
    }
}

// The row only moves the finished picture, so TopLeft and BottomLeft can share one cached texture.
Row RowOf(engine::TextAlignment a) {
    switch (a) {
    case engine::TextAlignment::TopLeft:
    case engine::TextAlignment::Top:
    case engine::TextAlignment::TopRight:
        return Row::Top;
    case engine::TextAlignment::BottomLeft:
    case engine::TextAlignment::Bottom:
    case engine::TextAlignment::BottomRight:
        return Row::Bottom;
    default:
        return Row::Middle;
    }
}

// Clamping comes first so that 1.5 gives 255 and does not wrap in the 8-bit cast; 0.5 gives 127.5,
// which rounds to 128.
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The width in pixels of the widest run of the text between spaces and line breaks.
int WidestWord(TTF_Font* font, const std::string& text) {
    int widest = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // A leading separator, or two in a row, gives an empty run with nothing to measure.
        if (end > start) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h) == 0) {
                widest = std::max(widest, w);
            }
        }
        start = end + 1;
    }
    return widest;
}

} // namespace

TextRenderer::TextRenderer(SDL_Renderer* target) : renderer(target) {}

TextRenderer::~TextRenderer() {
    Clear();
    for (auto& [size, font] : fonts) {
        if (font.font != nullptr) {
            TTF_CloseFont(font.font);
        }
    }
}

bool TextRenderer::Open(const std::string& file, std::string& error) {
    // Opening one size proves the file usable. fontFile is stored only afterwards, so a failed
    // first Open leaves HasFont false.
    TTF_Font* probe = TTF_OpenFont(file.c_str(), 24);
    if (probe == nullptr) {
        error = "cannot open the font " + file + ": " + TTF_GetError();
        return false;
    }
    fontFile = file;
    // Stored as frame + 1 because 0 means not opened yet, and the counter itself starts at 0.
    fonts[24] = {probe, frame + 1};
    return true;
}

TTF_Font* TextRenderer::FontOfSize(int pixelSize) {
    Font& font = fonts[pixelSize];
    // After a failed open the font is null but lastFrame is not 0, so the file is left alone until
    // EndFrame has erased the entry.
    if (font.font == nullptr && font.lastFrame == 0) {
        font.font = TTF_OpenFont(fontFile.c_str(), pixelSize); // nullptr is kept: tried again only later
    }
    font.lastFrame = frame + 1;
    return font.font;
}

TextRenderer::Picture* TextRenderer::PictureOf(const std::string& text, int pixelSize, int wrapWidth,
                                               engine::TextAlignment alignment) {
    // The text comes last, so a slash in it cannot blur the fields: size 48, wrap 200, left column
    // and "A/B" give "48/200/0/A/B".
    std::string key = std::to_string(pixelSize) + "/" + std::to_string(wrapWidth) + "/" +
                      std::to_string(static_cast<int>(ColumnOf(alignment))) + "/" + text;
    const auto found = pictures.find(key);
    if (found != pictures.end()) {
        return found->second.texture ? &found->second : nullptr;
    }
    // The entry exists before anything can fail: after an early return its texture stays null, and
    // lookups give nullptr without rendering while it lives. Map inserts do not move entries, so
    // the returned pointer holds until this one is erased.
    Picture& picture = pictures[std::move(key)];
    TTF_Font* font = FontOfSize(pixelSize);
    if (font == nullptr) {
        return nullptr;
    }
    // Alignment is a setting of the font, which is shared by all pictures of this size, so it is
    // set before each render.
    switch (ColumnOf(alignment)) {
    case Column::Left:
        TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_LEFT);
        break;
    case Column::Middle:
        TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
        break;
    case Column::Right:
        TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_RIGHT);
        break;
    }
    const SDL_Color white{255, 255, 255, 255};
    // Lines break at spaces only: a word wider than the rectangle overflows it whole.
    const int wrap = std::max({wrapWidth, WidestWord(font, text), 1});
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrap));
    if (surface == nullptr) {
        return nullptr;
    }
    picture.texture = SDL_CreateTextureFromSurface(renderer, surface);
    picture.width = surface->w;
    picture.height = surface->h;
    SDL_FreeSurface(surface);
    if (picture.texture == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    return &picture;
}

void TextRenderer::Draw(const std::string& text, int pixelSize, engine::Color color,
                        engine::TextAlignment alignment, const engine::Rect& rect, float scale) {
    // The negated comparison also turns away NaN, and it keeps zero out of the division below.
    if (!HasFont() || text.empty() || !(scale > 0) || color.a <= 0) {
        return;
    }
    pixelSize = std::clamp(pixelSize, kSmallestPixelSize, kLargestPixelSize);
    // Wrapping is measured before scaling: a rectangle 200 wide at scale 2 wraps at 100, and the
    // copy enlarges that to 200 again.
    const int wrapWidth = std::max(1, static_cast<int>(std::lround(rect.width / scale)));
    Picture* picture = PictureOf(text, pixelSize, wrapWidth, alignment);
    if (picture == nullptr) {
        return;
    }
    picture->lastFrame = frame;
    const float w = static_cast<float>(picture->width) * scale;
    const float h = static_cast<float>(picture->height) * scale;
    // A picture wider than its rectangle makes the offset negative: with width 200 and w 260, x
    // lies 30 left of rect.x when centred and 60 left when right-aligned.
    float x = rect.x + (rect.width - w) * 0.5f;
    if (ColumnOf(alignment) == Column::Left) {
        x = rect.x;
    } else if (ColumnOf(alignment) == Column::Right) {
        x = rect.x + rect.width - w;
    }
    float y = rect.y + (rect.height - h) * 0.5f;
    if (RowOf(alignment) == Row::Top) {
        y = rect.y;
    } else if (RowOf(alignment) == Row::Bottom) {
        y = rect.y + rect.height - h;
    }
    // Tint and alpha stay on the cached texture after a draw, so both are set anew before each
    // copy.
    SDL_SetTextureColorMod(picture->texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(picture->texture, Channel(color.a));
    const SDL_FRect dst{x, y, w, h};
    SDL_RenderCopyF(renderer, picture->texture, nullptr, &dst);
}

void TextRenderer::EndFrame() {
    ++frame;
    // Sizes not used for a while go (a window being resized passes through many).
    for (auto it = fonts.begin(); it != fonts.end();) {
        // The counter has already advanced. A font used in the frame just ended stored frame + 1,
        // so its age is 0 and the unsigned subtraction does not wrap. A picture drawn then has age
        // 1; one last drawn in frame 0 goes when frame reaches 91.
        if (frame - it->second.lastFrame > kKeepFrames) {
            if (it->second.font != nullptr) {
                TTF_CloseFont(it->second.font);
            }
            it = fonts.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pictures.begin(); it != pictures.end();) {
        if (frame - it->second.lastFrame > kKeepFrames) {
            if (it->second.texture != nullptr) {
                SDL_DestroyTexture(it->second.texture);
            }
            it = pictures.erase(it);
        } else {
            ++it;
        }
    }
}

// Fonts stay open here, so later draws can render again; the destructor closes them itself.
void TextRenderer::Clear() {
    for (auto& [key, picture] : pictures) {
        if (picture.texture != nullptr) {
            SDL_DestroyTexture(picture.texture);
        }
    }
    pictures.clear();
}

} // namespace platform
