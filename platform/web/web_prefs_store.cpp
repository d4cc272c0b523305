// The browser's save: one local-storage entry holding the preferences' JSON.
#include "platform/web/web_prefs_store.h"

#include "platform/common/prefs_json.h"
#include "platform/web/page_calls.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

// Stores the text exactly as it was read under a second key and leaves the original entry in
// place. Load ignores the result on both of its damage paths: a refused copy has already set
// savesBlocked, and that flag is what stops Persist.
bool WebPrefsStore::KeepAside(const std::string& text) {
    const std::string backup = storageKey + ".bad-" + UtcFileStamp();
    if (bossfall_page_storage_write(backup.c_str(), text.c_str()) == 0) {
        std::fprintf(stderr,
                     "bossfall: the saved game could not be copied aside; this run will not save over it\n");
        savesBlocked = true;
        return false;
    }
    std::fprintf(stderr, "bossfall: kept the saved game as it was under %s\n", backup.c_str());
    return true;
}

bool WebPrefsStore::Load() {
    // Emptied first, so the early returns below leave the store without values rather than with
    // those of an earlier load.
    ReplaceAll({});
    char* stored = bossfall_page_storage_read(storageKey.c_str());
    if (stored == nullptr) {
        return true; // a first visit
    }
    // The buffer is ours to free, and the text is still needed by DecodePrefs and KeepAside, so it
    // is copied before the free.
    const std::string text = stored;
    std::free(stored);
    DecodedPrefs decoded;
    std::string error;
    switch (DecodePrefs(text, *this, decoded, error)) {
    case PrefsDecodeStatus::Newer:
        savesBlocked = true;
        std::fprintf(stderr,
                     "bossfall: the saved game is of a newer version of the game (format %lld); playing with "
                     "defaults and leaving it untouched\n",
                     static_cast<long long>(decoded.newerVersion));
        return false;
    case PrefsDecodeStatus::Unparseable:
        std::fprintf(stderr, "bossfall: the saved game cannot be parsed (%s); starting from defaults\n",
                     error.c_str());
        KeepAside(text);
        return false;
    case PrefsDecodeStatus::Ok:
        break;
    }
    // Done before the skipped entries are looked at, so the usable values are in play even when
    // Load returns false.
    ReplaceAll(std::move(decoded.values));
    if (decoded.skipped.empty()) {
        return true;
    }
    for (const std::string& skipped : decoded.skipped) {
        std::fprintf(stderr, "bossfall: the saved game: skipped the entry %s\n", skipped.c_str());
    }
    KeepAside(text);
    return false;
}

bool WebPrefsStore::Persist(const engine::PrefMap& values) {
    if (savesBlocked) {
        return true; // the stored save stays as it is; the game plays on from memory
    }
    // A result of 0 means refused. Success rearms the notice: after fail, fail, success, fail the
    // player is told at the first and the fourth.
    if (bossfall_page_storage_write(storageKey.c_str(), EncodePrefs(values).c_str()) != 0) {
        failureShown = false;
        return true;
    }
    if (!failureShown) {
        failureShown = true;
        std::fprintf(stderr, "bossfall: could not save preferences: the browser refused local storage\n");
        bossfall_page_save_failed(
            "Progress cannot be saved in this browser (storage full or private window)");
    }
    return false;
}

} // namespace platform
