// The page's input as the world's, and the calls the page makes to hand it over.
#include "platform/web/web_platform.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace platform {

WebPlatform& WebPlatform::Instance() {
    static WebPlatform page;
    return page;
}

void WebPlatform::KeyDown(engine::Key key) {
    const size_t k = static_cast<size_t>(key);
    if (!held[k]) {
        pressed[k] = true; // the browser repeats a held key; only the first press counts
    }
    held[k] = true;
}

void WebPlatform::KeyUp(engine::Key key) {
    const size_t k = static_cast<size_t>(key);
    released[k] = true;
    held[k] = false;
}

void WebPlatform::SetScreen(int width, int height, engine::SafeAreaInsets insets) {
    if (width > 0 && height > 0) {
        screenWidth = width;
        screenHeight = height;
    }
    safeArea = insets;
}

void WebPlatform::SetVisible(bool shown) {
    if (visible && !shown) {
        pointers.CancelAll(); // fingers and keys lifted while the page was away are never told
        held.fill(false);
    }
    if (!visible && shown) {
        lastFrameMs = -1;
    }
    const bool changed = visible != shown;
    visible = shown;
    if (changed && visibilityListener) {
        visibilityListener(shown);
    }
}

void WebPlatform::FillInput(engine::InputState& input) {
    pointers.FillInput(input);
    input.keysPressed = pressed;
    input.keysReleased = released;
    input.keysHeld = held;
    pressed.fill(false);
    released.fill(false);
    input.platform = platformKind;
    input.screenWidth = screenWidth;
    input.screenHeight = screenHeight;
    input.safeArea = safeArea;
}

double WebPlatform::FrameSeconds(double nowMs) {
    const double seconds = lastFrameMs < 0 ? 0 : (nowMs - lastFrameMs) / 1000.0;
    lastFrameMs = nowMs;
    return std::clamp(seconds, 0.0, kLongestFrameSeconds);
}

} // namespace platform

// The page's events (platform/web/page/input.js).
extern "C" {

// phase: 0 down, 1 move, 2 up, 3 every pointer cancelled.
EMSCRIPTEN_KEEPALIVE void bossfall_web_pointer(int phase, double pointer, float x, float y) {
    platform::WebPlatform& page = platform::WebPlatform::Instance();
    const int64_t key = static_cast<int64_t>(pointer);
    switch (phase) {
    case 0:
        page.PointerDown(key, {x, y});
        break;
    case 1:
        page.PointerMove(key, {x, y});
        break;
    case 2:
        page.PointerUp(key, {x, y});
        break;
    default:
        page.CancelPointers();
        break;
    }
}

// A key by its name (engine::KeyName) went down (1) or up (0); unknown names are ignored.
EMSCRIPTEN_KEEPALIVE void bossfall_web_key(const char* name, int down) {
    engine::Key key{};
    if (!engine::KeyFromName(name, key)) {
        return;
    }
    if (down != 0) {
        platform::WebPlatform::Instance().KeyDown(key);
    } else {
        platform::WebPlatform::Instance().KeyUp(key);
    }
}

EMSCRIPTEN_KEEPALIVE void bossfall_web_screen(int width, int height, float left, float top, float right,
                                              float bottom) {
    platform::WebPlatform::Instance().SetScreen(width, height, {left, top, right, bottom});
}

EMSCRIPTEN_KEEPALIVE void bossfall_web_visible(int visible) {
    platform::WebPlatform::Instance().SetVisible(visible != 0);
}

// kind: 0 desktop, 1 an Android-like phone or tablet (fingers, a back key).
EMSCRIPTEN_KEEPALIVE void bossfall_web_platform(int kind) {
    platform::WebPlatform::Instance().SetPlatformKind(kind == 1 ? engine::PlatformKind::Android
                                                                : engine::PlatformKind::Desktop);
}
}
