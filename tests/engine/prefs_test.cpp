/*
 * Checks the preference store's typed reads and writes, and the text form of floats. Most store
 * cases drive MemoryPrefsStore through its setters and getters, while the flush case uses a local
 * subclass whose Persist records what it is handed, so the test can see when Flush reaches the
 * backend and with what data. The formatter cases turn a float into text, read it back with strtof
 * and compare raw bits. Each store case builds its own store, so nothing carries over between
 * them.
 */
#include "engine/prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

using engine::FormatFloat;
using engine::MemoryPrefsStore;
using engine::PrefsStore;
using engine::PrefValue;

// A backend that records every persist and fails on request.
class RecordingStore final : public PrefsStore {
public:
    // The answer Persist gives to Flush. An attempt is recorded either way, so a failed flush
    // still adds an entry to persisted.
    bool persistSucceeds = true;
    std::vector<engine::PrefMap> persisted;

protected:
    // Stores a copy of the whole map, so writes made after a flush do not change the earlier
    // snapshots.
    bool Persist(const engine::PrefMap& stored) override {
        persisted.push_back(stored);
        return persistSucceeds;
    }
};

TEST(PrefsStoreTest, AbsentKeysGiveTheReadersDefault) {
    MemoryPrefsStore prefs;
    EXPECT_EQ(prefs.GetInt("CoinManagernumberCoin", 1000000), 1000000);
    EXPECT_EQ(prefs.GetInt("SelectManageridLevel"), 0);
    EXPECT_EQ(prefs.GetFloat("SoundManagernumberMusic", 1.0f), 1.0f);
    EXPECT_EQ(prefs.GetFloat("SoundManagernumberSound"), 0.0f);
    EXPECT_EQ(prefs.GetString("timestart"), "");
    EXPECT_EQ(prefs.GetString("timestart", "none"), "none");
    // Reads must leave no trace: a lookup that inserted its key would fill the map, and one that
    // marked the store dirty would cause a needless persist.
    EXPECT_TRUE(prefs.All().empty());
    EXPECT_FALSE(prefs.IsDirty());
}

TEST(PrefsStoreTest, WritesAreReadBackAndZeroIsNotTheDefault) {
    MemoryPrefsStore prefs;
    prefs.SetInt("SelectManageridLevel", 0);
    prefs.SetFloat("SoundManagernumberMusic", 0.0f);
    prefs.SetString("timestart", "5:9:7:3");
    // The nonzero defaults 7 and 1.0f tell a stored zero apart from an absent key.
    EXPECT_EQ(prefs.GetInt("SelectManageridLevel", 7), 0);
    EXPECT_EQ(prefs.GetFloat("SoundManagernumberMusic", 1.0f), 0.0f);
    EXPECT_EQ(prefs.GetString("timestart", "x"), "5:9:7:3");

    prefs.SetInt("SelectManageridLevel", -3);
    EXPECT_EQ(prefs.GetInt("SelectManageridLevel"), -3);
}

TEST(PrefsStoreTest, ReadingAnotherTypeGivesTheDefault) {
    MemoryPrefsStore prefs;
    prefs.SetInt("i", 5);
    prefs.SetFloat("f", 0.5f);
    prefs.SetString("s", "12");

    // Nothing is converted between types: the int 5 read as a float gives -1.0f, not 5, and the
    // text "12" read as an int gives -1, not 12.
    EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetString("f", "d"), "d");
    EXPECT_EQ(prefs.GetInt("s", -1), -1);
    EXPECT_EQ(prefs.GetFloat("s", -1.0f), -1.0f);

    // A write with another type replaces the value and its type.
    prefs.SetString("i", "text");
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
    EXPECT_EQ(prefs.GetString("i"), "text");
}

TEST(PrefsStoreTest, KnownTypesMatchWholeKeysAndIndexedKeys) {
    MemoryPrefsStore prefs;
    EXPECT_FALSE(prefs.KnownType("Coins")) << "no key is known before they are set";
    // The true flag makes Card a prefix that needs an index of digits after it: Card0 and Card12
    // match, but Card, Card-1 and Card1x do not. With false the whole key must match, so Coins0
    // and Coin stay unknown.
    prefs.SetKnownKeys({{"Coins", false, engine::PrefType::Int},
                        {"Card", true, engine::PrefType::Int},
                        {"Volume", false, engine::PrefType::Float},
                        {"Start", false, engine::PrefType::Text}});
    const struct {
        const char* key;
        std::optional<engine::PrefType> type;
    } cases[] = {
        {"Coins", engine::PrefType::Int},
        {"Coins0", std::nullopt},
        {"Coin", std::nullopt},
        {"Card0", engine::PrefType::Int},
        {"Card12", engine::PrefType::Int},
        {"Card", std::nullopt},
        {"Card-1", std::nullopt},
        {"Card1x", std::nullopt},
        {"Volume", engine::PrefType::Float},
        {"Start", engine::PrefType::Text},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(prefs.KnownType(c.key), c.type) << c.key;
    }
}

TEST(PrefsStoreTest, ObserverSeesEveryWriteInOrder) {
    MemoryPrefsStore prefs;
    std::vector<std::pair<std::string, PrefValue>> seen;
    // at() throws for a key that is not stored yet, so an observer called before a first write
    // lands would fail here.
    prefs.SetWriteObserver([&](const std::string& key, const PrefValue& value) {
        // The write is already visible when the observer runs.
        EXPECT_EQ(prefs.All().at(key), value);
        seen.emplace_back(key, value);
    });

    prefs.SetInt("xem", 1);
    prefs.SetInt("xem", 1); // the same value again is still a write
    prefs.SetFloat("SoundManagernumberSound", 0.25f);
    prefs.SetString("timestart", "1:2:3:4");

    const std::vector<std::pair<std::string, PrefValue>> expected = {
        {"xem", PrefValue{int32_t{1}}},
        {"xem", PrefValue{int32_t{1}}},
        {"SoundManagernumberSound", PrefValue{0.25f}},
        {"timestart", PrefValue{std::string("1:2:3:4")}},
    };
    EXPECT_EQ(seen, expected);
}

TEST(PrefsStoreTest, FlushPersistsOnlyWhenDirtyAndKeepsDirtyOnFailure) {
    RecordingStore prefs;
    prefs.Flush();
    EXPECT_TRUE(prefs.persisted.empty()) << "nothing written, nothing to persist";

    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    EXPECT_TRUE(prefs.IsDirty());
    prefs.Flush();
    ASSERT_EQ(prefs.persisted.size(), 1u);
    // Both writes reach the backend in one call, which gets the full map rather than a list of
    // changes.
    EXPECT_EQ(prefs.persisted[0], prefs.All());
    EXPECT_FALSE(prefs.IsDirty());
    // The successful flush cleared the dirty flag, so this call must not reach Persist.
    prefs.Flush();
    EXPECT_EQ(prefs.persisted.size(), 1u);

    prefs.persistSucceeds = false;
    prefs.SetInt("a", 3);
    prefs.Flush();
    EXPECT_TRUE(prefs.IsDirty()) << "a failed persist must be retried";
    prefs.Flush();
    // One successful flush and two failed attempts make three: while the store is dirty, each
    // Flush calls Persist again.
    EXPECT_EQ(prefs.persisted.size(), 3u);

    prefs.persistSucceeds = true;
    prefs.Flush();
    EXPECT_FALSE(prefs.IsDirty());
    ASSERT_EQ(prefs.persisted.size(), 4u);
    // The retry hands over the current map, so the value written before the failed attempts is not
    // lost.
    EXPECT_EQ(std::get<int32_t>(prefs.persisted.back().at("a")), 3);
}

TEST(PrefsStoreTest, MemoryStoreFlushClearsDirty) {
    MemoryPrefsStore prefs;
    prefs.SetFloat("f", 1.0f);
    ASSERT_TRUE(prefs.IsDirty());
    prefs.Flush();
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_EQ(prefs.GetFloat("f"), 1.0f);
}

// Gives the raw bit pattern, which tells -0 from 0 where float equality does not. The memcpy reads
// it without breaking the aliasing rules.
uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(FormatFloatTest, ShortestTextThatReadsBack) {
    // The digits are the fewest that read back, not the fewest characters: 0.0001 stays in plain
    // form although 1e-04 is shorter, while 1e-7 and 1e9 take an exponent. A third needs eight
    // digits, the smallest subnormal only one.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.5f, "0.5"},
        {1.0f, "1"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.1f, "0.1"},
        {1e-7f, "1e-07"},
        {3.4028235e38f, "3.4028235e+38"},
        {-2.25f, "-2.25"},
        {0.3f, "0.3"},
        {16777216.0f, "16777216"},
        {10.0f, "10"},
        {1920.0f, "1920"},
        {-7.5f, "-7.5"},
        {0.0001f, "0.0001"},
        {1e9f, "1e+09"},
        {1.0f / 3.0f, "0.33333334"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const auto& c : cases) {
        const std::string text = FormatFloat(c.value);
        EXPECT_EQ(text, c.text) << "value " << c.value;
        // strtof also accepts "inf" and "-inf", so the infinities go through the same round trip.
        EXPECT_EQ(Bits(std::strtof(text.c_str(), nullptr)), Bits(c.value)) << text;
    }
    // The text drops the sign of a NaN, so its bits cannot be recovered and it stays out of the
    // table above.
    EXPECT_EQ(FormatFloat(std::nanf("")), "nan");
    EXPECT_EQ(FormatFloat(-std::nanf("")), "nan");
}

TEST(FormatFloatTest, EveryFiniteFloatReadsBackExactly) {
    // A spread of bit patterns over every exponent, both signs, normals and subnormals.
    for (uint64_t i = 0; i < 200000; ++i) {
        // Unsigned arithmetic wraps by definition, and the patterns depend on i alone, so a
        // failing value comes up again on the next run.
        const uint32_t bits = static_cast<uint32_t>(i * 2654435761u) ^ static_cast<uint32_t>(i << 13);
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        // Random patterns include infinities and NaNs; a NaN would fail the bit comparison below
        // without any formatting error.
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = FormatFloat(value);
        ASSERT_EQ(Bits(std::strtof(text.c_str(), nullptr)), bits) << text;
    }
}

} // namespace
