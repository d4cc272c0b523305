// The wallet: the one owner of the player's coin balance in a scene.
//
//   auto* wallet = object->AddComponent<CoinManager>();
//   wallet->txtCoin = label;                                   // shows "1000000$"
//   EventDispatcherExtension::PostEvent(this, EventID::OnChangeCoin, -500);   // anyone, to spend
//   if (CoinManager::Instance()->numberCoin >= price) { ... }  // the shop's check
//
// When it starts it registers for OnChangeCoin, then loads the balance
// ("CoinManagernumberCoin", 1000000 on a fresh store) and shows it. Every
// change is added, shown as the digits followed by "$" and stored at once. A
// sum beyond the 32-bit range stops at its end instead of wrapping around.
//
// Lifetime: a scene singleton; every scene that shows or changes coins holds
// one, and each reloads the stored balance when it starts.
#pragma once

#include "core/singleton.h"
#include "engine/component.h"
#include "engine/ui.h"

#include <cstdint>
#include <string>

class CoinManager : public Singleton<CoinManager> {
public:
    BOSSFALL_COMPONENT(CoinManager)

    engine::ComponentRef<engine::Text> txtCoin;
    int32_t numberCoin = 0;

    void Start() override;

    void RegisterListener();
    void LoadCoin();
    void ChangeCoin(int32_t value);

    // "1500$" for 1500.
    static std::string CoinText(int32_t coins);

private:
    void ShowCoin();
};
