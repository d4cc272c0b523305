// Input as the game sees it in one frame: touches, mouse, released keys, the
// platform and the screen. The platform fills it before each frame; the
// world clears the per-frame parts (released keys) after the frame.
//
// Screen pixels have their origin at the top-left corner, y pointing down.
#pragma once

#include "engine/math.h"

#include <array>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Home, Count };

// The screen's safe area as insets from its edges, in pixels: what notches,
// rounded corners and system bars cover. Zero on the desktop.
struct SafeAreaInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SafeAreaInsets&) const = default;
};
enum class PlatformKind { Desktop, Android, Web };

struct InputState {
    std::vector<Touch> touches;
    bool mouseDown = false;
    Vec2 mousePosition{};
    std::array<bool, static_cast<size_t>(Key::Count)> keysReleased{};
    PlatformKind platform = PlatformKind::Desktop;
    int screenWidth = 1920;
    int screenHeight = 1080;
    SafeAreaInsets safeArea{}; // the user interface stays inside it

    int TouchCount() const { return static_cast<int>(touches.size()); }
    const Touch& GetTouch(int i) const { return touches[static_cast<size_t>(i)]; }
    bool GetKeyUp(Key k) const { return keysReleased[static_cast<size_t>(k)]; }
};

// The battle camera: orthographic, x from -halfWidth to +halfWidth across the
// screen's width, y centred on 0 with the same units per pixel.
struct Camera {
    float halfWidth = 7.0f;
    Vec3 ScreenToWorld(Vec3 pixel, int screenWidth, int screenHeight) const;
    Vec3 WorldToScreen(Vec3 world, int screenWidth, int screenHeight) const;
};

} // namespace engine
