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
#include <string>
#include <variant>

namespace engine {

using PrefValue = std::variant<int32_t, float, std::string>;

// Shortest decimal text that reads back as the same float ("0.5", "1", "0.1").
std::string FormatFloat(float value);

class PrefsStore {
public:
    // Called after every write with the key and the new value (the runner traces it).
    using WriteObserver = std::function<void(const std::string& key, const PrefValue& value)>;

    virtual ~PrefsStore() = default;

    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    // Every stored key with its value, sorted by key.
    const std::map<std::string, PrefValue>& All() const { return values; }
    void SetWriteObserver(WriteObserver observer) { writeObserver = std::move(observer); }

    // True when something was written since the last Flush().
    bool IsDirty() const { return dirty; }
    // Persists the values if dirty; a memory-only store just clears the flag.
    void Flush();

protected:
    // Backend hook: write `values` to lasting storage. Returns false on failure.
    virtual bool Persist(const std::map<std::string, PrefValue>&) { return true; }
    void ReplaceAll(std::map<std::string, PrefValue> loaded) { values = std::move(loaded); }

private:
    void Write(const std::string& key, PrefValue value);

    std::map<std::string, PrefValue> values;
    WriteObserver writeObserver;
    bool dirty = false;
};

// A store that lives only in memory (tests).
class MemoryPrefsStore final : public PrefsStore {};

} // namespace engine
