// The "SelectLevel" scene: the level select.
#include "engine/world.h"
#include "scenes/scenes.h"

namespace scenes {

void BuildSelectLevelScene(engine::World& world) {
    // For now only the scene's root object; the screens and battle work fills in its objects.
    (void)world.CreateObject("SelectLevel");
}

} // namespace scenes
