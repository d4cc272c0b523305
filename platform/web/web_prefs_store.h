// Preferences store kept in the browser's local storage, under one key, in
// the same JSON as prefs.json (platform/common/prefs_json.h).
//
//   platform::WebPrefsStore prefs;        // key "bossfall.prefs"
//   prefs.Load();                         // a damaged save is moved aside, as on the desktop
//   prefs.SetInt("CoinManagernumberCoin", 500);
//   prefs.Flush();                        // written at the end of every frame that wrote
//
// A save that cannot be read is copied to "<key>.bad-<UTC time>", removed, and
// the store starts from the defaults (one line on stderr, like the desktop). A
// save that cannot be written (the browser's quota, a private window) is told
// to the player once on the screen and the game goes on with what it has in
// memory; it is told again only after a save has worked in between.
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

    // Replaces the values with the stored ones; false after moving a damaged save aside.
    bool Load();
    const std::string& Key() const { return storageKey; }

protected:
    bool Persist(const engine::PrefMap& values) override;

private:
    std::string storageKey;
    bool failureShown = false;
};

} // namespace platform
