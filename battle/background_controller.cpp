/*
 * Draws one random index at start and gives that sprite to both background objects, so they match;
 * each needs a SpriteRenderer.
 */
#include "battle/background_controller.h"

#include "engine/random.h"
#include "engine/sprite_renderer.h"

void BackgroundController::Start() {
    RandomBG();
}

void BackgroundController::RandomBG() {
    int i = engine::Random::Range(0, 5);
    const engine::Sprite* sprite = listSpriteBG[static_cast<size_t>(i)];
    for (size_t k = 0; k < 2; ++k) {
        bg[k]->GetComponent<engine::SpriteRenderer>()->sprite = sprite;
    }
}
