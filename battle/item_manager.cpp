/*
 * Start begins a wait in delay_InstanceItem, which then calls InstanceItem; that spawns an item
 * and starts the next wait, so the two methods keep each other going without a loop.
 */
#include "battle/item_manager.h"

#include "core/smart_pool.h"
#include "engine/random.h"

ItemManager::ItemManager() {
    RegisterHandler("InstanceItem", [this](int) { InstanceItem(); });
}

void ItemManager::Start() {
    StartRoutine(delay_InstanceItem());
}

engine::Routine ItemManager::delay_InstanceItem() {
    int seconds = engine::Random::Range(10, 15); // 10 to 14 whole seconds
    co_await engine::WaitSeconds(static_cast<float>(seconds));
    InstanceItem();
}

void ItemManager::InstanceItem() {
    float y = engine::Random::Range(-kMaxHeight, kMaxHeight);
    // The integer upper bound is excluded: i is 0 to 4.
    int i = engine::Random::Range(0, 5);
    (void)SmartPool::Spawn(*listItem[static_cast<size_t>(i)], {kEnterX, y, 0}, engine::Quat::Identity());
    StartRoutine(delay_InstanceItem());
}
