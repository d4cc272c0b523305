// Hands out the battle's pick-up items: one random item every 10 to 14
// seconds of game time, entering at the right edge (x = 7) at a random height.
//
//   auto* items = world.CreateObject("ItemManager")->AddComponent<ItemManager>();
//   items->listItem = {&lib.At("item_0"), ..., &lib.At("item_4")};
//
// Exactly one wait is pending at any time: each hand-out starts the next
// routine and the old one ends. The routine runs for the whole battle, also
// after the fighter or the boss has died; a time scale of 0 holds it.
//
// Lifetime: a scene component; deactivating its object ends the routine.
// The item templates must outlive the scene.
#pragma once

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/template.h"

#include <vector>

class ItemManager : public engine::Component {
public:
    BOSSFALL_COMPONENT(ItemManager)

    ItemManager();

    std::vector<const engine::Template*> listItem; // index = item id; at least 5
    float delayTimeInstance = 0;                   // authored; the interval is fixed

    void Start() override;

    // Hands out one random item and starts the next wait.
    void InstanceItem();

    static constexpr float kEnterX = 7.0f;
    static constexpr float kMaxHeight = 1.9f;

private:
    engine::Routine delay_InstanceItem();
};
