// The shop with its detail panel and wallet, built by hand around a stat
// table of 13 cards: the statuses and their keys, the buttons and card images
// they give, buying with and without the coins, selecting, the Info posted for
// every shown card, and the two fades with the way back to "Menu".
#include "core/event_dispatcher.h"
#include "core/prefs_keys.h"
#include "core/stat_tables.h"
#include "engine/animator.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "screens/coin_manager.h"
#include "screens/shop_manager.h"
#include "screens/ui_mananger.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

// The shop, its panel and its wallet are wired up by hand in a bare world, and the tests watch
// them through stored keys, visible objects and posted events. A test stores the keys it needs,
// calls Start() for the first frame, brings a card to the front with Show() and then calls a
// button handler. An observer on the dispatcher copies each post into one log, which Start() and
// Show() empty so that a test sees only what its own action caused. The shop reads prices and
// stats from the fixture's table and leaves the coins to the wallet, which it reaches by an event.
constexpr double kStep = 1.0 / 60;
// Sizes the stat table and every per-card list. With 13 cards the indices 10 to 12 have two
// digits, which the key tests need.
constexpr int kCards = 13;

using Observer::EventID;

// Card i costs 1000 x i, except card 5, which is free; health and mana start
// below their maxima so that the shown values are told apart.
StatCharacterList TestTable() {
    StatCharacterList table;
    for (int i = 0; i < kCards; ++i) {
        StatCharacterInformation s;
        s.characterName = "Fighter " + std::to_string(i);
        s.unlockPrice = i == 5 ? 0 : 1000 * i;
        // Within one card all stats differ, so a mixed-up field shows at once: card 3 has attack
        // 13, defence 23, health 303 of 903 and mana 43 of 93.
        s.statAttack = 10 + i;
        s.statDefence = 20 + i;
        s.statHP = 300 + i;
        s.statHPMax = 900 + i;
        s.statMana = 40 + i;
        s.statManaMax = 90 + i;
        table.statCharacterInformation.push_back(s);
    }
    return table;
}

// Holds a copy of the payload, because the observer is handed only a reference and the tests read
// the values after the post is over.
struct Posted {
    EventID id;
    Observer::EventPayload payload;
};

class ShopManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any object exists, so that the posts of the first frame are recorded too. The
        // lambda holds a pointer to this fixture.
        Observer::EventDispatcher::SetPostObserver([this](EventID id, const Observer::EventPayload& p) {
            posted.push_back({id, p});
        });
        world.RegisterScene("Menu", [](engine::World& w) { (void)w.CreateObject("Menu"); });

        engine::Object* canvas = world.CreateObject("Canvas").Get();
        canvas->AddComponent<engine::Canvas>();
        // The panel first: it must listen before the shop draws its first card.
        panel = world.CreateObject("panelInfo", canvas)->AddComponent<UIMananger>();
        panel->txtName = Label(*canvas, "txtName");
        panel->txtPrice = Label(*canvas, "txtPrice");
        panel->txtValueAttack = Label(*canvas, "txtValueAttack");
        panel->txtValueDefence = Label(*canvas, "txtValueDefence");
        panel->txtValueHp = Label(*canvas, "txtValueHp");
        panel->txtValueMana = Label(*canvas, "txtValueMana");
        wallet = world.CreateObject("CoinManager")->AddComponent<CoinManager>();
        wallet->txtCoin = Label(*canvas, "txtCoin");

        shop = world.CreateObject("ShopManager")->AddComponent<ShopManager>();
        // The shop gets a pointer, not a copy, so the table must outlive it. It does, being
        // declared before the world.
        shop->statCharacterList = &table;
        engine::Object* shadow = world.CreateObject("shadowGame", canvas).Get();
        auto* animator = shadow->AddComponent<engine::Animator>();
        // These are the names that the fade tests read back as triggers.
        animator->clips = {{"hide", 1.0f, {}}, {"show", 1.0f, {}}};
        shop->shadowGame = shadow->Handle();
        shop->ButtonBuy = world.CreateObject("btnBuy", canvas)->Handle();
        shop->ButtonSelect = world.CreateObject("btnSelect", canvas)->Handle();
        shop->ButtonActive = world.CreateObject("imgInUse", canvas)->Handle();
        // All cards share one lock image, while each has a normal image of its own. Tests compare
        // sprite pointers, so they can tell a locked card from an unlocked one and one unlocked
        // card from another.
        lockImage = engine::Sprites::Register({"shop_test_locked", "", 42, 56});
        for (int i = 0; i < kCards; ++i) {
            const std::string index = std::to_string(i);
            // Position i in each of these lists belongs to card i, as does row i of the stat
            // table; the lists have to be filled in step.
            shop->listSkinCharacter.push_back(world.CreateObject("skin" + index, canvas)->Handle());
            engine::Object* card = world.CreateObject("card" + index).Get();
            card->AddComponent<engine::SpriteRenderer>();
            shop->listCard.push_back(card->Handle());
            shop->listImgCard.push_back(engine::Sprites::Register({"shop_test_card_" + index, "", 42, 56}));
            shop->listImgLockCard.push_back(lockImage);
        }
        // The zeros are only placeholders: the first frame replaces them with the stored statuses,
        // and card 0 becomes 2 when it has no key.
        shop->listIdStatusCard.assign(kCards, 0);
    }

    // The observer is global and would otherwise call into a fixture that is gone. It also has to
    // be removed before the members are destroyed: posted goes before world, so a post made while
    // the world is torn down would write to a dead vector.
    void TearDown() override { Observer::EventDispatcher::SetPostObserver({}); }

    engine::Text* Label(engine::Object& canvas, const std::string& name) {
        return world.CreateObject(name, &canvas)->AddComponent<engine::Text>();
    }

    // Runs the frame in which every start step runs; forgets what it posted.
    void Start() {
        // Keys that a test wants loaded must be stored before this frame; later changes to the
        // store are not what the start steps saw.
        world.Step(kStep);
        startPosts = posted;
        posted.clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(kStep);
        }
    }

    engine::PrefsStore& Prefs() { return world.Prefs(); }
    bool Active(const engine::ObjectRef& ref) const { return ref->ActiveSelf(); }
    const engine::Sprite* CardImage(int i) const {
        return shop->listCard[static_cast<size_t>(i)]->GetComponent<engine::SpriteRenderer>()->sprite;
    }
    std::vector<int32_t> Ints(EventID id) const {
        std::vector<int32_t> found;
        for (const Posted& p : posted) {
            if (p.id == id) {
                // std::get throws when the payload holds another type, so this may be asked only
                // for events that carry an int32_t.
                found.push_back(std::get<int32_t>(p.payload));
            }
        }
        return found;
    }
    std::vector<std::pair<int32_t, int32_t>> Sounds() const {
        std::vector<std::pair<int32_t, int32_t>> found;
        for (const Posted& p : posted) {
            if (p.id == EventID::OnPlaySound) {
                const auto& s = std::get<Observer::InforSound>(p.payload);
                found.push_back({s.idSpeaker, s.idSound});
            }
        }
        return found;
    }
    // Takes the list to search, because the card drawn in the first frame is in startPosts and
    // later ones are in posted.
    std::vector<Observer::Info> Infos(const std::vector<Posted>& from) const {
        std::vector<Observer::Info> found;
        for (const Posted& p : from) {
            if (p.id == EventID::OnDragCardCharacter) {
                found.push_back(std::get<Observer::Info>(p.payload));
            }
        }
        return found;
    }
    // Keeps every post in order, so a comparison with it also fails on an event that was not
    // expected.
    std::vector<EventID> Ids() const {
        std::vector<EventID> ids;
        for (const Posted& p : posted) {
            ids.push_back(p.id);
        }
        return ids;
    }
    // Needs Start() first. Writing the index is not enough: the shop notices it in its next frame
    // and then updates the buttons. The posts of that drawing are dropped so that a test sees only
    // those of the click that follows.
    void Show(int card) {
        shop->idCardShow = card;
        Frames(1);
        posted.clear();
    }

    // Members are destroyed from the last to the first, so the order matters: the table is still
    // there while the world and the shop in it are taken down.
    StatCharacterList table = TestTable();
    engine::World world;
    std::vector<Posted> posted, startPosts;
    UIMananger* panel = nullptr;
    CoinManager* wallet = nullptr;
    ShopManager* shop = nullptr;
    const engine::Sprite* lockImage = nullptr;
};

using Sound = std::pair<int32_t, int32_t>;

// ---- statuses ----

TEST_F(ShopManagerTest, AFreshStoreSelectsCardZeroAndLocksTheOthersWithoutWritingAKey) {
    Start();
    std::vector<int32_t> expected(kCards, 0);
    // Without a stored key card 0 counts as selected (2) and each other card as locked (0), so a
    // new player has a fighter to use.
    expected[0] = 2;
    EXPECT_EQ(shop->listIdStatusCard, expected);
    EXPECT_TRUE(Prefs().All().empty()) << "loading writes nothing";

    EXPECT_FALSE(Active(shop->ButtonBuy));
    EXPECT_FALSE(Active(shop->ButtonSelect));
    EXPECT_TRUE(Active(shop->ButtonActive)) << "card 0 shows the in-use mark";
    EXPECT_EQ(CardImage(0), shop->listImgCard[0]);
    for (int i = 1; i < kCards; ++i) {
        EXPECT_EQ(CardImage(i), lockImage) << "card " << i;
    }
    for (int i = 0; i < kCards; ++i) {
        EXPECT_EQ(shop->listSkinCharacter[static_cast<size_t>(i)]->ActiveSelf(), i == 0) << "preview " << i;
    }
    const std::vector<Observer::Info> infos = Infos(startPosts);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].txtName, "Fighter 0");
    EXPECT_EQ(panel->txtName->text, "Fighter 0") << "the panel listened before the first card was drawn";
    // Card 0 costs 1000 x 0 = 0, and the panel writes a price of zero as a word instead of a
    // number.
    EXPECT_EQ(panel->txtPrice->text, "FREE");
}

TEST_F(ShopManagerTest, StoredStatusesAreReadUnderTheCardIndexInDecimal) {
    EXPECT_EQ(PrefsKeys::StatusCardKey(0), "ShopManagerlistIdStatusCard0");
    EXPECT_EQ(PrefsKeys::StatusCardKey(12), "ShopManagerlistIdStatusCard12");
    Prefs().SetInt("ShopManagerlistIdStatusCard0", 1);
    Prefs().SetInt("ShopManagerlistIdStatusCard1", 3);
    Prefs().SetInt("ShopManagerlistIdStatusCard2", -1);
    Prefs().SetInt("ShopManagerlistIdStatusCard10", 2);
    Prefs().SetInt("ShopManagerlistIdStatusCard12", 1);
    Prefs().SetInt("ShopManagerlistIdStatusCard13", 1); // beyond the shop's 13 cards: not read
    Start();
    // Values outside 0 to 2, here 3 and -1, are kept as stored. Cards without a key read as 0.
    // Card 0 is 1 and not 2, because its default applies only when it has no key.
    EXPECT_EQ(shop->listIdStatusCard, (std::vector<int32_t>{1, 3, -1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1}));
    // 1 and more show the normal image; 0 and below the locked one.
    for (int i : {0, 1, 10, 12}) {
        EXPECT_EQ(CardImage(i), shop->listImgCard[static_cast<size_t>(i)]) << "card " << i;
    }
    for (int i : {2, 3, 11}) {
        EXPECT_EQ(CardImage(i), lockImage) << "card " << i;
    }
}

TEST_F(ShopManagerTest, TheStatusOfTheShownCardChoosesTheButton) {
    struct Case {
        int32_t status;
        bool buy, select, active; // with all three shown before
    };
    const std::vector<Case> cases = {
        {0, true, false, false}, {1, false, true, false}, {2, false, false, true},
        {3, true, true, true},   {-1, true, true, true}, // unknown: left as they were
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status));
        for (const engine::ObjectRef* b : {&shop->ButtonBuy, &shop->ButtonSelect, &shop->ButtonActive}) {
            (*b)->SetActive(true);
        }
        // Set in the list directly, past the store. Card 0 is the one shown at this point, so the
        // result also proves that LoadBtnBuy() goes by its argument.
        shop->listIdStatusCard[4] = c.status;
        shop->LoadBtnBuy(4);
        EXPECT_EQ(Active(shop->ButtonBuy), c.buy);
        EXPECT_EQ(Active(shop->ButtonSelect), c.select);
        EXPECT_EQ(Active(shop->ButtonActive), c.active);
    }
}

// ---- buy ----

TEST_F(ShopManagerTest, BuyingWithEnoughCoinsOwnsTheCardStoresItAndSpendsThePrice) {
    Start();
    Show(3);
    ASSERT_TRUE(Active(shop->ButtonBuy));
    ASSERT_TRUE(shop->CallHandler("ClickBtnBuy"));

    // The order is the buying sound, the coin change, then a fresh drawing of the card with its
    // Info and its sound {1, 3}. That redraw is what swaps the buttons and the card image. The
    // plain click {1, 1} does not play on a successful purchase.
    EXPECT_EQ(Ids(), (std::vector<EventID>{EventID::OnPlaySound, EventID::OnChangeCoin,
                                           EventID::OnDragCardCharacter, EventID::OnPlaySound}));
    EXPECT_EQ(Sounds(), (std::vector<Sound>{{2, 4}, {1, 3}}));
    // The event carries the change and not the new balance, so spending is negative.
    EXPECT_EQ(Ints(EventID::OnChangeCoin), (std::vector<int32_t>{-3000}));
    EXPECT_EQ(shop->listIdStatusCard[3], 1);
    // The fallback -9 is no status a purchase could store, so a missing key cannot pass for the
    // right value.
    EXPECT_EQ(Prefs().GetInt("ShopManagerlistIdStatusCard3", -9), 1);
    // The wallet starts with 1000000 coins when nothing is stored: 1000000 - 3000 = 997000.
    EXPECT_EQ(wallet->numberCoin, 997000);
    EXPECT_EQ(Prefs().GetInt("CoinManagernumberCoin", -9), 997000);
    EXPECT_FALSE(Active(shop->ButtonBuy));
    EXPECT_TRUE(Active(shop->ButtonSelect)) << "the select button replaces the buy button";
    EXPECT_EQ(CardImage(3), shop->listImgCard[3]);
}

TEST_F(ShopManagerTest, ABalanceEqualToThePriceBuysTheCardAndLeavesZero) {
    // Exactly the price of card 12, 1000 x 12, to show that the comparison lets an equal balance
    // through. It is stored before Start() because the wallet reads it then.
    Prefs().SetInt("CoinManagernumberCoin", 12000);
    Start();
    Show(12);
    shop->ClickBtnBuy();
    EXPECT_EQ(wallet->numberCoin, 0);
    EXPECT_EQ(wallet->txtCoin->text, "0$");
    EXPECT_EQ(Prefs().GetInt("ShopManagerlistIdStatusCard12", -9), 1) << "a two-digit key";
}

TEST_F(ShopManagerTest, BuyingWithoutEnoughCoinsOnlyPlaysTheClick) {
    Start();
    Show(12); // 12000 coins
    // 11999 is one coin short; 0 and a negative balance must be refused in the same way. A refused
    // purchase changes nothing, so the same card serves for all three.
    for (int32_t balance : {11999, 0, -50}) {
        SCOPED_TRACE("balance " + std::to_string(balance));
        // Written to the field and not to the store, which is why the store can still be expected
        // to be empty below.
        wallet->numberCoin = balance;
        posted.clear();
        shop->ClickBtnBuy();
        EXPECT_EQ(Ids(), (std::vector<EventID>{EventID::OnPlaySound}));
        EXPECT_EQ(Sounds(), (std::vector<Sound>{{1, 1}}));
        EXPECT_EQ(wallet->numberCoin, balance);
        EXPECT_EQ(shop->listIdStatusCard[12], 0);
        EXPECT_TRUE(Prefs().All().empty()) << "no status, no coins stored";
        EXPECT_TRUE(Active(shop->ButtonBuy));
    }
}

TEST_F(ShopManagerTest, AFreeCardCostsNothingAndStillPostsTheChange) {
    Start();
    Show(5);
    EXPECT_EQ(panel->txtPrice->text, "FREE");
    shop->ClickBtnBuy();
    // The change is posted even when it is 0, so listeners hear of every purchase; the balance
    // stays at 1000000.
    EXPECT_EQ(Ints(EventID::OnChangeCoin), (std::vector<int32_t>{0}));
    EXPECT_EQ(wallet->numberCoin, 1000000);
    EXPECT_EQ(shop->listIdStatusCard[5], 1);
}

// ---- select ----

TEST_F(ShopManagerTest, SelectingMakesTheShownCardTheOnlySelectedOneAndStoresIt) {
    // Card 3 must already be owned (1), or the shop would show the buy button in place of the
    // select button.
    Prefs().SetInt("ShopManagerlistIdStatusCard3", 1);
    Start();
    Show(3);
    ASSERT_TRUE(Active(shop->ButtonSelect));
    std::vector<std::string> writes;
    // Set only after Start() and Show(), so the list holds nothing but the writes of the click.
    Prefs().SetWriteObserver([&](const std::string& key, const engine::PrefValue& v) {
        writes.push_back(key + "=" + std::to_string(std::get<int32_t>(v)));
    });
    ASSERT_TRUE(shop->CallHandler("ClickBtnSelect"));
    // The observer refers to a local vector and has to be gone before that vector is.
    Prefs().SetWriteObserver({});

    // The old selection is released first, then the new card is marked, and the index that other
    // screens read comes last. Card 0 was selected only by default, so this is the first time its
    // key is written.
    EXPECT_EQ(writes,
              (std::vector<std::string>{"ShopManagerlistIdStatusCard0=1", "ShopManagerlistIdStatusCard3=2",
                                        "ShopManageridSelectCard=3"}));
    // The selecting sound comes first, then {1, 3} from drawing the card again, which also
    // accounts for the single Info below.
    EXPECT_EQ(Sounds(), (std::vector<Sound>{{2, 5}, {1, 3}}));
    EXPECT_EQ(Ids().front(), EventID::OnPlaySound);
    EXPECT_EQ(Infos(posted).size(), 1u);
    std::vector<int32_t> expected(kCards, 0);
    expected[0] = 1;
    expected[3] = 2;
    EXPECT_EQ(shop->listIdStatusCard, expected);
    EXPECT_TRUE(Active(shop->ButtonActive));
    EXPECT_FALSE(Active(shop->ButtonSelect));
}

TEST_F(ShopManagerTest, SelectingClearsEverySelectedCardInAscendingOrder) {
    // A damaged store with two selected cards: both become owned.
    Prefs().SetInt("ShopManagerlistIdStatusCard0", 1);
    // Card 0 was stored as 1 above so that its default of 2 does not add a third selected card.
    Prefs().SetInt("ShopManagerlistIdStatusCard4", 2);
    Prefs().SetInt("ShopManagerlistIdStatusCard11", 2);
    Prefs().SetInt("ShopManagerlistIdStatusCard7", 1);
    Start();
    Show(7);
    std::vector<std::string> keys;
    Prefs().SetWriteObserver([&](const std::string& key, const engine::PrefValue&) { keys.push_back(key); });
    shop->ClickBtnSelect();
    Prefs().SetWriteObserver({});
    // Cards 4 and 11 are cleared before card 7 is marked, although 7 lies between them: the
    // clearing pass runs to the end first. Card 0 is missing because only cards with status 2 are
    // rewritten.
    EXPECT_EQ(keys, (std::vector<std::string>{"ShopManagerlistIdStatusCard4", "ShopManagerlistIdStatusCard11",
                                              "ShopManagerlistIdStatusCard7", "ShopManageridSelectCard"}));
    int selected = 0;
    for (int32_t s : shop->listIdStatusCard) {
        selected += s == 2 ? 1 : 0;
    }
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(Prefs().GetInt("ShopManageridSelectCard", -9), 7);
}

// ---- the shown card ----

TEST_F(ShopManagerTest, EveryShownCardPostsItsInfoFromTheStatTable) {
    Start();
    // Counts down because card 0 is already shown after the start: going up, the first step would
    // change nothing and post no Info. From 12 down to 0 each step is a new card.
    for (int i = kCards - 1; i >= 0; --i) {
        SCOPED_TRACE("card " + std::to_string(i));
        shop->idCardShow = i;
        Frames(1);
        const std::vector<Observer::Info> infos = Infos(posted);
        ASSERT_EQ(infos.size(), 1u);
        const StatCharacterInformation& s = table.statCharacterInformation[static_cast<size_t>(i)];
        EXPECT_EQ(infos[0].txtName, s.characterName);
        EXPECT_EQ(infos[0].valuePrice, s.unlockPrice);
        EXPECT_EQ(infos[0].valueAttack, s.statAttack);
        EXPECT_EQ(infos[0].valueDefence, s.statDefence);
        EXPECT_EQ(infos[0].valueHp, s.statHP) << "the starting health, not the maximum";
        EXPECT_EQ(infos[0].valueMana, s.statMana) << "the starting mana, not the maximum";
        // One sound for each new card; it is the same {1, 3} that follows a purchase or a
        // selection, since those draw the card too.
        EXPECT_EQ(Sounds(), (std::vector<Sound>{{1, 3}}));
        EXPECT_EQ(panel->txtValueHp->text, std::to_string(s.statHP));
        // The shop remembers the card it has drawn, and this is how it can tell a new card from
        // one that is merely held in front.
        EXPECT_EQ(shop->oldIdCardShow, i);
        posted.clear();
    }
}

TEST_F(ShopManagerTest, ACardHeldInFrontIsDrawnOnce) {
    Start();
    for (int frame = 0; frame < 30; ++frame) {
        shop->idCardShow = 2; // the carousel writes it every frame
        Frames(1);
    }
    // One drawing for 30 frames: only the first differs from card 0, which was shown at the start.
    EXPECT_EQ(Infos(posted).size(), 1u);
    EXPECT_EQ(Sounds().size(), 1u);
    EXPECT_TRUE(Prefs().All().empty()) << "drawing writes nothing";
}

// ---- fades and back ----

TEST_F(ShopManagerTest, TheShadeFadesOutOverTheFirstSecond) {
    Start();
    engine::Object& shadow = *shop->shadowGame;
    EXPECT_EQ(shadow.GetComponent<engine::Animator>()->LastTrigger(), "hide");
    Frames(57); // 58 frames: under a second
    EXPECT_TRUE(shadow.ActiveSelf());
    // With the frame of Start() this makes 1 + 57 + 3 = 61 frames, about 1.02 s, just past the end
    // of the fade.
    Frames(3);
    EXPECT_FALSE(shadow.ActiveSelf());
}

TEST_F(ShopManagerTest, BackPlaysTheClickFadesInAndLoadsTheMenuOnceAfterASecond) {
    Start();
    // Waits until the opening fade is over and the shade is off, so that the press can be seen to
    // switch it on again.
    Frames(70);
    ASSERT_FALSE(shop->shadowGame->ActiveSelf());
    ASSERT_TRUE(shop->CallHandler("ClickBtnBack"));
    EXPECT_TRUE(shop->shadowGame->ActiveSelf());
    auto* animator = shop->shadowGame->GetComponent<engine::Animator>();
    EXPECT_EQ(animator->LastTrigger(), "show");
    // The second press falls in the middle of the fade, 20 frames after the first.
    Frames(20);
    shop->ClickBtnBack(); // refused by isClick, but its sound plays
    EXPECT_EQ(Sounds(), (std::vector<Sound>{{1, 1}, {1, 1}}));
    // The refused press must not start the fade over, so the trigger count stays at one.
    EXPECT_EQ(animator->TriggerCount("show"), 1);
    Frames(38); // 59 frames after the press
    EXPECT_EQ(world.ActiveSceneName(), "");
    // 20 + 38 + 2 = 60 frames are one second from the first press. Had the second press restarted
    // the wait, the menu would need 20 frames more.
    Frames(2);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
}

} // namespace
