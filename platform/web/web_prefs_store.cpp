// The browser's save: one local-storage entry holding the preferences' JSON.
#include "platform/web/web_prefs_store.h"

#include "platform/common/prefs_json.h"
#include "platform/web/page_calls.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform {

namespace {

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

} // namespace

bool WebPrefsStore::Load() {
    ReplaceAll({});
    char* stored = bossfall_page_storage_read(storageKey.c_str());
    if (stored == nullptr) {
        return true; // a first visit
    }
    const std::string text = stored;
    std::free(stored);
    engine::PrefMap values;
    std::string error;
    if (!DecodePrefs(text, values, error)) {
        const std::string backup = storageKey + ".bad-" + UtcStamp();
        const bool kept = bossfall_page_storage_write(backup.c_str(), text.c_str()) != 0;
        bossfall_page_storage_remove(storageKey.c_str());
        const std::string where = kept ? "moved it to " + backup : "dropped it";
        std::fprintf(
            stderr,
            "bossfall: the saved game in local storage is unusable (%s); %s and started from defaults\n",
            error.c_str(), where.c_str());
        return false;
    }
    ReplaceAll(std::move(values));
    return true;
}

bool WebPrefsStore::Persist(const engine::PrefMap& values) {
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
