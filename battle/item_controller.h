// One pick-up item: drifts leftwards along its own x axis, returns itself to
// the pool when its life time runs out, and is taken by touching the fighter.
//
// Taking it requests sound {2, 2}, posts OnPickItem with idItem (the fighter
// applies it) and, for the coin item (id 3), OnChangeCoin with valueItemCoin;
// then the item goes back to the pool. Contacts with any other tag are ignored.
//
//   engine::Object* item = SmartPool::Spawn(lib.At("item_3"), {7, y, 0}, engine::Quat::Identity());
//
// Lifetime: pooled; lifeTime is reset to lifeTimeMax on every hand-out.
#pragma once

#include "core/event_id.h"
#include "engine/component.h"

#include <cstdint>

class ItemController final : public engine::Component {
public:
    BOSSFALL_COMPONENT(ItemController)

    static constexpr int32_t kCoinItem = 3;

    int32_t idItem = 0;
    float speed = 0;
    float lifeTime = 0;
    float lifeTimeMax = 0;
    int32_t valueItemCoin = 0;
    ItemController* itemController = nullptr;
    Observer::InforSound inforSound{};

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Object& other) override;

    // Ages the item by one frame and moves it, or returns it once its time is up.
    void Life();
    // One frame of drift along the local negative x axis.
    void Move();
};
