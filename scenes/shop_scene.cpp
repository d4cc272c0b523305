// The "Shop" scene: the shop.
#include "engine/world.h"
#include "scenes/scenes.h"

namespace scenes {

void BuildShopScene(engine::World& world) {
    // For now only the scene's root object; the screens and battle work fills in its objects.
    (void)world.CreateObject("Shop");
}

} // namespace scenes
