// Two components that fit world pictures to screens of any shape.
//
//   // a 14 x 7.875 backdrop always covers what the camera shows, cropping the overflow
//   background->AddComponent<engine::CoverView>()->coveredSize = {14, 7.875f};
//   // the camera shows only the map (zoomed in until it covers the screen) and
//   // follows the marker, never past the map's edges
//   auto* view = map->AddComponent<engine::FollowInBounds>();
//   view->bounds = {-7, -3.9375f, 14, 7.875f};
//   view->target = marker->Handle();
//
// Both act in their Update, every frame, so a resized window is followed.
// Lifetime: plain components; the followed target is a handle (gone: the
// camera stays where it is).
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

// Scales its object uniformly (times baseScale) so that a picture of
// coveredSize world units at scale 1, centred on the camera, covers the view.
class CoverView final : public Component {
public:
    BOSSFALL_COMPONENT(CoverView)

    Vec2 coveredSize{14, 7.875f};
    float baseScale = 1;

    // The scale that covers the current view.
    float CoverScale() const;
    void Start() override { Update(); }
    void Update() override;
};

// A world rectangle: its bottom-left corner and size, y up.
struct WorldRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// Zooms the camera in (never out past its default half width) until `bounds`
// covers the screen, and centres it on the target, clamped so that it never
// shows past the bounds.
class FollowInBounds final : public Component {
public:
    BOSSFALL_COMPONENT(FollowInBounds)

    WorldRect bounds{-7, -3.9375f, 14, 7.875f};
    ObjectRef target;
    float maxHalfWidth = 7;

    void Start() override { Update(); }
    void Update() override;
};

} // namespace engine
