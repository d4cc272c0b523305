/*
 * Fits a picture to the camera's view, or the camera's view to a map, from the current screen
 * size. CoverView only reads the main camera and writes its object's local scale, while
 * FollowInBounds writes the camera itself, first its half width and then its centre.
 */
#include "engine/view_fit.h"

#include "engine/world.h"

#include <algorithm>

namespace engine {

float CoverView::CoverScale() const {
    const InputState& input = GetWorld().Input();
    const Vec2 view = GetWorld().MainCamera().ViewSize(input.screenWidth, input.screenHeight);
    if (coveredSize.x <= 0 || coveredSize.y <= 0) {
        return baseScale;
    }
    // The larger ratio wins so that neither axis leaves a gap: a 14 x 10.5 view over 14 x 7.875
    // gives max(1, 1.333), so 1.333.
    return baseScale * std::max(view.x / coveredSize.x, view.y / coveredSize.y);
}

void CoverView::Update() {
    const float scale = CoverScale();
    GetTransform().SetLocalScale({scale, scale, 1});
}

void FollowInBounds::Update() {
    World& world = GetWorld();
    const InputState& input = world.Input();
    if (input.screenWidth <= 0 || input.screenHeight <= 0 || bounds.width <= 0 || bounds.height <= 0) {
        return;
    }
    Camera& camera = world.MainCamera();
    const float aspect = static_cast<float>(input.screenWidth) / static_cast<float>(input.screenHeight);
    // The widest view that the bounds still cover: their width, or their height times the aspect.
    camera.halfWidth = std::min({maxHalfWidth, bounds.width * 0.5f, bounds.height * 0.5f * aspect});
    // Taken after halfWidth is set, so the clamp below uses the new zoom.
    const Vec2 half = camera.ViewSize(input.screenWidth, input.screenHeight) * 0.5f;
    Vec2 centre = camera.centre;
    if (Object* followed = target.Get()) {
        const Vec3 p = followed->GetTransform().Position();
        centre = {p.x, p.y};
    }
    // std::clamp needs low <= high, which rounding can break when the view just fills the bounds;
    // the middle is used then.
    auto clamp = [](float v, float low, float high) {
        return low > high ? (low + high) * 0.5f : std::clamp(v, low, high);
    };
    camera.centre = {clamp(centre.x, bounds.x + half.x, bounds.x + bounds.width - half.x),
                     clamp(centre.y, bounds.y + half.y, bounds.y + bounds.height - half.y)};
}

} // namespace engine
