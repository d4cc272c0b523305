// The web page as the game's platform: the page's pointers, keys, screen size
// and safe area, gathered between frames and handed to the world before each.
//
//   platform::WebPlatform& page = platform::WebPlatform::Instance();
//   // the page calls bossfall_web_pointer / _key / _screen / _visible as events arrive
//   page.FillInput(world.Input());          // before the frame
//   world.Step(page.FrameSeconds(nowMs));  // real time, at most 0.1 s
//
// Pointers: every finger of the page's touch events is its own pointer, and so
// is the mouse (platform/common/pointer_tracker.h): the first pointer down is
// touch 0. Positions are device pixels of the canvas (CSS pixels times the
// device pixel ratio), as is the screen size, so the world's screen is the
// canvas's real resolution. Keys: the desktop's keys by their names
// (engine::KeyName; the page maps the browser's keys to them), pressed, held
// and released; the browser's back gesture on Android-like devices is Escape.
// Hidden page: the pointers are cancelled, and the first frame after the page
// shows again counts no time, so the game goes on where it stopped.
//
// Safe area: the page's insets (CSS env(safe-area-inset-*)) in device pixels,
// as the input's safeArea.
//
// Lifetime: one per page (Instance()); main thread only.
#pragma once

#include "engine/input.h"
#include "platform/common/pointer_tracker.h"

#include <array>
#include <cstdint>
#include <functional>

namespace platform {

class WebPlatform {
public:
    static constexpr double kLongestFrameSeconds = 0.1;

    static WebPlatform& Instance();

    // From the page's events.
    void PointerDown(int64_t pointer, engine::Vec2 pixel) { pointers.Press(pointer, pixel); }
    void PointerMove(int64_t pointer, engine::Vec2 pixel) { pointers.Move(pointer, pixel); }
    void PointerUp(int64_t pointer, engine::Vec2 pixel) { pointers.Release(pointer, pixel); }
    void CancelPointers() { pointers.CancelAll(); }
    void KeyDown(engine::Key key);
    void KeyUp(engine::Key key);
    void SetScreen(int width, int height, engine::SafeAreaInsets insets);
    // A hidden page (or a phone held upright) is away; the listener hears every change.
    void SetVisible(bool visible);
    void SetVisibilityListener(std::function<void(bool visible)> listener) {
        visibilityListener = std::move(listener);
    }
    void SetPlatformKind(engine::PlatformKind kind) { platformKind = kind; }

    bool Visible() const { return visible; }
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }
    const engine::SafeAreaInsets& SafeArea() const { return safeArea; }

    // Writes this frame's touches, mouse, keys, platform kind, screen size and safe area.
    void FillInput(engine::InputState& input);
    // Real seconds since the last frame (page clock in milliseconds), at most
    // kLongestFrameSeconds; 0 for the first frame and the first after the page was hidden.
    double FrameSeconds(double nowMs);

private:
    PointerTracker pointers;
    std::array<bool, static_cast<size_t>(engine::Key::Count)> pressed{};  // since the last frame
    std::array<bool, static_cast<size_t>(engine::Key::Count)> released{}; // since the last frame
    std::array<bool, static_cast<size_t>(engine::Key::Count)> held{};
    engine::PlatformKind platformKind = engine::PlatformKind::Desktop;
    int screenWidth = 1920;
    int screenHeight = 1080;
    engine::SafeAreaInsets safeArea;
    bool visible = true;
    std::function<void(bool)> visibilityListener;
    double lastFrameMs = -1;
};

} // namespace platform
