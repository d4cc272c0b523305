#include "engine/input.h"

namespace engine {

Vec3 Camera::ScreenToWorld(Vec3 pixel, int screenWidth, int screenHeight) const {
    if (screenWidth <= 0 || screenHeight <= 0) {
        return {};
    }
    float unitsPerPixel = 2 * halfWidth / static_cast<float>(screenWidth);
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
