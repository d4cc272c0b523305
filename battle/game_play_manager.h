// Makes the battle run at normal speed: a battle entered while the game was
// paused (time scale 0) starts at time scale 1.
//
//   world.CreateObject("GamePlayManager")->AddComponent<GamePlayManager>();
//
// Lifetime: a scene component of "GamePlay"; acts once, when it starts.
#pragma once

#include "engine/component.h"

class GamePlayManager : public engine::Component {
public:
    BOSSFALL_COMPONENT(GamePlayManager)

    void Start() override;
};
