// Small rules of drawing widgets that every renderer follows alike.
#pragma once

#include "engine/ui.h"

#include <cmath>

namespace platform {

// A slider's knob is this many times as tall as its track.
inline constexpr float kKnobHeightPerTrack = 1.6f;

// How much larger than at rest the widget is drawn (the scale of the objects above it).
inline float DrawnScale(const engine::RectWidget& widget, const engine::Rect& rect, float factor) {
    if (widget.size.y != 0 && factor > 0) {
        return rect.height / std::fabs(widget.size.y * factor);
    }
    if (widget.size.x != 0 && factor > 0) {
        return rect.width / std::fabs(widget.size.x * factor);
    }
    return 1;
}

} // namespace platform
