// How the skill buttons look: a skill the fighter cannot afford is dimmed,
// and while button 4 cools down its shade sweeps away clockwise (a radial
// fill of the time left) under the seconds left.
//
//   auto* look = cluster->AddComponent<SkillButtonLook>();
//   look->manager = fighters;                 // the fighter side (its fighter's mana and costs)
//   look->buttons = {btn0, btn1, btn2, btn3, btn4};
//   look->cooldownShade = shade;              // the Image over button 4, radial fill
//   look->cooldownText = seconds;             // a Text on the shade
//
// It only shows: presses and the cooldown itself stay with MainCharacterManager.
// Lifetime: a scene component; every reference is a handle.
#pragma once

#include "battle/main_character_manager.h"
#include "engine/component.h"
#include "engine/ui.h"

#include <vector>

class SkillButtonLook final : public engine::Component {
public:
    BOSSFALL_COMPONENT(SkillButtonLook)

    static constexpr engine::Color kDimmed{0.4f, 0.4f, 0.45f, 1};

    engine::ComponentRef<MainCharacterManager> manager;
    std::vector<engine::ComponentRef<engine::Button>> buttons; // skills 0..4
    engine::ComponentRef<engine::Image> cooldownShade;
    engine::ComponentRef<engine::Text> cooldownText;
    float cooldownSeconds = MainCharacterManager::kSkill4CooldownSeconds;

    void Update() override;

    // Whether the fighter has the mana for skill 0..3 (skill 4 is free).
    static bool CanAfford(const MainCharacterController& fighter, size_t skill);

private:
    void ShowCooldown();
    float cooledFor = 0; // game seconds since the shade came on
    bool shadeWasOn = false;
};
