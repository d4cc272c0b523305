// The shop: the status of every fighter card, buying and choosing the fighter
// for battle, and the drawing of the shown card (preview, buttons, card images).
//
//   auto* shop = object->AddComponent<ShopManager>();
//   shop->statCharacterList = &StatCharacterList::Default();   // card i = entry i
//   shop->shadowGame = fadeLayer;                              // active, Animator "hide"/"show"
//   shop->listSkinCharacter = {...};  shop->listCard = {...};  // one per card
//   shop->ButtonBuy = buy;  shop->ButtonSelect = select;  shop->ButtonActive = inUse;
//   buyButton->Bind(shop, "ClickBtnBuy");
//
// Card status, stored under "ShopManagerlistIdStatusCard" + index: 0 locked
// (buy button, locked image), 1 owned (select button), 2 owned and chosen for
// battle (in-use mark). A fresh store reads 2 for card 0 and 0 for the others;
// the store is written only when a status changes, by buy and select.
//
// The carousel writes idCardShow every frame (screens/list_box.h); the shop
// draws the card again only when it differs from the one drawn last. Drawing
// a card posts its Info for the detail panel (screens/ui_mananger.h) and the
// sound {1, 3}.
//
// Buy refuses, with the sound {1, 1} and no other change, when the wallet's
// balance is below the price; so the balance never goes below 0 by a purchase.
//
// Lifetime: a scene singleton of "Shop"; the wallet it caches and everything
// it draws belong to the same scene.
#pragma once

#include "core/event_id.h"
#include "core/singleton.h"
#include "core/stat_tables.h"
#include "engine/assets.h"
#include "engine/object.h"
#include "engine/routine.h"

#include <cstdint>
#include <vector>

class CoinManager;

class ShopManager : public Singleton<ShopManager> {
public:
    BOSSFALL_COMPONENT(ShopManager)

    static constexpr size_t kDefaultCardCount = StatCharacterList::kGameCount;
    static constexpr float kShadowSeconds = 1.0f;

    ShopManager();

    // Authored.
    const StatCharacterList* statCharacterList = nullptr; // card i is entry i
    engine::ObjectRef shadowGame;                         // full-screen shade, Animator "hide"/"show"
    std::vector<engine::ObjectRef> listSkinCharacter;     // one preview per fighter
    engine::ObjectRef ButtonBuy;                          // shown for a locked card
    engine::ObjectRef ButtonSelect;                       // shown for an owned card
    engine::ObjectRef ButtonActive;                       // in-use mark of the chosen card
    std::vector<engine::ObjectRef> listCard;              // card images, each with a SpriteRenderer
    std::vector<const engine::Sprite*> listImgCard;       // normal image of each card
    std::vector<const engine::Sprite*> listImgLockCard;   // locked image of each card
    std::vector<int32_t> listIdStatusCard = std::vector<int32_t>(kDefaultCardCount, 0);
    // Set when the shop starts.
    engine::ComponentRef<CoinManager> coinManager;
    int32_t oldIdCardShow = 0; // the card drawn last
    int32_t idCardShow = 0;    // the card to show; written by the carousel
    // True once the back button has started leaving; later presses only sound.
    bool isClick = false;

    void Start() override;
    void Update() override;

    // Reads every card status from the store.
    void Load();
    // Draws card id: its Info, its preview, the buttons and every card image.
    void LoadDataCard(int32_t id);
    void LoadSkin(int32_t id);
    void LoadBtnBuy(int32_t id);
    void LoadImgCard();

    void ClickBtnBuy();
    void ClickBtnSelect();
    void ClickBtnBack();

private:
    engine::Routine LoadShowShadow();
    engine::Routine LoadHideShadow();
    Observer::Info InfoOf(int32_t id) const;
    void SetStatus(int32_t index, int32_t status);
};
