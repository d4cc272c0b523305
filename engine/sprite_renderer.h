// Sprite renderers: a sprite drawn at its object's transform in the world.
//
//   auto* r = box->AddComponent<SpriteRenderer>();
//   r->sprite = Sprites::Get("card3");
//   r->sortingOrder = 12;                  // drawn over lower orders
//   r->color = {0.3f, 0.3f, 0.3f, 1};      // tint
//
// The platform draws every active, enabled renderer that has a sprite, in
// SpriteRenderersInDrawOrder(); the engine itself only keeps the settings.
//
// Lifetime: a component; `sprite` points into the sprite registry, which
// outlives every object.
#pragma once

#include "engine/assets.h"
#include "engine/color.h"
#include "engine/component.h"
#include "engine/math.h"

#include <vector>

namespace engine {

class World;

class SpriteRenderer : public Component {
public:
    BOSSFALL_COMPONENT(SpriteRenderer)

    const Sprite* sprite = nullptr;
    int sortingOrder = 0; // higher is drawn later, over lower ones
    Color color{};        // multiplies the sprite's colours
    bool flipX = false;   // mirrored about the object's vertical axis
    // Where the picture's centre sits from the object's position, in the
    // object's own units (its scale and turn apply; flipX mirrors x): art that
    // is drawn away from the point the object stands on.
    Vec2 offset{};
};

// Active, enabled renderers with a sprite, back to front: by sorting order,
// equal orders in the world's object order. Allocates; meant for drawing.
std::vector<const SpriteRenderer*> SpriteRenderersInDrawOrder(const World& world);

} // namespace engine
