/*
 * Each frame Life either ages and moves the item or returns it to the pool; a touch by the fighter
 * also ends in the pool. The frame that uses up lifeTime still moves the item, and the next one
 * despawns it: with lifeTimeMax 1 and frames of 0.5, the third frame returns it.
 */
#include "battle/item_controller.h"

#include "core/event_dispatcher.h"
#include "core/object_tags.h"
#include "core/smart_pool.h"
#include "core/sounds.h"
#include "engine/world.h"

#include <string>

void ItemController::Awake() {
    // Life reads lifeTime through this pointer, so it must be set before the first Update.
    itemController = GetComponent<ItemController>();
}

void ItemController::OnEnable() {
    lifeTime = lifeTimeMax;
}

void ItemController::Update() {
    Life();
}

void ItemController::Life() {
    if (itemController->lifeTime > 0) {
        itemController->lifeTime -= GetWorld().Time().DeltaTime();
        Move();
    } else {
        SmartPool::Despawn(GetObject());
    }
}

void ItemController::Move() {
    GetTransform().Translate({-speed * GetWorld().Time().DeltaTime(), 0, 0});
}

void ItemController::OnTriggerEnter2D(engine::Object& other) {
    // An item already taken this frame (a second contact found in the same
    // step) is back in the pool and pays nothing more.
    if (!other.CompareTag(ObjectTags::kFighter) || !GetObject().ActiveInHierarchy()) {
        return;
    }
    Sounds::Post(this, Sounds::ItemPickup, inforSound);
    Observer::EventDispatcherExtension::PostEvent(this, Observer::EventID::OnPickItem, idItem);
    // A coin is announced twice, by its id like other items and then by its value.
    if (idItem == kCoinItem) {
        Observer::EventDispatcherExtension::PostEvent(this, Observer::EventID::OnChangeCoin, valueItemCoin);
    }
    SmartPool::Despawn(GetObject());
}
