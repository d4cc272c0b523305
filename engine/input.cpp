/*
 * Maps keys to their names and back through one table indexed by the enum, and converts points
 * between screen pixels and the world units of an orthographic camera. The camera methods take
 * their scale from the screen width alone, so the height only changes how much world is visible,
 * and a screen without area gives a zero result.
 */
#include "engine/input.h"

#include <iterator>

namespace engine {

namespace {

// Entries stand in the order of Key, because the enum value is the index; the assert below checks
// only the count, not the order.
constexpr const char* kKeyNames[] = {"Escape", "Home", "Left", "Right", "Up", "Down", "W", "A", "S", "D", "1",
                                     "2",      "3",    "4",    "5",     "J",  "K",    "L", "U", "I", "P"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

} // namespace

const char* KeyName(Key key) {
    const auto index = static_cast<size_t>(key);
    return index < std::size(kKeyNames) ? kKeyNames[index] : "";
}

bool KeyFromName(std::string_view name, Key& key) {
    for (size_t i = 0; i < std::size(kKeyNames); ++i) {
        if (name == kKeyNames[i]) {
            key = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

Vec3 Camera::ScreenToWorld(Vec3 pixel, int screenWidth, int screenHeight) const {
    if (screenWidth <= 0 || screenHeight <= 0) {
        return {};
    }
    float unitsPerPixel = 2 * halfWidth / static_cast<float>(screenWidth);
    // With half width 7, centre 0 and a 1920-pixel width, pixel x 1440 lies 480 right of the
    // middle and gives 480 * 14 / 1920 = 3.5.
    float x = (pixel.x - screenWidth * 0.5f) * unitsPerPixel + centre.x;
    float y = (screenHeight * 0.5f - pixel.y) * unitsPerPixel + centre.y;
    return {x, y, pixel.z};
}

Vec3 Camera::WorldToScreen(Vec3 world, int screenWidth, int screenHeight) const {
    if (screenWidth <= 0 || screenHeight <= 0) {
        return {};
    }
    float pixelsPerUnit = static_cast<float>(screenWidth) / (2 * halfWidth);
    return {(world.x - centre.x) * pixelsPerUnit + screenWidth * 0.5f,
            screenHeight * 0.5f - (world.y - centre.y) * pixelsPerUnit, world.z};
}

Vec2 Camera::ViewSize(int screenWidth, int screenHeight) const {
    if (screenWidth <= 0 || screenHeight <= 0) {
        return {};
    }
    return {2 * halfWidth,
            2 * halfWidth * static_cast<float>(screenHeight) / static_cast<float>(screenWidth)};
}

} // namespace engine
