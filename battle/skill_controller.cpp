#include "battle/skill_controller.h"

#include "core/event_dispatcher.h"
#include "core/object_tags.h"
#include "core/smart_pool.h"
#include "core/sounds.h"
#include "engine/world.h"

#include <string>

void SkillController::OnEnable() {
    skillController = GetComponent<SkillController>();
    lifeTime = maxLifeTime;
}

void SkillController::Update() {
    Life();
}

void SkillController::Life() {
    // The test reads the time left before this frame's share is taken off, so
    // the copy still moves on the frame its time crosses 0.
    if (skillController->lifeTime > 0) {
        skillController->lifeTime -= GetWorld().Time().DeltaTime();
        Move();
    } else {
        ReturnToPool();
    }
}

void SkillController::Move() {
    GetTransform().Translate({speed * GetWorld().Time().DeltaTime(), 0, 0});
}

void SkillController::OnTriggerEnter2D(engine::Object& other) {
    // Every contact found in a frame is delivered, also after an earlier one
    // has sent this copy back; a copy in the pool has nothing left to hit.
    if (!GetObject().ActiveInHierarchy()) {
        return;
    }
    engine::Vec3 at = GetTransform().Position();
    if (other.CompareTag(ObjectTags::kBoss)) {
        HitBoss(at);
    } else if (other.CompareTag(ObjectTags::kBossSkill)) {
        MeetBossSkill(other);
    } else if (other.CompareTag(ObjectTags::kFighter)) {
        HitFighter(at);
    } else if (other.CompareTag(ObjectTags::kFighterSkill)) {
        MeetFighterSkill(other, at);
    }
}

// A fighter's shot reaches the boss.
void SkillController::HitBoss(engine::Vec3 at) {
    Sounds::Post(this, Sounds::FighterShotHit, inforSound);
    if (idSkill == 2 || idSkill == 3) {
        ShowEffect(effectColliderCharacter1, at.x + 0.8f, at.y);
    } else {
        ShowEffect(effectColliderCharacter, at.x + 1.0f, at.y);
    }
    Observer::EventDispatcherExtension::PostEvent(this, Observer::EventID::OnSkillMainCharacter, damge);
    ReturnToPool();
}

// A fighter's shot meets a boss shot; the boss shot decides its own fate.
void SkillController::MeetBossSkill(engine::Object& other) {
    const SkillController* bossShot = other.GetComponent<SkillController>();
    if (bossShot->idSkill != 0 || !isDontDestroy) {
        ReturnToPool();
    }
}

// A boss shot reaches the fighter.
void SkillController::HitFighter(engine::Vec3 at) {
    Sounds::Post(this, Sounds::BossShotHit, inforSound);
    if (idSkill == 1) {
        ShowEffect(effectColliderCharacter1, at.x, at.y);
    } else {
        ShowEffect(effectColliderCharacter, at.x, at.y);
    }
    Observer::EventDispatcherExtension::PostEvent(this, Observer::EventID::OnSkillBoss, damge);
    ReturnToPool();
}

// A boss shot meets a fighter shot. Skill-0 shots always break; skill-1 shots
// break only on the fighter's big skills 2 and 3; others fly on untouched.
void SkillController::MeetFighterSkill(engine::Object& other, engine::Vec3 at) {
    Sounds::Post(this, Sounds::SkillClash, inforSound);
    if (idSkill == 0) {
        ReturnToPool();
        ShowEffect(effectColliderSKill, at.x - 0.5f, at.y);
    } else if (idSkill == 1) {
        const SkillController* fighterShot = other.GetComponent<SkillController>();
        if (!fighterShot) {
            return;
        }
        if (fighterShot->idSkill == 2 || fighterShot->idSkill == 3) {
            ShowEffect(effectColliderSKill1, at.x - 0.5f, at.y);
            ReturnToPool();
        } else {
            ShowEffect(effectColliderSKill, at.x - 0.5f, at.y);
        }
    }
}

void SkillController::ReturnToPool() {
    SmartPool::Despawn(GetObject());
}

void SkillController::ShowEffect(const engine::Template* effect, float x, float y) {
    (void)SmartPool::Spawn(*effect, {x, y, 0}, engine::Quat::Identity());
}
