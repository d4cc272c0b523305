/*
 * Writes the stored level plus one into the HUD text once, and does nothing without a text.
 */
#include "battle/level_label.h"

#include "core/prefs_keys.h"
#include "engine/world.h"

std::string LevelLabel::TextFor(int32_t idLevel) {
    return "Level " + std::to_string(idLevel + 1);
}

void LevelLabel::Start() {
    if (engine::Text* text = txtLevel.Get()) {
        text->text = TextFor(PrefsKeys::GetIdLevel(GetWorld().Prefs()));
    }
}
