// The battle setup's fighter side: spawns the chosen fighter under its own
// object ("MainPlayer"), shows the fighter's portrait and owns the five skill
// buttons, with the 20-second cooldown of button 4.
//
//   auto* manager = mainPlayer->AddComponent<MainCharacterManager>();
//   manager->listMain = {&lib.At("fighter_0"), ...};
//   manager->iconMainCharacter = portrait->Handle();
//   button->Bind(manager, "BtnSkill", 4);
//
// Named handler: "BtnSkill" with the button's id 0..4.
//
// Lifetime: a scene object. The spawned fighter is its first child and lives
// as long as the scene; the skill-4 cooldown routine ends with this object.
#pragma once

#include "battle/main_character_controller.h"
#include "engine/assets.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/template.h"

#include <cstdint>
#include <vector>

class MainCharacterManager : public engine::Component {
public:
    BOSSFALL_COMPONENT(MainCharacterManager)

    static constexpr float kSkill4CooldownSeconds = 20.0f;

    MainCharacterManager();

    engine::ObjectRef iconMainCharacter;             // the portrait image's object
    std::vector<const engine::Template*> listMain;   // fighter templates, index = fighter id
    std::vector<const engine::Sprite*> listIconMain; // portraits, same index
    engine::ObjectRef shadownBtn4;                   // shade over button 4 while it cools down
    engine::ComponentRef<MainCharacterController> mainCharacterController;
    int32_t idMain = 0;
    engine::ObjectRef objMain;

    void Start() override;

    void SelectMainCharacter(int32_t id);
    // 0..3 cast skills 0..3; 4 casts skill 4 unless its button cools down.
    void BtnSkill(int32_t id);

    engine::Routine delay_BtnSkill4();
};
