// Small rules of drawing that every renderer follows alike.
#pragma once

#include "engine/assets.h"
#include "engine/color.h"
#include "engine/ui.h"

#include <algorithm>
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

// What every renderer does with a widget: nothing for a widget without a
// canvas or with an empty rectangle; otherwise its text, slider or image (a
// button is an image) through the renderer's own drawing call, given the
// widget's screen rectangle (and the canvas's scale factor for a text).
class WidgetPainter {
public:
    virtual ~WidgetPainter() = default;

    void DrawWidget(engine::RectWidget& widget) {
        const engine::Canvas* canvas = widget.GetCanvas();
        if (canvas == nullptr) {
            return;
        }
        const engine::Rect rect = engine::ScreenRect(widget);
        if (rect.width <= 0 || rect.height <= 0) {
            return;
        }
        if (const auto* text = dynamic_cast<const engine::Text*>(&widget)) {
            DrawText(*text, rect, canvas->ScaleFactor());
        } else if (const auto* slider = dynamic_cast<const engine::Slider*>(&widget)) {
            DrawSlider(*slider, rect);
        } else if (const auto* image = dynamic_cast<const engine::Image*>(&widget)) {
            DrawImage(*image, rect);
        }
    }

protected:
    virtual void DrawImage(const engine::Image& image, const engine::Rect& rect) = 0;
    virtual void DrawText(const engine::Text& text, const engine::Rect& rect, float factor) = 0;
    // The sprite stretched over `dst` (drawn at `scale` pixels per canvas unit of
    // its native size), showing the left `fill` share of it.
    virtual void DrawSpriteRect(const engine::Sprite& sprite, engine::Color color, const engine::Rect& dst,
                                float scale, float fill) = 0;

    // The track, the filled share of it and the knob at the value.
    void DrawSlider(const engine::Slider& slider, const engine::Rect& rect) {
        const engine::Sprite* const track = engine::Sprites::Get("slider_track");
        const engine::Sprite* const fill = engine::Sprites::Get("slider_fill");
        const engine::Sprite* const knob = engine::Sprites::Get("slider_knob");
        const engine::Color white = engine::Color::White();
        if (track != nullptr) {
            DrawSpriteRect(*track, white, rect, rect.width / std::max(track->width, 1.0f), 1);
        }
        const float value = slider.Value();
        if (fill != nullptr && value > 0) {
            DrawSpriteRect(*fill, white, rect, rect.width / std::max(fill->width, 1.0f), value);
        }
        if (knob != nullptr && knob->height > 0) {
            const float h = rect.height * kKnobHeightPerTrack;
            const float w = h * knob->width / knob->height;
            const engine::Rect at{rect.x + rect.width * value - w * 0.5f, rect.y + (rect.height - h) * 0.5f, w,
                                  h};
            DrawSpriteRect(*knob, white, at, h / knob->height, 1);
        }
    }
};

} // namespace platform
