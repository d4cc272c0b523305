// How wide a text is and how it wraps and fits a box, in the units of its
// font size: the advance widths of the game's font (DejaVu Sans Bold) for
// printable ASCII, so that headless runs, layout checks and the desktop
// renderer agree on where a text fits.
//
//   engine::TextFit fit = engine::FitText("Ivo Brightmarrow", 48, {520, 70}, 16);
//   // fit.fontSize <= 48: the largest size at which the text fits the box
//
// Lines wrap at spaces to the box's width and break at '\n'; a word wider
// than the box stays on its own line (and then does not fit). Characters
// outside ASCII count as a wide letter.
#pragma once

#include "engine/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Height of one line, including its gap, per unit of font size.
inline constexpr float kTextLineHeight = 1.165f;

// Width of one line of text (no wrapping) at fontSize.
float TextLineWidth(std::string_view line, float fontSize);

// The lines the text takes when wrapped to `width` at fontSize.
std::vector<std::string> WrapText(std::string_view text, float fontSize, float width);

// Whether the wrapped text lies inside `box` at fontSize.
bool TextFits(std::string_view text, float fontSize, Vec2 box);

struct TextFit {
    float fontSize = 0; // the size to draw at
    bool fits = false;  // false when even minFontSize overflows the box
};

// The largest size from fontSize down to minFontSize (steps of 1) at which
// the text fits the box; minFontSize when none does.
TextFit FitText(std::string_view text, float fontSize, Vec2 box, float minFontSize);

} // namespace engine
