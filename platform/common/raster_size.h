// The sizes a sprite's SVG is rasterised at, the same for every renderer (the
// desktop's texture cache and the web page's canvas).
//
//   const float base = platform::RoundedBaseScale(screenHeight / 1080.0f);
//   const int step = platform::RasterStep(drawnScale, base);   // 1, 2, 4 or 8
//   const int width = platform::RasterWidth(sprite, base, step);
//
// A sprite is rasterised at its native size times the base scale (screen
// pixels per canvas unit, rounded up to an eighth so a window being resized
// does not rasterise everything anew every frame), or at 2, 4 or 8 times that
// when it is drawn more than 1.25 times as large (stretched backgrounds), so a
// popup that grows by a scale tween is rasterised once, not once per frame.
// No raster is wider or taller than 4096 pixels.
#pragma once

#include "engine/assets.h"

#include <algorithm>
#include <cmath>

namespace platform {

inline constexpr float kRasterStepTolerance = 1.25f; // drawn up to this much larger: no new raster
inline constexpr int kLargestRasterStep = 8;
inline constexpr int kLargestRaster = 4096; // pixels on a side
inline constexpr float kBaseScaleSteps = 8;

inline float RoundedBaseScale(float pixelsPerCanvasUnit) {
    return std::ceil(pixelsPerCanvasUnit * kBaseScaleSteps) / kBaseScaleSteps;
}

inline int RasterStep(float scale, float base) {
    int step = 1;
    if (!(base > 0)) {
        return step;
    }
    while (step < kLargestRasterStep && scale > base * static_cast<float>(step) * kRasterStepTolerance) {
        step *= 2;
    }
    return step;
}

// The raster's width in pixels (its height keeps the picture's proportions).
inline int RasterWidth(const engine::Sprite& sprite, float base, int step) {
    const float wanted = std::ceil(sprite.width * base * static_cast<float>(step));
    const float widest = static_cast<float>(kLargestRaster) * std::min(1.0f, sprite.width / sprite.height);
    return std::max(1, static_cast<int>(std::min(wanted, widest)));
}

} // namespace platform
