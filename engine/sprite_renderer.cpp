/*
 * Collects the world's enabled sprite renderers that have a sprite and sorts them by sortingOrder.
 */
#include "engine/sprite_renderer.h"

#include "engine/world.h"

#include <algorithm>

namespace engine {

std::vector<const SpriteRenderer*> SpriteRenderersInDrawOrder(const World& world) {
    std::vector<const SpriteRenderer*> drawn;
    for (SpriteRenderer* r : world.FindComponents<SpriteRenderer>()) {
        if (r->sprite && r->Enabled()) {
            drawn.push_back(r);
        }
    }
    // An unstable sort could swap overlapping sprites of equal order from one frame to the next.
    std::stable_sort(drawn.begin(), drawn.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return drawn;
}

} // namespace engine
