// Small rules of drawing that every renderer follows alike.
#pragma once

#include "engine/assets.h"
#include "engine/color.h"
#include "engine/ui.h"

#include <cmath>

namespace platform {

// A slider's knob is this many times as tall as its track.
inline constexpr float kKnobHeightPerTrack = 1.6f;

// How much larger than at rest the widget is drawn (the scale of the objects above it).
inline float DrawnScale(const engine::RectWidget& widget, const engine::Rect& rect, float factor) {
    const engine::Vec2 size = engine::LayoutSize(widget);
    if (size.y != 0 && factor > 0) {
        return rect.height / std::fabs(size.y * factor);
    }
    if (size.x != 0 && factor > 0) {
        return rect.width / std::fabs(size.x * factor);
    }
    return 1;
}

// The colour a world sprite is tinted with: its renderer's, darkened to a
// bluish shadow of itself for a silhouette sprite (a locked card).
inline engine::Color SpriteTint(const engine::Sprite& sprite, engine::Color color) {
    constexpr float kSilhouette = 0.12f; // how much of its colour a silhouette keeps
    if (!sprite.silhouette) {
        return color;
    }
    return {color.r * kSilhouette, color.g * kSilhouette, color.b * kSilhouette * 1.2f, color.a};
}

} // namespace platform
