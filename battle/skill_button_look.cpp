/*
 * Each frame the buttons are tinted by comparing the fighter's mana with the skill costs, and then
 * the cooldown shade is redrawn. The cooldown is not asked for its time: it is timed here from the
 * moment the shade is seen active.
 */
#include "battle/skill_button_look.h"

#include "engine/world.h"

#include <cmath>
#include <string>

bool SkillButtonLook::CanAfford(const MainCharacterController& fighter, size_t skill) {
    const int32_t costs[] = {fighter.manaCostSkill0, fighter.manaCostSkill1, fighter.manaCostSkill2,
                             fighter.manaCostSkill3};
    // Testing for 4 and above first keeps the index inside the four costs.
    return skill >= 4 || fighter.statMana >= costs[skill];
}

void SkillButtonLook::Update() {
    const MainCharacterManager* side = manager.Get();
    const MainCharacterController* fighter = side ? side->mainCharacterController.Get() : nullptr;
    for (size_t k = 0; k < buttons.size(); ++k) {
        if (engine::Button* button = buttons[k].Get()) {
            const bool affordable = fighter == nullptr || CanAfford(*fighter, k);
            button->color = affordable ? engine::Color::White() : kDimmed;
        }
    }
    ShowCooldown();
}

void SkillButtonLook::ShowCooldown() {
    engine::Image* shade = cooldownShade.Get();
    if (shade == nullptr) {
        return;
    }
    const bool on = shade->GetObject().ActiveInHierarchy();
    if (on && !shadeWasOn) {
        cooledFor = 0;
    } else if (on) {
        cooledFor += GetWorld().Time().DeltaTime();
    }
    // Stored before the early return, so that switching off is remembered and the next cooldown
    // restarts from 0.
    shadeWasOn = on;
    if (!on || cooldownSeconds <= 0) {
        return;
    }
    // With 20 seconds in total and 12.5 gone, left is 7.5: the fill is 0.375 and the text, rounded
    // up, shows 8.
    const float left = std::max(0.0f, cooldownSeconds - cooledFor);
    shade->SetFillAmount(left / cooldownSeconds);
    if (engine::Text* text = cooldownText.Get()) {
        text->text = std::to_string(static_cast<int>(std::ceil(left)));
    }
}
