#include "engine/input.h"

namespace engine {

Vec3 Camera::ScreenToWorld(Vec3 pixel, int screenWidth, int screenHeight) const {
    if (screenWidth <= 0 || screenHeight <= 0) {
        return {};
    }
    float unitsPerPixel = 2 * halfWidth / static_cast<float>(screenWidth);
    float x = (pixel.x - screenWidth * 0.5f) * unitsPerPixel;
    float y = (screenHeight * 0.5f - pixel.y) * unitsPerPixel;
    return {x, y, pixel.z};
}

Vec3 Camera::WorldToScreen(Vec3 world, int screenWidth, int screenHeight) const {
    if (screenWidth <= 0 || screenHeight <= 0) {
        return {};
    }
    float pixelsPerUnit = static_cast<float>(screenWidth) / (2 * halfWidth);
    return {world.x * pixelsPerUnit + screenWidth * 0.5f, screenHeight * 0.5f - world.y * pixelsPerUnit,
            world.z};
}

} // namespace engine
