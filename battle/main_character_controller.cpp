/*
 * Turns touches, keys, events and named handlers into changes of one shared set of stats and
 * flags. While the fighter lives, each frame moves it by finger first and then by keys. Hits,
 * pick-ups and skills change the bars through ChangeHP and ChangeMana, and whatever takes time
 * runs as a routine on this component. Such a routine clears its flag or effect only after its
 * last wait, so Revival has to reset what the deactivation at the end of delay_Die cut short.
 * Start must run before the first Update, because it caches the transform and loads the stats.
 */
#include "battle/main_character_controller.h"

#include "battle/fighter_skills.h"

#include "core/event_dispatcher.h"
#include "core/game_over_hooks.h"
#include "core/smart_pool.h"
#include "core/sounds.h"
#include "engine/animator.h"
#include "engine/deterministic_math.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <limits>

using Observer::EventCallback;
using Observer::EventDispatcherExtension;
using Observer::EventID;

// The handlers ignore their int argument. The revive hook captures no fighter: it looks one up in
// the world it is given at the time of the call, so it holds no pointer to a fighter of an earlier
// battle.
MainCharacterController::MainCharacterController() {
    RegisterHandler("Attack_Skill_0", [this](int) { Attack_Skill_0(); });
    RegisterHandler("Attack_Skill_1", [this](int) { Attack_Skill_1(); });
    RegisterHandler("Attack_Skill_2", [this](int) { Attack_Skill_2(); });
    RegisterHandler("Attack_Skill_3", [this](int) { Attack_Skill_3(); });
    RegisterHandler("Attack_Skill_4", [this](int) { Attack_Skill_4(); });
    RegisterHandler("Revival", [this](int) { Revival(); });
    // The game-over popup revives the fighter after a watched video.
    GameOverHooks::reviveFighter = [](engine::World& world) {
        if (auto* fighter = world.FindComponent<MainCharacterController>()) {
            fighter->Revival();
        }
    };
}

// --- start and frame ------------------------------------------------------------

void MainCharacterController::Start() {
    mousePos = GetTransform().Position();
    t = &GetTransform();
    animationCharacter = GetComponent<engine::Animator>();

    EventDispatcherExtension::RegisterListener(
        this, EventID::OnPickItem, EventCallback::Typed<int32_t>(this, [this](int32_t id) { TakeItem(id); }));
    EventDispatcherExtension::RegisterListener(
        this, EventID::OnSkillBoss,
        EventCallback::Typed<int32_t>(this, [this](int32_t damge) { TakeDamge(damge); }));
    EventDispatcherExtension::RegisterListener(this, EventID::OnDieBoss,
                                               EventCallback::NoPayload(this, [this] { BossDie(); }));

    // The stats come first, because regenerateManaPerSecond is filled by LoadStat and the routine
    // takes its amount by value when it starts.
    LoadStat(idMainCharacter);
    RegenManaPerSecond(regenerateManaPerSecond);
}

void MainCharacterController::Update() {
    if (!isDie) {
        // The finger goes first: a finger move drops the key target, so without held keys
        // MoveByKeys then returns at once and does not pull the fighter back to an old target.
        Move();
        MoveByKeys();
    }
}

void MainCharacterController::Move() {
    engine::World& world = GetWorld();
    const engine::InputState& input = world.Input();
    if (input.TouchCount() == 0) {
        return;
    }
    const engine::Touch& touch = input.GetTouch(0);
    // A finger that landed on a button steers nothing, also once it slides off it.
    if (engine::IsPointerOverWidget(world, touch.position) ||
        engine::TouchBeganOverWidget(world, touch.fingerId)) {
        return;
    }
    if (touch.phase != engine::TouchPhase::Moved) {
        return; // a resting finger leaves the fighter where it is
    }
    // Whole-pixel division: a 1280 pixel wide screen gives 2560 / 3 = 853, so a touch at x 852
    // steers and one at 853 does not.
    const float limit = static_cast<float>(2 * input.screenWidth / 3);
    if (!(touch.position.x < limit)) {
        return;
    }
    mousePos = world.MainCamera().ScreenToWorld({touch.position.x, touch.position.y, 0}, input.screenWidth,
                                                input.screenHeight);
    // The share of the remaining distance covered this frame, not a fixed step: moveSpeed 5 at
    // 0.02 s gives 0.1, so a gap of 3 units shrinks by 0.3. The cap at 1 keeps a long frame from
    // overshooting the target, which lies one unit below the finger.
    const float k = std::clamp(moveSpeed * world.Time().DeltaTime(), 0.0f, 1.0f);
    const engine::Vec3 target{mousePos.x, mousePos.y - 1, 0};
    const engine::Vec3 position = t->Position();
    t->SetPosition(position + (target - position) * k);
    keyTargetActive = false; // the finger leads now
}

namespace {

// The direction the keys and the stick ask for, x right and y up, at most 1 long.
engine::Vec2 SteeringOf(const engine::InputState& input) {
    using engine::Key;
    // Opposite keys cancel out, and the stick adds to the keys. Only a sum longer than 1 is scaled
    // down: Right and Up give (1, 1), which becomes about (0.71, 0.71), while a half-pushed stick
    // keeps its length of 0.5 and steers at half speed.
    engine::Vec2 d{};
    d.x += (input.GetKey(Key::Right) || input.GetKey(Key::D)) ? 1.0f : 0.0f;
    d.x -= (input.GetKey(Key::Left) || input.GetKey(Key::A)) ? 1.0f : 0.0f;
    d.y += (input.GetKey(Key::Up) || input.GetKey(Key::W)) ? 1.0f : 0.0f;
    d.y -= (input.GetKey(Key::Down) || input.GetKey(Key::S)) ? 1.0f : 0.0f;
    d.x += input.padStick.x;
    d.y += input.padStick.y;
    const float length = engine::Sqrt(d.x * d.x + d.y * d.y);
    return length > 1 ? engine::Vec2{d.x / length, d.y / length} : d;
}

} // namespace

void MainCharacterController::MoveByKeys() {
    engine::World& world = GetWorld();
    const engine::InputState& input = world.Input();
    const engine::Vec2 steer = SteeringOf(input);
    const bool steering = steer.x != 0 || steer.y != 0;
    // Released keys do not stop the fighter at once; it goes on until it reaches the target they
    // left behind.
    if (!steering && !keyTargetActive) {
        return;
    }
    const float dt = world.Time().DeltaTime();
    const engine::Vec3 position = t->Position();
    if (steering) {
        // A fresh target starts at the fighter itself, so the first key press after a finger move
        // or an arrival does not make it jump towards an outdated point.
        if (!keyTargetActive) {
            keyTarget = {position.x, position.y, 0};
            keyTargetActive = true;
        }
        // The same area a finger steers in: the left two thirds of the screen, top to bottom.
        const engine::Camera& camera = world.MainCamera();
        const float limit = static_cast<float>(2 * input.screenWidth / 3);
        // Screen y grows downwards here, so the bottom edge (y = screenHeight) gives the lower
        // world bound and y = 0 the upper one. Swapping them would hand std::clamp a low bound
        // above the high one, which is undefined.
        const engine::Vec3 low = camera.ScreenToWorld({0, static_cast<float>(input.screenHeight), 0},
                                                      input.screenWidth, input.screenHeight);
        const engine::Vec3 high = camera.ScreenToWorld({limit, 0, 0}, input.screenWidth, input.screenHeight);
        keyTarget.x = std::clamp(keyTarget.x + steer.x * moveSpeed * dt, low.x, high.x);
        keyTarget.y = std::clamp(keyTarget.y + steer.y * moveSpeed * dt, low.y, high.y);
    }
    // The same follow rule as in Move. Only the target is held inside the area; the fighter closes
    // a share of the gap each frame and so trails behind it.
    const float k = std::clamp(moveSpeed * dt, 0.0f, 1.0f);
    t->SetPosition(position + (keyTarget - position) * k);
    const engine::Vec3 left = keyTarget - t->Position();
    // Following by shares only creeps ever closer, so arrival is a tolerance: a squared distance
    // below 1e-6 means less than 0.001 units left. While keys are held the target stays active
    // even at zero distance.
    if (!steering && left.x * left.x + left.y * left.y + left.z * left.z < 1e-6f) {
        keyTargetActive = false; // arrived
    }
}

void MainCharacterController::LoadStat(int32_t id) {
    // The index is not checked here: id must be a valid row, and statCharacterList must be set
    // before Start. The values are copied, so battle changes stay in this component.
    const StatCharacterInformation& s = statCharacterList->statCharacterInformation[static_cast<size_t>(id)];
    statAttack = s.statAttack;
    statDefence = s.statDefence;
    statHP = s.statHP;
    statMana = s.statMana;
    statHPMax = s.statHPMax;
    statManaMax = s.statManaMax;
    regenerateManaPerSecond = s.regenerateManaPerSecond;
    manaCostSkill0 = s.manaCostSkill0;
    manaCostSkill1 = s.manaCostSkill1;
    manaCostSkill2 = s.manaCostSkill2;
    manaCostSkill3 = s.manaCostSkill3;
    manaCostSkill4 = s.manaCostSkill4;
    moveSpeed = s.moveSpeed;
    isArmor = s.isArmor;
}

// --- health and mana ------------------------------------------------------------

namespace {

// The fighter's health and mana saturate at the ends of 32 bits: a posted damage of
// -2147483648 or a heal on top of a huge health is a full bar, never a wrap to death.
int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

void MainCharacterController::ChangeHP(int32_t valueHP) {
    // The sum is formed in 64 bits, so it cannot overflow before it is saturated. Health may drop
    // below zero: 30 with a change of -50 posts -20 to the bar and then starts the death routine.
    statHP = Saturated(static_cast<int64_t>(statHP) + valueHP);
    EventDispatcherExtension::PostEvent(this, EventID::OnChangeBarHpMC,
                                        Observer::UIHpMain{statHP, statHPMax});
    if (statHP <= 0) {
        Die();
    }
}

void MainCharacterController::ChangeMana(int32_t valueMana) {
    // Only the top is capped at the fighter's maximum: 95 plus 10 with a maximum of 100 gives 100.
    // Nothing stops the value at zero, so the skills compare mana with the cost before they pass a
    // negative amount.
    statMana = std::min(Saturated(static_cast<int64_t>(statMana) + valueMana), statManaMax);
    EventDispatcherExtension::PostEvent(this, EventID::OnChangeBarManaMC,
                                        Observer::UIManaMain{statMana, statManaMax});
}

void MainCharacterController::RegenManaPerSecond(int32_t amount) {
    StartRoutine(delay_regen_mana(amount));
}

// The wait comes first, so the first mana arrives a second after the start. The loop has no exit
// of its own and ends with the object's deactivation; starting a second one while the first still
// runs would double the regeneration.
engine::Routine MainCharacterController::delay_regen_mana(int32_t amount) {
    for (;;) {
        co_await engine::WaitSeconds(1.0f);
        if (statMana < statManaMax) {
            ChangeMana(amount);
        }
    }
}

void MainCharacterController::TakeDamge(int32_t damge) {
    // The isDie check matters beyond saving work: another hit at zero health would make ChangeHP
    // start a second death routine. Widening before the negation keeps -2147483648 from
    // overflowing.
    if (!isDie && !isArmor) {
        ChangeHP(Saturated(-static_cast<int64_t>(damge)));
    }
}

// --- items ----------------------------------------------------------------------

void MainCharacterController::TakeItem(int32_t idItem) {
    // A dying fighter takes nothing: the death routine deactivates it before any
    // effect routine could end, and an armour routine cut short that way would
    // leave isArmor set for good (the item itself still credits its coins).
    if (isDie) {
        return;
    }
    switch (idItem) {
    case 0:
        // Passing the missing amount lands exactly on the maximum: 320 of 500 gives a change of
        // 180. ChangeHP has no upper cap of its own, so a fixed heal here could exceed the
        // maximum.
        ChangeHP(Saturated(static_cast<int64_t>(statHPMax) - statHP));
        StartRoutine(delay_Item_Hp());
        break;
    case 1:
        ChangeMana(Saturated(static_cast<int64_t>(statManaMax) - statMana));
        StartRoutine(delay_Item_Mana());
        break;
    case 2:
        ChangeHP(Saturated(static_cast<int64_t>(statHPMax) - statHP));
        ChangeMana(Saturated(static_cast<int64_t>(statManaMax) - statMana));
        StartRoutine(delay_Item_RegenAll());
        break;
    case 3:
        // Only the effect is shown here; the coins are credited through the item's own event.
        StartRoutine(delay_Item_Coin());
        break;
    case 4:
        StartRoutine(delay_Item_Armor());
        break;
    default:
        break;
    }
}

// The four delay_Item routines below that return this one are plain functions; the waiting happens
// in this coroutine. If it is ended during the wait, the effect stays visible until Revival hides
// it.
engine::Routine MainCharacterController::ShowEffectFor(int index, float seconds) {
    SetEffect(index, true);
    co_await engine::WaitSeconds(seconds);
    SetEffect(index, false);
}

engine::Routine MainCharacterController::delay_Item_Hp() {
    return ShowEffectFor(kEffectHp, 2.0f);
}
engine::Routine MainCharacterController::delay_Item_Mana() {
    return ShowEffectFor(kEffectMana, 2.0f);
}
engine::Routine MainCharacterController::delay_Item_RegenAll() {
    return ShowEffectFor(kEffectRegenAll, 2.0f);
}
engine::Routine MainCharacterController::delay_Item_Coin() {
    return ShowEffectFor(kEffectCoin, 2.0f);
}

// TakeDamge reads isArmor, so hits during these 10 seconds are dropped whole, not reduced.
engine::Routine MainCharacterController::delay_Item_Armor() {
    isArmor = true;
    SetEffect(kEffectArmor, true);
    co_await engine::WaitSeconds(10.0f);
    SetEffect(kEffectArmor, false);
    isArmor = false; // also when a later pick-up's armour is still running
}

void MainCharacterController::SetEffect(int index, bool visible) {
    if (engine::Object* effect = effectItem[static_cast<size_t>(index)].Get()) {
        effect->SetActive(visible);
    }
}

// --- end of the battle, death and revival ---------------------------------------

void MainCharacterController::BossDie() {
    if (auto* collider = GetComponent<engine::Collider2D>()) {
        collider->SetEnabled(false);
    }
}

void MainCharacterController::Die() {
    StartRoutine(delay_Die());
}

engine::Routine MainCharacterController::delay_Die() {
    // Set before the first wait, so that steering, hits and pick-ups are refused for the whole
    // death sequence.
    isDie = true;
    EventDispatcherExtension::PostEvent(this, EventID::OnDieMainCharacter);
    SetEffect(kEffectDie, true);
    co_await engine::WaitSeconds(0.2f);

    GetWorld().SetTimeScale(0.5f);
    co_await engine::WaitSeconds(1.2f);

    // Normal speed has to return before the deactivation below, since this routine is what
    // restores it and would not run on afterwards.
    GetWorld().SetTimeScale(1.0f);
    co_await engine::WaitSeconds(0.3f);

    if (GameOverHooks::openRevivalDialog) {
        GameOverHooks::openRevivalDialog();
    }
    // Must stay last: deactivating the object ends its routines, this one included, so a step
    // placed after a later wait would never run.
    GetObject().SetActive(false);
}

void MainCharacterController::Revival() {
    // The death effect has index 5 and lies outside the loop below, which covers only the item
    // effects 0 to 4.
    SetEffect(kEffectDie, false);
    isDie = false;
    // The deactivation ended every item routine before it hid its effect or, for
    // armour, cleared isArmor: a revived fighter shows no item effect and has no
    // armour that no running routine holds.
    for (int e = kEffectHp; e <= kEffectArmor; ++e) {
        SetEffect(e, false);
    }
    isArmor = false;
    // A fighter that died while a skill ran would otherwise never cast again:
    // the skill's routine ended with the deactivation before clearing its flag.
    isDoingSkill = false;
    isDoingSkill0 = false;
    // The old regeneration loop ended with the deactivation. The object must be active again by
    // now for the new one to run.
    RegenManaPerSecond(regenerateManaPerSecond);
    // Both values are set directly, so the two bar events have to be posted by hand here; ChangeHP
    // and ChangeMana would otherwise do that.
    statHP = statHPMax;
    statMana = statManaMax;
    EventDispatcherExtension::PostEvent(this, EventID::OnChangeBarHpMC,
                                        Observer::UIHpMain{statHPMax, statHPMax});
    EventDispatcherExtension::PostEvent(this, EventID::OnChangeBarManaMC,
                                        Observer::UIManaMain{statManaMax, statManaMax});
}

// --- skills ---------------------------------------------------------------------

void MainCharacterController::Attack_Skill_0() {
    StartRoutine(delay_Skill_0());
}
void MainCharacterController::Attack_Skill_1() {
    StartRoutine(delay_Skill_1());
}
void MainCharacterController::Attack_Skill_2() {
    StartRoutine(delay_Skill_2());
}
void MainCharacterController::Attack_Skill_3() {
    StartRoutine(delay_Skill_3());
}
void MainCharacterController::Attack_Skill_4() {
    StartRoutine(delay_Skill_4());
}

engine::Routine MainCharacterController::delay_Skill_0() {
    // Checked when the routine starts, before anything is spent or shown: a refused cast costs no
    // mana and plays no animation or sound.
    if (isDoingSkill || statMana < manaCostSkill0) {
        co_return;
    }
    // The flag guards only the animation trigger. A further cast of skill 0 or 1 while it is set
    // still pays its mana and fires its own pattern.
    if (!isDoingSkill0) {
        isDoingSkill0 = true;
        FireTrigger(strSkill0);
    }
    // Paid at the tap, not at the release, so casts that overlap cannot spend the same mana: with
    // 50 mana and a cost of 20, two casts leave 10 and a third is refused.
    ChangeMana(-manaCostSkill0);
    co_await engine::WaitSeconds(skillTable->Timing(0).release);

    Sounds::Post(this, Sounds::FighterSkill0, inforSound);
    FirePattern(0);
    // With a recover of 0 there is no second wait, and the flag clears in the same step as the
    // release.
    if (const float recover = skillTable->Timing(0).recover; recover > 0) {
        co_await engine::WaitSeconds(recover);
    }

    isDoingSkill0 = false;
}

engine::Routine MainCharacterController::delay_Skill_1() {
    if (isDoingSkill || statMana < manaCostSkill1) {
        co_return;
    }
    // Skill 1 shares both the flag and the trigger strSkill0 with skill 0, so whichever is cast
    // first starts the animation for both.
    if (!isDoingSkill0) {
        isDoingSkill0 = true;
        FireTrigger(strSkill0);
    }
    ChangeMana(-manaCostSkill1);
    co_await engine::WaitSeconds(skillTable->Timing(1).release);

    Sounds::Post(this, Sounds::FighterSkill1, inforSound);
    FirePattern(1);
    if (const float recover = skillTable->Timing(1).recover; recover > 0) {
        co_await engine::WaitSeconds(recover);
    }

    isDoingSkill0 = false;
}

engine::Routine MainCharacterController::delay_Skill_2() {
    if (isDoingSkill || statMana < manaCostSkill2) {
        co_return;
    }
    // Unlike the quick skills, this flag shuts out all five skills until the recover time has
    // passed. Quick casts already past their own check still release their shots.
    isDoingSkill = true;
    FireTrigger(strSkill2);
    ChangeMana(-manaCostSkill2);
    Sounds::Post(this, Sounds::FighterSkill2Cast, inforSound);
    co_await engine::WaitSeconds(skillTable->Timing(2).release);

    Sounds::Post(this, Sounds::FighterSkill2Release, inforSound);
    // The spawn point is read after the wait, so the skill leaves from where the fighter is at the
    // release, not where it was at the tap.
    SpawnSkill(2, SpawnPoint(2));
    if (const float recover = skillTable->Timing(2).recover; recover > 0) {
        co_await engine::WaitSeconds(recover);
    }
    isDoingSkill = false;
}

engine::Routine MainCharacterController::delay_Skill_3() {
    if (isDoingSkill || statMana < manaCostSkill3) {
        co_return;
    }
    isDoingSkill = true;
    // Trigger names and skill numbers do not match from here on: skill 3 plays strSkill1 and skill
    // 4 plays strSkill3.
    FireTrigger(strSkill1);
    ChangeMana(-manaCostSkill3);
    co_await engine::WaitSeconds(skillTable->Timing(3).release);

    Sounds::Post(this, Sounds::FighterSkill3, inforSound);
    SpawnSkill(3, SpawnPoint(3));
    if (const float recover = skillTable->Timing(3).recover; recover > 0) {
        co_await engine::WaitSeconds(recover);
    }
    isDoingSkill = false;
}

engine::Routine MainCharacterController::delay_Skill_4() {
    if (isDoingSkill) {
        co_return; // mana plays no part in skill 4
    }
    isDoingSkill = true;
    FireTrigger(strSkill3);
    // Skill 4 spawns its effect at the cast rather than at the release, and hangs it on the right
    // hand so that it moves along during the wait. Without a hand it stays unparented.
    engine::Object* effect = SpawnSkill(4, SpawnPoint(4));
    if (engine::Object* hand = handRight.Get()) {
        effect->SetParent(hand, true);
    }
    Sounds::Post(this, Sounds::FighterSkill4, inforSound);
    co_await engine::WaitSeconds(skillTable->Timing(4).release);

    // The missing amounts are worked out after the wait, so damage taken and mana gained since the
    // tap are included and both bars end exactly full.
    ChangeHP(Saturated(static_cast<int64_t>(statHPMax) - statHP));
    ChangeMana(Saturated(static_cast<int64_t>(statManaMax) - statMana));
    if (const float recover = skillTable->Timing(4).recover; recover > 0) {
        co_await engine::WaitSeconds(recover);
    }

    isDoingSkill = false;
}

void MainCharacterController::FireTrigger(const std::string& trigger) {
    if (animationCharacter) {
        animationCharacter->SetTrigger(trigger);
    }
}

engine::Vec3 MainCharacterController::SpawnPoint(int n) const {
    // Neither the index nor the reference is checked: n must be 0 to 4, and the template must have
    // set that spawn point.
    return listTransformSkill[static_cast<size_t>(n)]->GetTransform().Position();
}

engine::Object* MainCharacterController::SpawnSkill(int skill, engine::Vec3 position) {
    return SmartPool::Spawn(*listSkill[static_cast<size_t>(skill)], position, engine::Quat::Identity());
}

void MainCharacterController::FirePattern(int skill) {
    // A fighter without a pattern of its own fires nothing; its sound has played.
    const ShotPattern* pattern = skillTable->Find(idMainCharacter, skill);
    if (pattern) {
        // The volleys run as a routine of their own, so the calling skill goes on to its recover
        // wait without waiting for the last volley. Both end if the fighter is deactivated.
        StartRoutine(PlayShotPattern(pattern, {this, listSkill, listTransformSkill, &inforSound}));
    }
}
