/*
 * Fixes the agreement between the preference accessors and the store: the literal key texts, the
 * defaults read from an empty store, and the keys and value types the writers leave behind. The
 * last test ties these to the catalogue by running a reader for each entry the game reads and
 * comparing the result with the default listed there. Tests that need a store create their own, so
 * nothing carries over from one to the next.
 */
#include "core/prefs_keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using engine::MemoryPrefsStore;
using engine::PrefValue;
using PrefsKeys::KeyType;

// The expected texts are spelled out instead of being built from the constants, so a changed
// constant fails here. Values already stored under an old key would otherwise read as absent. The
// card index is appended without padding: 0 gives a key ending in Card0, 12 one ending in Card12.
TEST(PrefsKeysTest, KeyNamesAreExact) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    for (const Case& c : {
             Case{PrefsKeys::kNumberCoin, "CoinManagernumberCoin"},
             Case{PrefsKeys::StatusCardKey(0), "ShopManagerlistIdStatusCard0"},
             Case{PrefsKeys::StatusCardKey(12), "ShopManagerlistIdStatusCard12"},
             Case{PrefsKeys::kIdSelectCard, "ShopManageridSelectCard"},
             Case{PrefsKeys::kIdLevel, "SelectManageridLevel"},
             Case{PrefsKeys::kIdLevelOld, "SelectManageridLevelOld"},
             Case{PrefsKeys::kNumberMusic, "SoundManagernumberMusic"},
             Case{PrefsKeys::kNumberSound, "SoundManagernumberSound"},
             Case{PrefsKeys::kTimeStart, "timestart"},
             Case{PrefsKeys::kXem, "xem"},
         }) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

// Readers supply the default themselves when a key is absent. The check that the store is still
// empty at the end catches a reader that saves its default as a side effect.
TEST(PrefsKeysTest, AFreshStoreDescribesANewGameWithoutWritingAnything) {
    MemoryPrefsStore prefs;
    EXPECT_EQ(PrefsKeys::GetNumberCoin(prefs), 1000000);
    EXPECT_EQ(PrefsKeys::GetListIdStatusCard(prefs, 0), 2) << "fighter 0 owned and selected";
    for (int card = 1; card < 20; ++card) {
        EXPECT_EQ(PrefsKeys::GetListIdStatusCard(prefs, card), 0) << "card " << card;
    }
    EXPECT_EQ(PrefsKeys::GetIdSelectCard(prefs), 0);
    EXPECT_EQ(PrefsKeys::GetIdLevel(prefs), 0);
    EXPECT_EQ(PrefsKeys::GetIdLevelOld(prefs), 0);
    EXPECT_EQ(PrefsKeys::GetNumberMusic(prefs), 1.0f);
    EXPECT_EQ(PrefsKeys::GetNumberSound(prefs), 1.0f);
    EXPECT_EQ(PrefsKeys::GetTimeStart(prefs), "");
    EXPECT_TRUE(prefs.All().empty());
}

// Comparing the whole map catches a writer that uses another key, stores another value type or
// touches a second key, which reading back through the matching getter would not show.
TEST(PrefsKeysTest, WritersUseTheCataloguedKeysAndValuesReadBack) {
    MemoryPrefsStore prefs;
    PrefsKeys::SetNumberCoin(prefs, 250);
    PrefsKeys::SetListIdStatusCard(prefs, 12, PrefsKeys::kStatusOwned);
    PrefsKeys::SetIdSelectCard(prefs, 3);
    // An absent level also reads as 0, but writing 0 must still create the key, as the expected
    // map below shows.
    PrefsKeys::SetIdLevel(prefs, 0);
    PrefsKeys::SetIdLevelOld(prefs, 21);
    PrefsKeys::SetNumberMusic(prefs, 0.0f);
    PrefsKeys::SetNumberSound(prefs, 0.25f);
    PrefsKeys::SetTimeStart(prefs, "7:9:5:30");
    PrefsKeys::SetXem(prefs, PrefsKeys::kXemRevival);

    // A stored value carries its type along, so int32_t{0} and 0.0f are different entries even
    // though both are zero.
    engine::PrefMap expected = {
        {"CoinManagernumberCoin", int32_t{250}},
        {"ShopManagerlistIdStatusCard12", int32_t{1}},
        {"ShopManageridSelectCard", int32_t{3}},
        {"SelectManageridLevel", int32_t{0}},
        {"SelectManageridLevelOld", int32_t{21}},
        {"SoundManagernumberMusic", 0.0f},
        {"SoundManagernumberSound", 0.25f},
        {"timestart", std::string("7:9:5:30")},
        {"xem", int32_t{1}},
    };
    EXPECT_EQ(prefs.All(), expected);
    EXPECT_EQ(PrefsKeys::GetNumberMusic(prefs), 0.0f) << "a stored 0 is not replaced by the default";
    EXPECT_EQ(PrefsKeys::GetListIdStatusCard(prefs, 12), 1);
    EXPECT_EQ(PrefsKeys::GetListIdStatusCard(prefs, 1), 0) << "card 1 and card 12 are different keys";
    EXPECT_EQ(PrefsKeys::GetTimeStart(prefs), "7:9:5:30");
}

// The readers take an index so that one map can hold plain and indexed keys; the plain ones ignore
// it. They capture the store by reference and are all run on the same empty one.
TEST(PrefsKeysTest, TheCatalogueMatchesWhatTheReadersReturnOnAFreshStore) {
    MemoryPrefsStore prefs;
    // Each catalogued key with the reader game code uses (index 0 and 5 for the card keys).
    std::map<std::string, std::function<PrefValue(int index)>> readers = {
        {"CoinManagernumberCoin", [&](int) { return PrefValue(PrefsKeys::GetNumberCoin(prefs)); }},
        {"ShopManagerlistIdStatusCard",
         [&](int i) { return PrefValue(PrefsKeys::GetListIdStatusCard(prefs, i)); }},
        {"ShopManageridSelectCard", [&](int) { return PrefValue(PrefsKeys::GetIdSelectCard(prefs)); }},
        {"SelectManageridLevel", [&](int) { return PrefValue(PrefsKeys::GetIdLevel(prefs)); }},
        {"SelectManageridLevelOld", [&](int) { return PrefValue(PrefsKeys::GetIdLevelOld(prefs)); }},
        {"SoundManagernumberMusic", [&](int) { return PrefValue(PrefsKeys::GetNumberMusic(prefs)); }},
        {"SoundManagernumberSound", [&](int) { return PrefValue(PrefsKeys::GetNumberSound(prefs)); }},
        {"timestart", [&](int) { return PrefValue(PrefsKeys::GetTimeStart(prefs)); }},
    };
    // Has one entry more than the readers: xem is catalogued and written, but there is no reader
    // for it.
    std::map<std::string, KeyType> types = {
        {"CoinManagernumberCoin", KeyType::Int},
        {"ShopManagerlistIdStatusCard", KeyType::Int},
        {"ShopManageridSelectCard", KeyType::Int},
        {"SelectManageridLevel", KeyType::Int},
        {"SelectManageridLevelOld", KeyType::Int},
        {"SoundManagernumberMusic", KeyType::Float},
        {"SoundManagernumberSound", KeyType::Float},
        {"timestart", KeyType::Text},
        {"xem", KeyType::Int},
    };

    // The size check notices a type listed here that the catalogue lacks; the lookup in the loop
    // notices a catalogued name that is not listed here.
    ASSERT_EQ(PrefsKeys::Catalogue().size(), types.size());
    for (const PrefsKeys::KeyInfo& key : PrefsKeys::Catalogue()) {
        std::string name(key.name);
        // Must stop the test before types[name] is used, since operator[] on a map would quietly
        // add a missing name.
        ASSERT_TRUE(types.count(name)) << name;
        EXPECT_EQ(key.type, types[name]) << name;
        EXPECT_EQ(key.indexed, name == "ShopManagerlistIdStatusCard") << name;
        // The number behind KeyType doubles as the position of the matching alternative in the
        // value's variant. Reordering one without the other fails here.
        EXPECT_EQ(key.defaultValue.index(), static_cast<size_t>(key.type))
            << name << ": default of another type";
        // Leaves before the reader lookup, which would fail for a key that has no reader.
        if (!key.readByGame) {
            EXPECT_EQ(name, "xem");
            continue;
        }
        ASSERT_TRUE(readers.count(name)) << name;
        // Index 0 and index 5 differ for the cards: fighter 0 starts at 2 and card 5 at 0. A plain
        // key gives the same answer twice, so both of its catalogued defaults must be equal, such
        // as 1000000 for the coins.
        EXPECT_EQ(readers[name](0), key.defaultAtIndex0) << name;
        EXPECT_EQ(readers[name](5), key.defaultValue) << name;
    }
    EXPECT_TRUE(prefs.All().empty());
}

} // namespace
