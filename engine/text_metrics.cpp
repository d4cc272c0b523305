/*
 * Measures text from a table of letter widths, and uses that to wrap it and to pick a font size.
 * FitText tries sizes downwards through TextFits, which wraps with WrapText and then checks the
 * height and the line widths. Both rest on TextLineWidth. Nothing is kept between calls, so each
 * size tried wraps the text afresh.
 */
#include "engine/text_metrics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Advance widths of DejaVu Sans Bold, characters 32 to 126, per 1000 units of font size.
constexpr std::array<short, 95> kAdvance{
    348, 456,  521, 838, 696, 1002, 872, 306, 457, 457, 523, 838, 380, 415,  380, 365, 696, 696,  696,
    696, 696,  696, 696, 696, 696,  696, 400, 400, 838, 838, 838, 580, 1000, 774, 762, 734, 830,  683,
    683, 821,  837, 372, 372, 775,  637, 995, 837, 850, 733, 850, 770, 720,  682, 812, 774, 1103, 771,
    724, 725,  457, 365, 457, 838,  500, 500, 675, 716, 593, 716, 678, 435,  716, 712, 343, 343,  665,
    343, 1042, 712, 687, 716, 716,  493, 595, 478, 712, 652, 924, 645, 652,  582, 712, 365, 712,  838};
constexpr float kWideLetter = 850;

float Advance(unsigned char c) {
    if (c >= 32 && c < 127) {
        return kAdvance[c - 32];
    }
    return kWideLetter;
}

} // namespace

// "AB" at size 50 is (774 + 762) * 50 / 1000 = 76.8 wide.
float TextLineWidth(std::string_view line, float fontSize) {
    float units = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c & 0xC0) == 0x80) {
            continue; // a continuation byte of a UTF-8 character counted at its lead byte
        }
        units += Advance(c);
    }
    return units * fontSize / 1000.0f;
}

std::vector<std::string> WrapText(std::string_view text, float fontSize, float width) {
    std::vector<std::string> lines;
    size_t start = 0;
    // With <= an empty text still gives one empty line, and a text ending in '\n' an empty last
    // line.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view paragraph = text.substr(start, end - start);
        std::string line;
        size_t word = 0;
        while (word <= paragraph.size()) {
            size_t next = paragraph.find(' ', word);
            if (next == std::string_view::npos) {
                next = paragraph.size();
            }
            std::string_view piece = paragraph.substr(word, next - word);
            std::string candidate = line.empty() ? std::string(piece) : line + " " + std::string(piece);
            // The first word of a line is taken whatever its width, or an overlong word would
            // leave an empty line before it.
            if (!line.empty() && TextLineWidth(candidate, fontSize) > width) {
                lines.push_back(line);
                line = std::string(piece);
            } else {
                line = std::move(candidate);
            }
            word = next + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool TextFits(std::string_view text, float fontSize, Vec2 box) {
    const std::vector<std::string> lines = WrapText(text, fontSize, box.x);
    // Two lines at size 20 need 2 * 20 * 1.165 = 46.6 of height; the 0.01 absorbs rounding.
    if (static_cast<float>(lines.size()) * fontSize * kTextLineHeight > box.y + 0.01f) {
        return false;
    }
    return std::all_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return TextLineWidth(l, fontSize) <= box.x + 0.01f; });
}

TextFit FitText(std::string_view text, float fontSize, Vec2 box, float minFontSize) {
    for (float size = fontSize; size >= minFontSize; size -= 1) {
        if (TextFits(text, size, box)) {
            return {size, true};
        }
    }
    // Steps of 1 can pass over the minimum: from 20.5 down to 16 the loop ends at 16.5, so 16 is
    // tried here. A fontSize already below the minimum skips the loop and is tested as it is.
    return {std::min(fontSize, minFontSize), TextFits(text, std::min(fontSize, minFontSize), box)};
}

} // namespace engine
