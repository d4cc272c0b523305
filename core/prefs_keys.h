// Every key the game keeps in the preferences store: name, type and default.
//
//   engine::PrefsStore& prefs = GetWorld().Prefs();
//   int32_t coins = PrefsKeys::GetNumberCoin(prefs);      // 1000000 on a fresh store
//   PrefsKeys::SetListIdStatusCard(prefs, 3, 1);           // "ShopManagerlistIdStatusCard3"
//
// A key is the owning class's name followed by the value's name; an array
// element appends its decimal index. "timestart" and "xem" are the exceptions.
// Readers and writers use these helpers so a key's name and default live in
// one place. Every change is written when it happens by the component that
// made it; nothing deletes a key and the game never asks whether one exists.
#pragma once

#include "engine/prefs.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace PrefsKeys {

inline constexpr char kNumberCoin[] = "CoinManagernumberCoin";
inline constexpr int32_t kNumberCoinDefault = 1000000;

// One key per card: the prefix followed by the card index.
inline constexpr char kListIdStatusCardPrefix[] = "ShopManagerlistIdStatusCard";
inline constexpr int32_t kStatusLocked = 0;
inline constexpr int32_t kStatusOwned = 1;
inline constexpr int32_t kStatusSelected = 2;

inline constexpr char kIdSelectCard[] = "ShopManageridSelectCard";
inline constexpr int32_t kIdSelectCardDefault = 0;

inline constexpr char kIdLevel[] = "SelectManageridLevel";
inline constexpr int32_t kIdLevelDefault = 0;

inline constexpr char kIdLevelOld[] = "SelectManageridLevelOld";
inline constexpr int32_t kIdLevelOldDefault = 0;

inline constexpr char kNumberMusic[] = "SoundManagernumberMusic";
inline constexpr float kNumberMusicDefault = 1.0f;

inline constexpr char kNumberSound[] = "SoundManagernumberSound";
inline constexpr float kNumberSoundDefault = 1.0f;

// Battle start time, "day:hour:minute:second" of UTC without leading zeros.
inline constexpr char kTimeStart[] = "timestart";

// Which button last asked for a rewarded video: 1 revival, 2 watch-video gold.
inline constexpr char kXem[] = "xem";
inline constexpr int32_t kXemRevival = 1;
inline constexpr int32_t kXemWatchVideo = 2;

// "ShopManagerlistIdStatusCard" followed by the decimal index.
std::string StatusCardKey(int index);
// Card 0 starts owned and selected, every other card locked.
int32_t StatusCardDefault(int index);

int32_t GetNumberCoin(const engine::PrefsStore& prefs);
void SetNumberCoin(engine::PrefsStore& prefs, int32_t value);
int32_t GetListIdStatusCard(const engine::PrefsStore& prefs, int index);
void SetListIdStatusCard(engine::PrefsStore& prefs, int index, int32_t status);
int32_t GetIdSelectCard(const engine::PrefsStore& prefs);
void SetIdSelectCard(engine::PrefsStore& prefs, int32_t index);
// The one reader of the stored level, for every component: a value outside
// 0 to 21 (a damaged or edited save) reads as level 0 (core/levels.h).
int32_t GetIdLevel(const engine::PrefsStore& prefs);
void SetIdLevel(engine::PrefsStore& prefs, int32_t level);
int32_t GetIdLevelOld(const engine::PrefsStore& prefs);
void SetIdLevelOld(engine::PrefsStore& prefs, int32_t level);
float GetNumberMusic(const engine::PrefsStore& prefs);
void SetNumberMusic(engine::PrefsStore& prefs, float volume);
float GetNumberSound(const engine::PrefsStore& prefs);
void SetNumberSound(engine::PrefsStore& prefs, float volume);
std::string GetTimeStart(const engine::PrefsStore& prefs);
void SetTimeStart(engine::PrefsStore& prefs, const std::string& time);
// Written before every rewarded-video request; nothing reads it.
void SetXem(engine::PrefsStore& prefs, int32_t button);

using KeyType = engine::PrefType;

// One row of the catalogue.
struct KeyInfo {
    std::string_view name; // the whole key, or the prefix of an indexed key
    bool indexed;          // one key per index: name + decimal index
    KeyType type;
    engine::PrefValue defaultValue; // for an indexed key: the default of every index but 0
    engine::PrefValue defaultAtIndex0;
    bool readByGame; // false for "xem"
};

// Every key, in the order of the saved-progress table.
const std::vector<KeyInfo>& Catalogue();

// Tells the store the type of every key the game reads, so that a saved value
// of another type is skipped when the save is loaded instead of being read as
// the default. Call before loading.
void RegisterKnownKeys(engine::PrefsStore& prefs);

} // namespace PrefsKeys
