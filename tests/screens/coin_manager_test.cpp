// The wallet: its label, its stored balance and its limits.
#include "core/event_dispatcher.h"
#include "core/prefs_keys.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "screens/coin_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace {

using Observer::EventDispatcherExtension;
using Observer::EventID;

// Each test gets its own world and therefore its own store. Changes travel through the static
// dispatcher, and the outcome is read in up to three places that must agree: numberCoin, the label
// and the stored value.
class CoinManagerTest : public ::testing::Test {
protected:
    // A scene with a wallet and its label; started.
    void Start() {
        // The label is assigned before the step because the step starts the wallet, and the tests
        // read the label's text right after it.
        wallet = world.CreateObject("CoinManager")->AddComponent<CoinManager>();
        label = world.CreateObject("txtCoin")->AddComponent<engine::Text>();
        wallet->txtCoin = label;
        world.Step(1.0 / 60);
    }
    static void Post(int32_t value) {
        EventDispatcherExtension::PostEvent(nullptr, EventID::OnChangeCoin, value);
    }
    // Looks for the key itself, so a stored balance of 0 still counts as stored.
    bool Stored() { return world.Prefs().All().count(PrefsKeys::kNumberCoin) != 0; }
    int32_t StoredCoins() { return world.Prefs().GetInt(PrefsKeys::kNumberCoin); }

    engine::World world;
    CoinManager* wallet = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(CoinManagerTest, AFreshStoreShowsAMillionAndStoresNothingUntilTheFirstChange) {
    Start();
    EXPECT_EQ(wallet->numberCoin, 1000000);
    EXPECT_EQ(label->text, "1000000$");
    EXPECT_FALSE(Stored());
    // The change is added to the unstored default: 1000000 + 500 = 1000500. No step follows, so
    // the label and the store have to be updated within PostEvent itself.
    Post(500);
    EXPECT_EQ(label->text, "1000500$");
    EXPECT_EQ(StoredCoins(), 1000500);
}

TEST_F(CoinManagerTest, EveryChangeIsAddedShownAndStoredAtOnce) {
    PrefsKeys::SetNumberCoin(world.Prefs(), 1500);
    Start();
    EXPECT_EQ(label->text, "1500$");
    Post(-1500); // a purchase at exactly the balance
    EXPECT_EQ(label->text, "0$");
    EXPECT_EQ(StoredCoins(), 0);
    Post(100);
    Post(-30); // two changes in one frame
    EXPECT_EQ(wallet->numberCoin, 70);
    EXPECT_EQ(label->text, "70$");
    EXPECT_EQ(StoredCoins(), 70);
    Post(-100); // the wallet rejects nothing
    EXPECT_EQ(label->text, "-30$");
    EXPECT_EQ(StoredCoins(), -30);
}

TEST_F(CoinManagerTest, TheBalanceStopsAtTheLimitsOfA32BitIntegerInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Ten below the limit, so adding 25 would pass it by 15 and the balance has to stay at
    // 2147483647.
    PrefsKeys::SetNumberCoin(world.Prefs(), kMax - 10);
    Start();
    Post(25);
    EXPECT_EQ(wallet->numberCoin, kMax);
    EXPECT_EQ(label->text, "2147483647$");
    EXPECT_EQ(StoredCoins(), kMax);
    Post(-7);
    EXPECT_EQ(wallet->numberCoin, kMax - 7) << "a later spend counts from the limit";

    PrefsKeys::SetNumberCoin(world.Prefs(), kMin + 5);
    // The running wallet still holds kMax - 7. Writing to the store does not change it, so the new
    // balance has to be loaded explicitly.
    wallet->LoadCoin();
    Post(kMin);
    EXPECT_EQ(wallet->numberCoin, kMin);
    EXPECT_EQ(label->text, "-2147483648$");
}

TEST_F(CoinManagerTest, AChangeWithoutAWalletIsLostAndTheNextSceneReadsTheStore) {
    Post(900); // no wallet listens yet
    EXPECT_FALSE(Stored());
    Start();
    EXPECT_EQ(wallet->numberCoin, 1000000);
    Post(-250);

    // The next scene's wallet reloads the stored balance.
    world.RegisterScene("Shop", [](engine::World& w) {
        auto* next = w.CreateObject("CoinManager")->AddComponent<CoinManager>();
        next->txtCoin = w.CreateObject("txtCoin")->AddComponent<engine::Text>();
    });
    world.LoadScene("Shop");
    // One step carries out the load and the next one starts the new wallet, which then reads
    // 1000000 - 250 = 999750.
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    CoinManager* next = CoinManager::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->numberCoin, 999750);
    EXPECT_EQ(next->txtCoin->text, "999750$");
}

} // namespace
