// The player's fighter in the battle: follows the finger, holds health and
// mana, regenerates mana, applies pick-ups and boss hits, dies and revives,
// and casts the five skills.
//
//   // Built by the fighter template; the battle setup instantiates it.
//   auto* mc = root.AddComponent<MainCharacterController>();
//   mc->idMainCharacter = 2;
//   mc->statCharacterList = &StatCharacterList::Default();
//   mc->skillTable = &FighterSkillTable::Default();
//   ...
//   MainCharacterController::Instance()->Attack_Skill_0();   // a skill button
//
// Events: listens to OnPickItem (TakeItem), OnSkillBoss (TakeDamge) and
// OnDieBoss (BossDie); posts OnChangeBarHpMC, OnChangeBarManaMC,
// OnDieMainCharacter and OnPlaySound.
//
// Named handlers (buttons, the scenario runner): "Attack_Skill_0" ...
// "Attack_Skill_4" and "Revival".
//
// Lifetime: a scene object. Deactivating it (the end of the death routine)
// ends every routine it owns: regeneration, item effects, skills. Revival()
// starts a new regeneration routine after the object is active again.
// effectItem, listTransformSkill and the hands are objects of the fighter's
// own tree; listSkill templates outlive the scene (the template library).
#pragma once

#include "core/event_id.h"
#include "core/singleton.h"
#include "core/stat_tables.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/template.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class Animator;
} // namespace engine
struct FighterSkillTable;

class MainCharacterController : public Singleton<MainCharacterController> {
public:
    BOSSFALL_COMPONENT(MainCharacterController)

    static constexpr int kEffectCount = 6;
    static constexpr int kSkillCount = 5;

    // Indices into effectItem.
    static constexpr int kEffectHp = 0;
    static constexpr int kEffectMana = 1;
    static constexpr int kEffectRegenAll = 2;
    static constexpr int kEffectCoin = 3;
    static constexpr int kEffectArmor = 4;
    static constexpr int kEffectDie = 5;

    MainCharacterController();

    // --- configured by the template ---
    const StatCharacterList* statCharacterList = nullptr;
    const FighterSkillTable* skillTable = nullptr; // timings and shot patterns of the skills
    std::array<engine::ObjectRef, kEffectCount> effectItem{};
    std::array<const engine::Template*, kSkillCount> listSkill{};
    std::array<engine::ObjectRef, kSkillCount> listTransformSkill{}; // spawn points P0 ... P4
    engine::ObjectRef handLeft;                                      // nothing uses it
    engine::ObjectRef handRight;

    // --- state ---
    engine::Vec3 mousePos{};
    engine::Transform* t = nullptr;
    int32_t idMainCharacter = 0;
    int32_t statAttack = 0;  // copied; no rule uses it
    int32_t statDefence = 0; // copied; no rule uses it
    int32_t statHP = 0;
    int32_t statMana = 0;
    int32_t statHPMax = 0;
    int32_t statManaMax = 0;
    int32_t regenerateManaPerSecond = 0;
    int32_t manaCostSkill0 = 0;
    int32_t manaCostSkill1 = 0;
    int32_t manaCostSkill2 = 0;
    int32_t manaCostSkill3 = 0;
    int32_t manaCostSkill4 = 0; // copied; skill 4 costs nothing
    float moveSpeed = 0;
    bool isArmor = false;
    engine::Animator* animationCharacter = nullptr;
    bool isDie = false;
    bool isDoingSkill = false;  // skill 2, 3 or 4 runs: every skill is refused
    bool isDoingSkill0 = false; // the shared animation of skills 0 and 1 runs
    bool isDoingSkill1 = false; // nothing reads or writes it
    std::string strSkill0 = "skill0";
    std::string strSkill1 = "skill1";
    std::string strSkill2 = "skill2";
    std::string strSkill3 = "skill3";
    Observer::InforSound inforSound{};

    void Start() override;
    void Update() override;

    // Touch following on the left two thirds of the screen.
    void Move();
    // Keys (arrows, WASD) and a controller's left stick move the fighter's
    // target point at moveSpeed world units per second within the fighter's
    // two thirds of the screen; the fighter follows it as it follows a finger.
    void MoveByKeys();
    void LoadStat(int32_t id);
    // Adds to health (no clamp), posts the bar and starts the death routine at 0 or below.
    void ChangeHP(int32_t valueHP);
    // Adds to mana, capped at statManaMax, and posts the bar.
    void ChangeMana(int32_t valueMana);
    void RegenManaPerSecond(int32_t amount);
    void TakeDamge(int32_t damge);
    // Starts the item's effect; refused while dying (isDie).
    void TakeItem(int32_t idItem);
    // The last boss died: the fighter's collider goes off for good.
    void BossDie();
    void Die();
    // Full health and mana, a new regeneration routine, no item effects and no armour.
    void Revival();

    void Attack_Skill_0();
    void Attack_Skill_1();
    void Attack_Skill_2();
    void Attack_Skill_3();
    void Attack_Skill_4();

    engine::Routine delay_regen_mana(int32_t amount);
    engine::Routine delay_Item_Hp();
    engine::Routine delay_Item_Mana();
    engine::Routine delay_Item_RegenAll();
    engine::Routine delay_Item_Coin();
    engine::Routine delay_Item_Armor();
    engine::Routine delay_Die();
    engine::Routine delay_Skill_0();
    engine::Routine delay_Skill_1();
    engine::Routine delay_Skill_2();
    engine::Routine delay_Skill_3();
    engine::Routine delay_Skill_4();

private:
    engine::Vec3 keyTarget{};     // where the keys steer to
    bool keyTargetActive = false; // the keys steered since the last finger move

    engine::Routine ShowEffectFor(int index, float seconds);
    void SetEffect(int index, bool visible);
    void FireTrigger(const std::string& trigger);
    // World position of spawn point n.
    engine::Vec3 SpawnPoint(int n) const;
    engine::Object* SpawnSkill(int skill, engine::Vec3 position);
    // Starts the shot pattern of this fighter's quick skill (0 or 1) from the skill table.
    void FirePattern(int skill);
};
