/*
 * Gives each saved value a typed getter and setter over the PrefsStore, with the key and its
 * default fixed here so that callers can't disagree on them. Getters supply the default when the
 * key is absent. Catalogue() describes the same keys as data, and RegisterKnownKeys() passes that
 * description on to the store, so a key added to the accessors needs its row in the catalogue as
 * well.
 */
#include "core/prefs_keys.h"

#include "core/levels.h"

namespace PrefsKeys {

std::string StatusCardKey(int index) {
    return kListIdStatusCardPrefix + std::to_string(index);
}

int32_t StatusCardDefault(int index) {
    return index == 0 ? kStatusSelected : kStatusLocked;
}

int32_t GetNumberCoin(const engine::PrefsStore& prefs) {
    return prefs.GetInt(kNumberCoin, kNumberCoinDefault);
}
void SetNumberCoin(engine::PrefsStore& prefs, int32_t value) {
    prefs.SetInt(kNumberCoin, value);
}

// The fallback depends on the index: with nothing stored, card 0 reads as selected and every other
// index as locked.
int32_t GetListIdStatusCard(const engine::PrefsStore& prefs, int index) {
    return prefs.GetInt(StatusCardKey(index), StatusCardDefault(index));
}
void SetListIdStatusCard(engine::PrefsStore& prefs, int index, int32_t status) {
    prefs.SetInt(StatusCardKey(index), status);
}

int32_t GetIdSelectCard(const engine::PrefsStore& prefs) {
    return prefs.GetInt(kIdSelectCard, kIdSelectCardDefault);
}
void SetIdSelectCard(engine::PrefsStore& prefs, int32_t index) {
    prefs.SetInt(kIdSelectCard, index);
}

// The range rule is applied on reading, since SetIdLevel() stores what it is given: a stored 25
// stays in the store but reads as level 0, while 21 reads as 21.
int32_t GetIdLevel(const engine::PrefsStore& prefs) {
    return Levels::LevelOrZero(prefs.GetInt(kIdLevel, kIdLevelDefault));
}
void SetIdLevel(engine::PrefsStore& prefs, int32_t level) {
    prefs.SetInt(kIdLevel, level);
}

// Unlike GetIdLevel(), this returns the stored number without a range check, so a caller must not
// use it as a table index unchecked.
int32_t GetIdLevelOld(const engine::PrefsStore& prefs) {
    return prefs.GetInt(kIdLevelOld, kIdLevelOldDefault);
}
void SetIdLevelOld(engine::PrefsStore& prefs, int32_t level) {
    prefs.SetInt(kIdLevelOld, level);
}

float GetNumberMusic(const engine::PrefsStore& prefs) {
    return prefs.GetFloat(kNumberMusic, kNumberMusicDefault);
}
void SetNumberMusic(engine::PrefsStore& prefs, float volume) {
    prefs.SetFloat(kNumberMusic, volume);
}

float GetNumberSound(const engine::PrefsStore& prefs) {
    return prefs.GetFloat(kNumberSound, kNumberSoundDefault);
}
void SetNumberSound(engine::PrefsStore& prefs, float volume) {
    prefs.SetFloat(kNumberSound, volume);
}

std::string GetTimeStart(const engine::PrefsStore& prefs) {
    return prefs.GetString(kTimeStart);
}
void SetTimeStart(engine::PrefsStore& prefs, const std::string& time) {
    prefs.SetString(kTimeStart, time);
}

void SetXem(engine::PrefsStore& prefs, int32_t button) {
    prefs.SetInt(kXem, button);
}

const std::vector<KeyInfo>& Catalogue() {
    // The two defaults of a row differ only for the card prefix, where they are locked and
    // selected, the same pair StatusCardDefault() chooses between; keep both places in step.
    static const std::vector<KeyInfo> catalogue = {
        {kNumberCoin, false, KeyType::Int, kNumberCoinDefault, kNumberCoinDefault, true},
        {kListIdStatusCardPrefix, true, KeyType::Int, kStatusLocked, kStatusSelected, true},
        {kIdSelectCard, false, KeyType::Int, kIdSelectCardDefault, kIdSelectCardDefault, true},
        {kIdLevel, false, KeyType::Int, kIdLevelDefault, kIdLevelDefault, true},
        {kIdLevelOld, false, KeyType::Int, kIdLevelOldDefault, kIdLevelOldDefault, true},
        {kNumberMusic, false, KeyType::Float, kNumberMusicDefault, kNumberMusicDefault, true},
        {kNumberSound, false, KeyType::Float, kNumberSoundDefault, kNumberSoundDefault, true},
        {kTimeStart, false, KeyType::Text, std::string(), std::string(), true},
        {kXem, false, KeyType::Int, int32_t{0}, int32_t{0}, false},
    };
    return catalogue;
}

void RegisterKnownKeys(engine::PrefsStore& prefs) {
    std::vector<engine::KnownPrefKey> known;
    for (const KeyInfo& key : Catalogue()) {
        // Copies the name into a string of its own and keeps the indexed mark, which tells a
        // prefix such as the card status from a complete key.
        known.push_back({std::string(key.name), key.indexed, key.type});
    }
    prefs.SetKnownKeys(std::move(known));
}

} // namespace PrefsKeys
