/*
 * Runs one boss from its stat entry to its death. Start copies the stats, subscribes to the
 * fighter's damage and death events and begins the movement cycle, which moves the boss, waits,
 * triggers a skill animation and then starts itself again. The animation calls back by name into
 * the skill routines, which fire the volleys. Damage goes through ChangeHP, which updates the
 * health bar and starts the death routine at zero or below. That routine ends the movement through
 * the handles kept in playIE and moveTween, so both must refer to the latest cycle and tween.
 */
#include "battle/boss_controller.h"

#include "battle/boss_manager.h"
#include "battle/boss_volleys.h"
#include "core/event_callback.h"
#include "core/event_dispatcher.h"
#include "core/game_over_hooks.h"
#include "core/levels.h"
#include "core/prefs_keys.h"
#include "core/smart_pool.h"
#include "core/sounds.h"
#include "core/stat_tables.h"
#include "engine/animator.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/world.h"

using engine::Quat;
using engine::Routine;
using engine::Vec3;
using engine::WaitSeconds;
using Observer::EventCallback;
using Observer::EventDispatcherExtension;
using Observer::EventID;

namespace {

// The arena positions a boss moves between: bosses 0 to 3 use the first 8,
// bosses 4 to 7 all 10 and move twice per cycle.
constexpr int kPositionsSmallBoss = 8;
constexpr int kPositionsLargeBoss = 10;
constexpr int32_t kFirstLargeBoss = 4;

// Skill 0 with chance 0.7, skill 1 with chance 0.3.
const std::vector<float> kSkillWeights{0.7f, 0.3f};

} // namespace

BossController::BossController() {
    // Animation events of the clips "skill0" and "skill1".
    RegisterHandler("delay_Skill_0", [this](int) { StartRoutine(delay_Skill_0()); });
    RegisterHandler("delay_Skill_1", [this](int) { StartRoutine(delay_Skill_1()); });
    RegisterHandler("TakeDamge", [this](int damge) { TakeDamge(damge); });
    RegisterHandler("ChangeHP", [this](int valueHP) { ChangeHP(valueHP); });
    RegisterHandler("Attack_Skill_0", [this](int) { Attack_Skill_0(); });
    RegisterHandler("Attack_Skill_1", [this](int) { Attack_Skill_1(); });
    RegisterHandler("MainCharacterDie", [this](int) { MainCharacterDie(); });
    RegisterHandler("Die", [this](int) { Die(); });
}

void BossController::Start() {
    bossManager = BossManager::Instance();
    animBoss = GetComponent<engine::Animator>();

    EventDispatcherExtension::RegisterListener(
        this, EventID::OnSkillMainCharacter,
        EventCallback::Typed<int32_t>(this, [this](int32_t damge) { TakeDamge(damge); }));
    EventDispatcherExtension::RegisterListener(
        this, EventID::OnDieMainCharacter, EventCallback::NoPayload(this, [this] { MainCharacterDie(); }));

    idLevel = PrefsKeys::GetIdLevel(GetWorld().Prefs());

    // idBoss must be a valid index into the stat list, and statBossList must be set before the
    // boss starts.
    const StatBossInformation& stat = statBossList->statBossInformation[static_cast<size_t>(idBoss)];
    bossName = stat.bossName;
    statAttack = stat.statAttack;
    statDefence = stat.statDefence;
    statHP = stat.statHP;
    statHPMax = stat.statHPMax;
    skill0_TimeCooldown = stat.skill0_TimeCooldown;
    skill1_TimeCooldown = stat.skill1_TimeCooldown;
    moveSpeed = stat.moveSpeed;
    timeDelay_Move = stat.timeDelay_Move;
    timeDelay_Skill = stat.timeDelay_Skill;

    Move();
    // Adding zero leaves the health alone but posts the bar's first values. It has to follow the
    // stat copy: with statHP still at its default of 0 it would start the death.
    ChangeHP(0);
}

void BossController::TakeDamge(int32_t damge) {
    if (isDie) {
        return;
    }
    // Negated in 64 bits so that no reported value can overflow.
    ChangeHP(static_cast<int32_t>(-static_cast<int64_t>(damge)));
}

void BossController::ChangeHP(int32_t valueHP) {
    // 32-bit health that wraps instead of overflowing; no clamp either way.
    statHP = static_cast<int32_t>(static_cast<uint32_t>(statHP) + static_cast<uint32_t>(valueHP));
    // Posted before the death check, so the bar also gets the final blow: health 5 with a change
    // of -8 posts -3.
    EventDispatcherExtension::PostEvent(this, EventID::OnChangeBarHPBoss,
                                        Observer::UIHpBoss{statHP, statHPMax});
    if (statHP <= 0 && !isDie) {
        StartRoutine(DieRoutine());
    }
}

void BossController::Move() {
    playIE = StartRoutine(MoveRoutine());
}

void BossController::Attack_Skill_0() {
    if (engine::Animator* anim = animBoss.Get()) {
        anim->SetTrigger(strSkill0);
    }
}

void BossController::Attack_Skill_1() {
    if (engine::Animator* anim = animBoss.Get()) {
        anim->SetTrigger(strSkill1);
    }
}

float BossController::Choose(const std::vector<float>& probs) {
    return ChooseWithValue(probs, engine::Random::Value());
}

// Walks the weights, subtracting each one from the scaled draw until the rest falls inside a
// weight. With weights 0.7 and 0.3, a draw of 0.8 is not below 0.7, leaves about 0.1, and that is
// below 0.3, so the result is 1. The weights need not add up to 1, because the draw is scaled by
// their total.
float BossController::ChooseWithValue(const std::vector<float>& probs, float value) {
    float total = 0;
    for (float weight : probs) {
        total += weight;
    }
    float r = value * total;
    for (size_t i = 0; i < probs.size(); ++i) {
        if (r < probs[i]) {
            return static_cast<float>(i);
        }
        r -= probs[i];
    }
    // Reached when the draw equals the total or rounding leaves a remainder; an empty list gives
    // -1.
    return static_cast<float>(probs.size()) - 1;
}

void BossController::MainCharacterDie() {
    if (auto* collider = GetComponent<engine::Collider2D>()) {
        collider->SetEnabled(false);
    }
}

void BossController::Die() {
    StartRoutine(DieRoutine());
}

// --- Movement ---------------------------------------------------------------------

void BossController::MoveToRandomPosition(int count) {
    // Each draw is independent, so the boss may get the position it already holds.
    const int index = engine::Random::Range(0, count);
    const Vec3 target = bossManager->listPos[static_cast<size_t>(index)]->GetTransform().Position();
    moveTween = GetWorld().Tweens().Move(ObjectHandle(), target, moveSpeed);
}

Routine BossController::MoveRoutine() {
    if (isDie) {
        co_return;
    }
    const bool large = idBoss >= kFirstLargeBoss;
    MoveToRandomPosition(large ? kPositionsLargeBoss : kPositionsSmallBoss);
    // The wait runs alongside the tween, not after it, so a moveSpeed longer than this delay lets
    // the next step begin while the boss is still moving.
    co_await WaitSeconds(timeDelay_Move);
    if (large) {
        MoveToRandomPosition(kPositionsLargeBoss);
        co_await WaitSeconds(timeDelay_Move);
    }
    const float c = Choose(kSkillWeights);
    // The exact float comparison works because Choose returns a whole index.
    if (c == 0) {
        Attack_Skill_0();
    } else {
        Attack_Skill_1();
    }
    co_await WaitSeconds(timeDelay_Skill);
    // Each cycle is a new routine, so playIE must be replaced here for DieRoutine to stop the
    // current one.
    playIE = StartRoutine(MoveRoutine());
}

// --- Death ------------------------------------------------------------------------

Routine BossController::DieRoutine() {
    Sounds::Post(this, Sounds::BossDeath, inforSound);
    // Spawned before the boss is moved to the death place, so the effect appears where it was
    // beaten.
    SmartPool::Spawn(*effectBotDie, PointPosition(2), Quat::Identity());
    co_await WaitSeconds(0.2f);
    co_await WaitSeconds(0.5f);

    isDie = true;
    // A move tween still under way would carry the dead boss away from its place.
    GetWorld().Tweens().Kill(moveTween);
    // A duration of 0 makes this a jump rather than a glide.
    GetWorld().Tweens().Move(ObjectHandle(), bossManager->listPosDie->GetTransform().Position(), 0);
    StopRoutine(playIE);
    co_await WaitSeconds(0.5f);

    HandOverOrWin();
}

// Deactivating the boss ends its routines, so this comes last in DieRoutine. As a plain function,
// it still runs on to post the event or show the win after SetActive(false).
void BossController::HandOverOrWin() {
    int32_t next = 0;
    if (Levels::NextBoss(idLevel, idBoss, next)) {
        GetObject().SetActive(false);
        // The boss manager spawns boss n + 1 on OnNextBoss n (level 15 posts -1 for boss 0).
        EventDispatcherExtension::PostEvent(this, EventID::OnNextBoss, next - 1);
        return;
    }
    EventDispatcherExtension::PostEvent(this, EventID::OnDieBoss);
    GetObject().SetActive(false);
    if (GameOverHooks::showWin) {
        GameOverHooks::showWin();
    }
}

// --- Skills -----------------------------------------------------------------------

Vec3 BossController::PointPosition(size_t i) const {
    return listTransformSkill[i]->GetTransform().Position();
}

Routine BossController::delay_Skill_0() {
    return FireVolleys(0);
}

Routine BossController::delay_Skill_1() {
    return FireVolleys(1);
}

Routine BossController::FireVolleys(int skill) {
    // A missing table gives a null pattern, just as a dead boss does below. isDie is read once,
    // when the routine is created, so a later death does not change the pattern chosen.
    const ShotPattern* pattern = volleyTable ? volleyTable->Find(idBoss, skill) : nullptr;
    return PlayShotPattern(isDie ? nullptr : pattern, {this, listSkill, listTransformSkill, &inforSound});
}
