/*
 * Start collects what a spawn needs and then selects the boss of the stored level; from there each
 * OnNextBoss event moves the fight on. Both routes meet in Spawn, which creates the boss, while
 * the caller sets the portrait. One boss number indexes both listBoss and listIconBoss, so the two
 * lists must keep the same order.
 */
#include "battle/boss_manager.h"

#include "core/event_callback.h"
#include "core/event_dispatcher.h"
#include "core/levels.h"
#include "core/prefs_keys.h"
#include "engine/ui.h"
#include "engine/world.h"

using Observer::EventCallback;
using Observer::EventDispatcherExtension;
using Observer::EventID;

BossManager::BossManager() {
    RegisterHandler("SelectBoss", [this](int level) { SelectBoss(level); });
    RegisterHandler("NextBoss", [this](int n) { NextBoss(n); });
}

void BossManager::Start() {
    EventDispatcherExtension::RegisterListener(
        this, EventID::OnNextBoss, EventCallback::Typed<int32_t>(this, [this](int32_t n) { NextBoss(n); }));
    // The transform and the portrait image must be resolved before SelectBoss below, because it
    // reads both.
    t = &GetTransform();
    imgIconBoss = iconBoss->GetComponent<engine::Image>();
    idLevel = PrefsKeys::GetIdLevel(GetWorld().Prefs());
    SelectBoss(idLevel);
}

void BossManager::SelectBoss(int32_t level) {
    if (!Levels::IsLevel(level)) {
        return; // a call with a number that is no level spawns nothing
    }
    const int32_t b = Levels::BossesOf(level).First();
    Spawn(b);
    engine::Image* image = imgIconBoss.Get();
    image->sprite = listIconBoss[static_cast<size_t>(b)];
    image->SetNativeSize();
}

void BossManager::NextBoss(int32_t n) {
    // In 64 bits: NextBoss(2147483647) names no boss instead of overflowing.
    const int64_t b = static_cast<int64_t>(n) + 1;
    // An event payload is not authored data: a number without a boss spawns nothing.
    if (b < 0 || static_cast<uint64_t>(b) >= listBoss.size()) {
        return;
    }
    // With eight bosses, NextBoss(6) gets here with b = 7, while NextBoss(7) gives 8 and has
    // already returned.
    Spawn(static_cast<int32_t>(b));
    imgIconBoss->sprite = listIconBoss[static_cast<size_t>(b)];
}

void BossManager::Spawn(int32_t b) {
    const engine::Quat rotation =
        b == kTurnedBoss ? engine::Quat::Euler(0, 180, 0) : engine::Quat::Identity();
    objBoss = GetWorld().Instantiate(*listBoss[static_cast<size_t>(b)], t->Position(), rotation);
    objBoss->SetParent(&GetObject(), true);
}
