// The "Menu" scene: the main menu.
#include "engine/world.h"
#include "scenes/scenes.h"

namespace scenes {

void BuildMenuScene(engine::World& world) {
    // For now only the scene's root object; the screens and battle work fills in its objects.
    (void)world.CreateObject("Menu");
}

} // namespace scenes
