// The battle HUD: keeps the fighter's health and mana bars and the boss's
// health bar in step with the bar events. It knows neither the fighter nor
// the boss; each bar shows value / maximum of the last event it heard.
//
//   auto* hud = canvas->AddComponent<UIGamePlayManager>();
//   hud->barHpMC = hpFill->GetComponent<engine::Image>();
//   // ... barManaMC, barHpBoss likewise; the listeners register in Start().
//
// Lifetime: a scene object; the bars are widgets of the same scene. Until the
// first event each bar keeps the fill it was built with.
#pragma once

#include "battle/main_character_controller.h"
#include "core/event_id.h"
#include "engine/assets.h"
#include "engine/component.h"
#include "engine/ui.h"

#include <vector>

class UIGamePlayManager : public engine::Component {
public:
    BOSSFALL_COMPONENT(UIGamePlayManager)

    engine::ComponentRef<MainCharacterController> mainCharacterController; // nothing reads it
    engine::ComponentRef<engine::Image> iconMainCharacter;                 // nothing reads it
    engine::ComponentRef<engine::Image> iconBoss;                          // nothing reads it
    engine::ComponentRef<engine::Image> barHpMC;
    engine::ComponentRef<engine::Image> barManaMC;
    engine::ComponentRef<engine::Image> barHpBoss;
    std::vector<const engine::Sprite*> listIconMC;   // nothing reads it
    std::vector<const engine::Sprite*> listIconBoss; // nothing reads it

    void Start() override;

    void OnChangeBarHPMC(const Observer::UIHpMain& uiHPMain);
    void OnChangeBarManaMC(const Observer::UIManaMain& uiManaMain);
    void OnChangeBarHPBoss(const Observer::UIHpBoss& uiHpBoss);
};
