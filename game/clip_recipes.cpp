// Clip recipes from the game's catalogue.
#include "game/clip_recipes.h"

#include "screens/audio_catalog.h"

namespace app {

bool LookUpRecipe(const std::string& clip, engine::SoundRecipe& recipe) {
    const ClipRecipe* found = FindClipRecipe(clip);
    // An unknown name leaves `recipe` exactly as the caller passed it, so the result must be
    // tested before the recipe is used.
    if (found == nullptr) {
        return false;
    }
    recipe = found->sound;
    return true;
}

std::vector<std::string> ClipNames() {
    std::vector<std::string> names;
    for (const ClipRecipe& recipe : AllClipRecipes()) {
        names.push_back(recipe.name);
    }
    return names;
}

} // namespace app
