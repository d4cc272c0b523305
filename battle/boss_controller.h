// The boss that fights: copies its stats, moves between the arena positions of
// the boss manager, picks one of its two skills after every cycle of movement,
// takes the damage the fighter's shots report and plays its death, after which
// it hands over to the next boss of the level or wins the battle.
//
//   // On the root of every boss template (scenes/boss_templates.cpp):
//   auto* boss = root.AddComponent<BossController>();
//   boss->idBoss = 3;
//   boss->statBossList = &StatBossList::Default();
//   boss->volleyTable = &BossVolleyTable::Default();
//   boss->listSkill = {&lib.At("boss_skill_3_0"), &lib.At("boss_skill_3_1")};
//   boss->listTransformSkill = {p0, p1, deathPoint};   // children of the root
//   boss->effectBotDie = &lib.At("effect_boss_death");
//
// The skill routines delay_Skill_0 / delay_Skill_1 are started only by the
// boss's skill animations: the clips "skill0" and "skill1" of its animator call
// the handlers of those names at an authored moment. Each fires its pattern
// from the volley table (battle/boss_volleys.h); a boss number outside the
// table, or a boss already dead when the routine starts, fires nothing. A
// pattern under way runs on until the boss is put aside.
//
// Lifetime: spawned by BossManager as a child of the object "Boss". Listeners
// are registered once, when the boss starts, and never removed: a defeated
// boss stays in the scene deactivated and its isDie guard keeps it from taking
// the next boss's damage. Deactivating the boss ends all of its routines.
#pragma once

#include "core/event_id.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "engine/tween.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Animator;
}
class BossManager;
struct BossVolleyTable;
struct StatBossList;

class BossController : public engine::Component {
public:
    BOSSFALL_COMPONENT(BossController)

    BossController();

    // Copied from the stat entry idBoss when the boss starts.
    std::string bossName;
    int32_t statAttack = 0;  // not read by any rule
    int32_t statDefence = 0; // not read by any rule
    int32_t statHP = 0;      // current health; goes below 0 without clamping
    int32_t statHPMax = 0;
    int32_t skill0_TimeCooldown = 0; // not read by any rule
    int32_t skill1_TimeCooldown = 0; // not read by any rule
    float moveSpeed = 0;             // seconds of each move tween
    float timeDelay_Move = 0;        // wait after a move tween starts
    float timeDelay_Skill = 0;       // wait after a skill is triggered

    // Authored.
    const StatBossList* statBossList = nullptr;
    const BossVolleyTable* volleyTable = nullptr; // the skill patterns
    int32_t idBoss = 0;
    std::vector<const engine::Template*> listSkill;    // [0] skill 0's shot, [1] skill 1's
    std::vector<engine::ObjectRef> listTransformSkill; // [0] P0, [1] P1, [2] the death point
    const engine::Template* effectBotDie = nullptr;

    // Taken or set at run time.
    engine::ComponentRef<engine::Animator> animBoss;
    bool isDie = false;
    int32_t idLevel = 0;
    engine::ComponentRef<BossManager> bossManager;
    const std::string strSkill0 = "skill0";
    const std::string strSkill1 = "skill1";
    Observer::InforSound inforSound{};
    engine::RoutineHandle playIE;

    void Start() override;

    // Damage reported by a fighter's shot; ignored once isDie is set.
    void TakeDamge(int32_t damge);
    // Adds valueHP to the health, posts the health bar, starts the death at 0 or below.
    void ChangeHP(int32_t valueHP);
    // Starts the movement routine and keeps its handle in playIE.
    void Move();
    void Attack_Skill_0();
    void Attack_Skill_1();
    // Weighted random index: the last index when the draw reaches the total.
    static float Choose(const std::vector<float>& probs);
    // Choose with the uniform draw given (in [0, 1]); the seam the tests use.
    static float ChooseWithValue(const std::vector<float>& probs, float value);
    // The fighter died: its shots pass through the boss until it is revived.
    void MainCharacterDie();
    // Starts the death routine.
    void Die();

    // The skill routines, started by the skill animations.
    engine::Routine delay_Skill_0();
    engine::Routine delay_Skill_1();

private:
    engine::Routine MoveRoutine();
    engine::Routine DieRoutine();
    // One move tween to a random arena position out of the first `count`.
    void MoveToRandomPosition(int count);
    // The end of the death: the next boss of the level or the win.
    void HandOverOrWin();

    // The current world position of firing point i.
    engine::Vec3 PointPosition(size_t i) const;
    // The pattern of this boss's skill from the volley table, fired volley by
    // volley by the shot-pattern interpreter (battle/shot_patterns.h).
    engine::Routine FireVolleys(int skill);

    engine::TweenHandle moveTween; // the last move tween, ended when the boss is put aside
};
