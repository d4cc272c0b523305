// Preferences store: int, float and text values by key.
//
// Writes are seen at once by the next read. Persistence is the backend's job:
// the engine calls Flush() at the end of every frame that wrote (and at exit).
//
//   PrefsStore& prefs = world.Prefs();
//   prefs.SetInt("CoinManagernumberCoin", 500);
//   int coins = prefs.GetInt("CoinManagernumberCoin", 1000000);
//
// Lifetime: the store is owned by the platform and outlives every scene.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using PrefValue = std::variant<int32_t, float, std::string>;
// The kinds of PrefValue, in the variant's order.
enum class PrefType { Int, Float, Text };
// Keys compare with std::less<> so reads and writes of a known key allocate nothing.
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// A key the game reads, with the one type it reads it as. An indexed key stands
// for every key made of the name followed by a decimal index ("Card0", "Card12").
struct KnownPrefKey {
    std::string name;
    bool indexed = false;
    PrefType type = PrefType::Int;
};

// Shortest decimal text that reads back as the same float ("0.5", "1", "0.1").
std::string FormatFloat(float value);

class PrefsStore {
public:
    // Called after every write with the key and the new value (the runner traces it).
    using WriteObserver = std::function<void(const std::string& key, const PrefValue& value)>;

    virtual ~PrefsStore() = default;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, const std::string& defaultValue = {}) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, const std::string& value);

    // Every stored key with its value, sorted by key.
    const PrefMap& All() const { return values; }
    void SetWriteObserver(WriteObserver observer) { writeObserver = std::move(observer); }

    // The keys the game reads and their types; a backend that loads values
    // skips a stored value of another type for a known key (the game would read
    // its default). Set before loading. Unknown keys may hold any type.
    void SetKnownKeys(std::vector<KnownPrefKey> keys) { knownKeys = std::move(keys); }
    // The type the game reads `key` as, or none for a key it does not know.
    std::optional<PrefType> KnownType(std::string_view key) const;

    // True when something was written since the last Flush().
    bool IsDirty() const { return dirty; }
    // Persists the values if dirty; a memory-only store just clears the flag.
    void Flush();

    // What the player must be told about their save (it cannot be written, another
    // game holds it, it is of a newer version...), each cause once a run; taking
    // them empties the list. The platform shows them on the screen.
    std::vector<std::string> TakePlayerNotes() { return std::move(playerNotes); }

protected:
    // Backend hook: write `values` to lasting storage. Returns false on failure.
    virtual bool Persist(const PrefMap&) { return true; }
    void ReplaceAll(PrefMap loaded) { values = std::move(loaded); }
    // Queues `text` for the player unless `cause` was told before in this run.
    void NotePlayer(const std::string& cause, const std::string& text);

private:
    void Write(std::string_view key, PrefValue value);

    PrefMap values;
    std::vector<KnownPrefKey> knownKeys;
    WriteObserver writeObserver;
    std::vector<std::string> playerNotes;
    std::vector<std::string> causesTold;
    bool dirty = false;
};

// A store that lives only in memory (tests).
class MemoryPrefsStore final : public PrefsStore {};

} // namespace engine
