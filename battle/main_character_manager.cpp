/*
 * Start turns the saved fighter id into a live fighter, and later button presses are passed on to
 * that fighter's controller. The order in Start matters: the id is checked first,
 * SelectMainCharacter then fills objMain, and only after that can the controller be looked up.
 * Button 4 goes through a routine instead, and the active flag of its shade is the whole cooldown
 * state.
 */
#include "battle/main_character_manager.h"

#include "core/prefs_keys.h"
#include "engine/ui.h"
#include "engine/world.h"

MainCharacterManager::MainCharacterManager() {
    RegisterHandler("BtnSkill", [this](int id) { BtnSkill(id); });
}

void MainCharacterManager::Start() {
    idMain = PrefsKeys::GetIdSelectCard(GetWorld().Prefs());
    // A damaged save must not index a fighter that does not exist.
    if (idMain < 0 || static_cast<size_t>(idMain) >= listMain.size()) {
        idMain = 0;
    }
    SelectMainCharacter(idMain);
    mainCharacterController = objMain->GetComponent<MainCharacterController>();
}

void MainCharacterManager::SelectMainCharacter(int32_t id) {
    // The id is not checked here, so it must have an entry in both listMain and listIconMain.
    const size_t index = static_cast<size_t>(id);
    objMain = GetWorld().Instantiate(*listMain[index], GetTransform().Position(), engine::Quat::Identity());
    objMain->SetParent(&GetObject(), true);
    if (engine::Object* icon = iconMainCharacter.Get()) {
        if (auto* image = icon->GetComponent<engine::Image>()) {
            image->sprite = listIconMain[index];
            image->SetNativeSize();
        }
    }
}

void MainCharacterManager::BtnSkill(int32_t id) {
    if (id == 4) {
        StartRoutine(delay_BtnSkill4());
        return;
    }
    MainCharacterController* fighter = mainCharacterController.Get();
    if (!fighter) {
        return;
    }
    switch (id) {
    case 0:
        fighter->Attack_Skill_0();
        break;
    case 1:
        fighter->Attack_Skill_1();
        break;
    case 2:
        fighter->Attack_Skill_2();
        break;
    case 3:
        fighter->Attack_Skill_3();
        break;
    default:
        break; // not a skill button
    }
}

engine::Routine MainCharacterManager::delay_BtnSkill4() {
    engine::Object* shade = shadownBtn4.Get();
    if (!shade || shade->ActiveSelf()) {
        co_return; // cooling down
    }
    // The shade goes on before the cast and the wait, so another press within the 20 seconds stops
    // at the test above.
    shade->SetActive(true);
    if (MainCharacterController* fighter = mainCharacterController.Get()) {
        fighter->Attack_Skill_4();
    }
    co_await engine::WaitSeconds(kSkill4CooldownSeconds);
    // The handle is resolved again because the shade may have gone during the wait.
    if (engine::Object* still = shadownBtn4.Get()) {
        still->SetActive(false);
    }
}
