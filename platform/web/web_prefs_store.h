// Preferences store kept in the browser's local storage, under one key, in
// the same JSON as prefs.json (platform/common/prefs_json.h).
//
//   platform::WebPrefsStore prefs;        // key "bossfall.prefs"
//   prefs.Load();                         // a damaged save is moved aside, as on the desktop
//   prefs.SetInt("CoinManagernumberCoin", 500);
//   prefs.Flush();                        // written at the end of every frame that wrote
//
// Loading follows the desktop's rules (platform/common/file_prefs_store.h),
// each told in one line on stderr: a save that cannot be parsed is copied to
// "<key>.bad-<UTC time>" and the game starts from the defaults; entries that
// cannot be used (not a typed value, or not the type the game reads them as)
// are skipped, the save as it was is copied the same way, and the rest is
// played; a save of a newer version of the game is left alone, and this run
// does not save over it. Where no copy can be kept, the run does not save
// over the original either. A save that cannot be written (the browser's
// quota, a private window) is told to the player once on the screen and the
// game goes on with what it has in memory; it is told again only after a save
// has worked in between, and tried again after 1 s, 2 s, 4 s... at most 30 s
// apart. A save that cannot be read (local storage threw) is no first visit:
// the run plays with the defaults, never writes over it and tells the player;
// a save of a newer version or larger than any of ours is left alone and told
// once per browser session. Once another tab has saved (the page hears it),
// this run writes no more: the page reloads the game with that save.
//
// Lifetime: the page's whole run; main thread only.
#pragma once

#include "engine/prefs.h"

#include <string>

namespace platform {

class WebPrefsStore final : public engine::PrefsStore {
public:
    static constexpr const char* kDefaultKey = "bossfall.prefs";

    explicit WebPrefsStore(std::string key = kDefaultKey) : storageKey(std::move(key)) {}

    // Replaces the values with the stored ones; false when the save was not loaded whole.
    // Register the game's keys (SetKnownKeys) first.
    bool Load();
    const std::string& Key() const { return storageKey; }
    // Another tab wrote the save: this run's values are older and are never written.
    void SavedElsewhere();
    static constexpr double kLongestRetrySeconds = 30;

protected:
    bool Persist(const engine::PrefMap& values) override;

private:
    // The save as it was under "<key>.bad-<UTC time>"; false when the browser refused.
    bool KeepAside(const std::string& text);
    // This run leaves the stored save as it is; `why` on stderr, `note` for the player.
    void Block(const char* why, const char* cause, const char* note);

    std::string storageKey;
    bool failureShown = false;
    bool savesBlocked = false; // the stored save must not be replaced this run
    int failures = 0;          // refused writes in a row
    double nextAttempt = 0;    // seconds of emscripten_get_now when the next write may be tried
};

} // namespace platform
