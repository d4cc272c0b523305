// The behaviour of every object a skill fires, on either side, and of the
// short-lived effects they leave behind.
//
// A copy is handed out from the pool, flies along its own x axis for
// maxLifeTime seconds of game time and then returns itself. On a trigger
// contact it looks at the other object's tag:
//   "boss"                 a fighter's shot hit the boss: sound, hit effect,
//                          OnSkillMainCharacter with damge, back to the pool
//   "boss_skill"           a fighter's shot met a boss shot: returned unless it
//                          is isDontDestroy and the boss shot is skill 0
//   "maincharacter"        a boss shot hit the fighter: sound, hit effect,
//                          OnSkillBoss with damge, back to the pool
//   "maincharacter_skill"  a boss shot met a fighter shot: sound, clash effect,
//                          returned or flies on by idSkill (see the .cpp)
//
//   engine::Object* shot = SmartPool::Spawn(lib.At("boss_skill_3_0"), p0, engine::Quat::Identity());
//
// One hand-out is returned at most once: a contact that arrives while the copy
// is already back in the pool (two contacts found in the same frame) is ignored.
//
// Lifetime: pooled; never destroyed during a battle. State is reset in
// OnEnable, on every hand-out. Effect templates must outlive the copy.
#pragma once

#include "core/event_id.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/template.h"

#include <cstdint>

class SkillController final : public engine::Component {
public:
    BOSSFALL_COMPONENT(SkillController)

    SkillController* skillController = nullptr;
    int32_t idType = 0;
    int32_t idSkill = 0;
    int32_t damge = 0;
    float speed = 0;
    float lifeTime = 0;
    float maxLifeTime = 0;
    bool isDontDestroy = false;
    const engine::Template* effectColliderSKill = nullptr;
    const engine::Template* effectColliderSKill1 = nullptr;
    const engine::Template* effectColliderCharacter = nullptr;
    const engine::Template* effectColliderCharacter1 = nullptr;
    Observer::InforSound inforSound{};

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Object& other) override;

    // Ages the copy by one frame and moves it, or returns it once its time is up.
    void Life();
    // One frame of flight along the local x axis.
    void Move();

private:
    void HitBoss(engine::Vec3 at);
    void MeetBossSkill(engine::Object& other);
    void HitFighter(engine::Vec3 at);
    void MeetFighterSkill(engine::Object& other, engine::Vec3 at);

    void ReturnToPool();
    static void ShowEffect(const engine::Template* effect, float x, float y);
};
