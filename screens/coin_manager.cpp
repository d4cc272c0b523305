/*
 * Keeps the coin balance, its label and its stored value in step: change events arrive through the
 * listener and run ChangeCoin, while LoadCoin replaces the balance with the stored one.
 */
#include "screens/coin_manager.h"

#include "core/event_dispatcher.h"
#include "core/prefs_keys.h"
#include "engine/world.h"

#include <algorithm>
#include <limits>

void CoinManager::Start() {
    RegisterListener();
    LoadCoin();
}

void CoinManager::RegisterListener() {
    Observer::EventDispatcherExtension::RegisterListener(
        this, Observer::EventID::OnChangeCoin,
        Observer::EventCallback::Typed<int32_t>(this, [this](int32_t value) { ChangeCoin(value); }));
}

void CoinManager::LoadCoin() {
    numberCoin = PrefsKeys::GetNumberCoin(GetWorld().Prefs());
    ShowCoin();
}

void CoinManager::ChangeCoin(int32_t value) {
    // Added in 64 bits so the clamp sees the true sum: 2147483600 + 100 becomes 2147483647.
    const int64_t sum = static_cast<int64_t>(numberCoin) + value;
    numberCoin = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    ShowCoin();
    PrefsKeys::SetNumberCoin(GetWorld().Prefs(), numberCoin);
}

std::string CoinManager::CoinText(int32_t coins) {
    return std::to_string(coins) + "$";
}

void CoinManager::ShowCoin() {
    // The label is optional; without one the balance is still kept and stored.
    if (engine::Text* label = txtCoin.Get()) {
        label->text = CoinText(numberCoin);
    }
}
