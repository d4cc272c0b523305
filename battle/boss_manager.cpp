#include "battle/boss_manager.h"

#include "core/event_callback.h"
#include "core/event_dispatcher.h"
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
    t = &GetTransform();
    imgIconBoss = iconBoss->GetComponent<engine::Image>();
    idLevel = ReadLevel(GetWorld().Prefs());
    SelectBoss(idLevel);
}

int32_t BossManager::ReadLevel(const engine::PrefsStore& prefs) {
    const int32_t level = PrefsKeys::GetIdLevel(prefs);
    return level < 0 || level > kLastLevel ? 0 : level;
}

void BossManager::SelectBoss(int32_t level) {
    int32_t b = 0;
    if (level >= 0 && level <= 7) {
        b = level;
    } else if (level >= 8 && level <= 15) {
        b = level - 8;
    } else if (level >= 16 && level <= kLastLevel) {
        b = level - 16;
    } else {
        return; // no boss above the last level
    }
    Spawn(b);
    engine::Image* image = imgIconBoss.Get();
    image->sprite = listIconBoss[static_cast<size_t>(b)];
    image->SetNativeSize();
}

void BossManager::NextBoss(int32_t n) {
    const int32_t b = n + 1;
    // An event payload is not authored data: a number without a boss spawns nothing.
    if (b < 0 || static_cast<size_t>(b) >= listBoss.size()) {
        return;
    }
    Spawn(b);
    imgIconBoss->sprite = listIconBoss[static_cast<size_t>(b)];
}

void BossManager::Spawn(int32_t b) {
    const engine::Quat rotation =
        b == kTurnedBoss ? engine::Quat::Euler(0, 180, 0) : engine::Quat::Identity();
    objBoss = GetWorld().Instantiate(*listBoss[static_cast<size_t>(b)], t->Position(), rotation);
    objBoss->SetParent(&GetObject(), true);
}
