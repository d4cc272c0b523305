// The shop's detail panel: name, price and the four stats of the shown card.
//
//   auto* panel = object->AddComponent<UIMananger>();
//   panel->txtName = nameText;  panel->txtPrice = priceText;  ...
//
// It knows nothing of the shop: it listens for OnDragCardCharacter from its
// start step on and writes the Info it carries. The price reads "FREE" for 0,
// else the digits and " $" ("30000 $"); the stats are plain digits.
//
// Lifetime: a component of "Shop"; its labels are widgets of the same scene.
// It must start before the shop draws its first card (the scene builds it first).
#pragma once

#include "core/event_id.h"
#include "engine/component.h"
#include "engine/ui.h"

#include <string>

class UIMananger : public engine::Component {
public:
    BOSSFALL_COMPONENT(UIMananger)

    engine::ComponentRef<engine::Text> txtName;
    engine::ComponentRef<engine::Text> txtPrice;
    engine::ComponentRef<engine::Text> txtValueAttack;
    engine::ComponentRef<engine::Text> txtValueDefence;
    engine::ComponentRef<engine::Text> txtValueHp;
    engine::ComponentRef<engine::Text> txtValueMana;

    void Start() override;

    void OnDragCardCharacter(const Observer::Info& info);

    // "FREE" for a price of 0, else the digits followed by " $".
    static std::string PriceText(int32_t price);
};
