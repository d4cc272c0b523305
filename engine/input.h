// Input as the game sees it in one frame: touches, mouse, keys, a game
// controller, the platform, the screen and its safe area. The platform fills it
// before each frame; the world clears the per-frame parts (keys and controller
// buttons pressed or released in the frame) after the frame.
//
// Screen pixels have their origin at the top-left corner, y pointing down.
//
// Touches: every finger down is one entry of `touches`, ordered by finger id;
// "touch 0" is the first entry. A key is held from the frame that sees it
// pressed up to the frame that sees it released (that frame no longer holds
// it); a release without a press (a phone's back key) is seen all the same.
#pragma once

#include "engine/math.h"

#include <array>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    TouchPhase phase = TouchPhase::Began;
};

// The keys the game knows. Num1 ... Num5 are the digit keys of the main block.
enum class Key {
    Escape,
    Home,
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    J,
    K,
    L,
    U,
    I,
    P,
    Count
};

// A game controller's buttons, by position on the pad (South is the lowest face button).
enum class PadButton { South, East, West, North, LeftShoulder, RightShoulder, Start, Back, Count };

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
    std::array<bool, static_cast<size_t>(Key::Count)> keysPressed{};
    std::array<bool, static_cast<size_t>(Key::Count)> keysHeld{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> padPressed{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> padHeld{};
    Vec2 padStick{}; // the controller's left stick, each axis -1..1, x right and y up; 0 inside its dead zone
    PlatformKind platform = PlatformKind::Desktop;
    int screenWidth = 1920;
    int screenHeight = 1080;
    SafeAreaInsets safeArea{}; // the user interface stays inside it

    int TouchCount() const { return static_cast<int>(touches.size()); }
    const Touch& GetTouch(int i) const { return touches[static_cast<size_t>(i)]; }
    bool GetKeyUp(Key k) const { return keysReleased[static_cast<size_t>(k)]; }
    bool GetKeyDown(Key k) const { return keysPressed[static_cast<size_t>(k)]; }
    bool GetKey(Key k) const { return keysHeld[static_cast<size_t>(k)]; }
    bool GetPadButtonDown(PadButton b) const { return padPressed[static_cast<size_t>(b)]; }
    bool GetPadButton(PadButton b) const { return padHeld[static_cast<size_t>(b)]; }
    // Forgets the per-frame parts: keys and buttons pressed or released in the frame.
    void EndFrame() {
        keysReleased.fill(false);
        keysPressed.fill(false);
        padPressed.fill(false);
    }
};

// The key's name as scripts and the README write it ("Escape", "Left", "W", "1", ...).
const char* KeyName(Key key);
// The key of that name; false when there is none.
bool KeyFromName(std::string_view name, Key& key);

// The camera: orthographic, x from centre.x - halfWidth to centre.x + halfWidth
// across the screen's width, y centred on centre.y with the same units per
// pixel. Every scene starts with the battle camera (centre 0, half width 7).
struct Camera {
    float halfWidth = 7.0f;
    Vec2 centre{};
    // World units the screen shows across and up.
    Vec2 ViewSize(int screenWidth, int screenHeight) const;
    Vec3 ScreenToWorld(Vec3 pixel, int screenWidth, int screenHeight) const;
    Vec3 WorldToScreen(Vec3 world, int screenWidth, int screenHeight) const;
};

} // namespace engine
