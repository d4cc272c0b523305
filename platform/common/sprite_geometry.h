// Where a world sprite lands on the screen: its centre, size, turn and mirroring
// in pixels, from its object's transform and the battle camera.
//
//   platform::SpriteQuad quad = platform::WorldSpriteQuad(world.MainCamera(), 1280, 720, *renderer->sprite,
//                                                         t.Position(), t.Rotation(), t.LossyScale(),
//                                                         renderer->flipX);
//   // draw the sprite centred on (quad.centerX, quad.centerY), quad.width x quad.height,
//   // mirrored left-right when quad.mirrored, then turned quad.angle degrees clockwise
//
// The size rule: a sprite's native size is in canvas units (pixels of the 1920 x
// 1080 reference screen), and one world unit is 1920 / 14 canvas units, the
// width the battle camera shows (14 world units) over the reference width. So
// at any window size a sprite covers as much of the battlefield as its native
// size says of the reference screen. The object's lossy scale multiplies it.
// Rotations: z turns the sprite on the screen; 180 degrees about y (and a
// negative scale on one axis) mirror it, like the renderer's flipX. `offset`
// (the renderer's) moves the picture's centre along the object's own axes.
//
// Lifetime: plain values and functions; no SDL needed.
#pragma once

#include "engine/assets.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/sprite_renderer.h"

namespace platform {

using engine::kWorldUnitsPerCanvasUnit;

struct SpriteQuad {
    float centerX = 0, centerY = 0; // pixels, top-left origin, y down
    float width = 0, height = 0;    // pixels, never negative
    float angle = 0;                // degrees, clockwise on the screen (applied after mirroring)
    bool mirrored = false;          // left-right, about the sprite's own vertical axis
};

SpriteQuad WorldSpriteQuad(const engine::Camera& camera, int screenWidth, int screenHeight,
                           const engine::Sprite& sprite, engine::Vec3 position, engine::Quat rotation,
                           engine::Vec3 lossyScale, bool flipX, engine::Vec2 offset = {});

// True when any part of the quad's bounding circle is on the screen.
bool QuadOnScreen(const SpriteQuad& quad, int screenWidth, int screenHeight);

// The quad of a sprite renderer's picture, and whether it is to be drawn at all:
// at least half a pixel each way, not transparent, a picture of some size, and
// on the screen. Every renderer draws the world sprites this one way.
bool VisibleSpriteQuad(const engine::Camera& camera, int screenWidth, int screenHeight,
                       const engine::SpriteRenderer& renderer, SpriteQuad& quad);

} // namespace platform
