// World sprite placement: the transform's axes projected onto the screen.
#include "platform/common/sprite_geometry.h"

#include "engine/deterministic_math.h"

#include <cmath>

namespace platform {

SpriteQuad WorldSpriteQuad(const engine::Camera& camera, int screenWidth, int screenHeight,
                           const engine::Sprite& sprite, engine::Vec3 position, engine::Quat rotation,
                           engine::Vec3 lossyScale, bool flipX, engine::Vec2 offset) {
    SpriteQuad quad;
    if (screenWidth <= 0 || screenHeight <= 0 || camera.halfWidth <= 0) {
        return quad;
    }
    // The sprite's own x and y axes in the world (y up), with the scale's signs.
    const engine::Vec3 ax = rotation * engine::Vec3{1, 0, 0};
    const engine::Vec3 ay = rotation * engine::Vec3{0, 1, 0};
    const float xx = ax.x * lossyScale.x, xy = ax.y * lossyScale.x;
    const float yx = ay.x * lossyScale.y, yy = ay.y * lossyScale.y;

    const float ox = flipX ? -offset.x : offset.x;
    const engine::Vec3 picture{position.x + xx * ox + yx * offset.y, position.y + xy * ox + yy * offset.y,
                               position.z};
    const engine::Vec3 centre = camera.WorldToScreen(picture, screenWidth, screenHeight);
    quad.centerX = centre.x;
    quad.centerY = centre.y;

    const float pixelsPerUnit = static_cast<float>(screenWidth) / (2 * camera.halfWidth);
    const float pixelsPerCanvasUnit = kWorldUnitsPerCanvasUnit * pixelsPerUnit;
    quad.width = engine::Hypot(xx, xy) * sprite.width * pixelsPerCanvasUnit;
    quad.height = engine::Hypot(yx, yy) * sprite.height * pixelsPerCanvasUnit;

    // Axes that swapped sides (a turn about y, a negative scale) mirror the picture.
    const bool turnedOver = xx * yy - xy * yx < 0;
    quad.mirrored = turnedOver != flipX;

    // Mirroring left-right keeps the y axis, so the turn is read from it (from
    // the x axis when the y axis has no length: a flat, undrawn sprite).
    float counterClockwise = 0;
    if (yx != 0 || yy != 0) {
        counterClockwise = engine::Atan2(yy, yx) / engine::kDegToRad - 90.0f;
    } else if (xx != 0 || xy != 0) {
        counterClockwise = engine::Atan2(xy, xx) / engine::kDegToRad;
    }
    // The world's y is up and the screen's down: counter-clockwise in the world is
    // counter-clockwise on the screen, which SDL counts as a negative angle.
    float angle = -counterClockwise;
    angle = std::fmod(angle, 360.0f);
    if (angle > 180.0f) {
        angle -= 360.0f;
    } else if (angle <= -180.0f) {
        angle += 360.0f;
    }
    quad.angle = std::fabs(angle) < 1e-3f ? 0.0f : angle;
    return quad;
}

bool QuadOnScreen(const SpriteQuad& quad, int screenWidth, int screenHeight) {
    const float radius = 0.5f * engine::Hypot(quad.width, quad.height);
    return quad.centerX + radius >= 0 && quad.centerX - radius <= static_cast<float>(screenWidth) &&
           quad.centerY + radius >= 0 && quad.centerY - radius <= static_cast<float>(screenHeight);
}

bool VisibleSpriteQuad(const engine::Camera& camera, int screenWidth, int screenHeight,
                       const engine::SpriteRenderer& renderer, SpriteQuad& quad) {
    const engine::Transform& t = renderer.GetObject().GetTransform();
    quad = WorldSpriteQuad(camera, screenWidth, screenHeight, *renderer.sprite, t.Position(), t.Rotation(),
                           t.LossyScale(), renderer.flipX, renderer.offset);
    return quad.width >= 0.5f && quad.height >= 0.5f && renderer.color.a > 0 && renderer.sprite->width > 0 &&
           renderer.sprite->height > 0 && QuadOnScreen(quad, screenWidth, screenHeight);
}

} // namespace platform
