/*
 * Start sets the world's time scale, replacing any leftover value.
 */
#include "battle/game_play_manager.h"

#include "engine/world.h"

void GamePlayManager::Start() {
    GetWorld().SetTimeScale(1);
}
