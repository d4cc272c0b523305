// The browser's save: one local-storage entry holding the preferences' JSON.
#include "platform/web/web_prefs_store.h"

#include "platform/common/file_prefs_store.h"
#include "platform/common/prefs_json.h"
#include "platform/web/page_calls.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

constexpr const char* kNoteUnreadable = "Your saved game could not be read. Playing on without saving.";
constexpr const char* kNoteNewer = "This save is from a newer Bossfall. Playing on without saving.";
constexpr const char* kNoteTooLarge = "The saved game is too large. Playing on without saving.";
constexpr const char* kNoteCannotSave = "Progress cannot be saved in this browser (storage full or private window)";

} // namespace

// The flag is set before anything is reported, and no code here clears it, so one call stops
// Persist from writing for the rest of the run. `why` goes to stderr; `note` and `cause` go to the
// page.
void WebPrefsStore::Block(const char* why, const char* cause, const char* note) {
    savesBlocked = true;
    std::fprintf(stderr, "bossfall: %s\n", why);
    bossfall_page_note(note, cause);
}

// The copy goes under a time-stamped key of its own, so the original entry is not touched here.
// When the browser refuses the copy, the original is the only one left, and blocking saves keeps
// it.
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
    // Emptied first, so every early return below leaves the game on its defaults rather than on
    // values from before.
    ReplaceAll({});
    int failed = 0;
    char* stored = bossfall_page_storage_read(storageKey.c_str(), &failed);
    if (failed != 0) {
        // Not a first visit: the save may be there. Never written over in this run.
        Block("the saved game could not be read from local storage; playing with defaults, and this run "
              "will not save over it",
              "", kNoteUnreadable);
        return false;
    }
    if (stored == nullptr) {
        return true; // a first visit
    }
    // The text is copied and the page's buffer freed at once, so none of the returns below has to
    // release it.
    const std::string text = stored;
    std::free(stored);
    // Checked before decoding, so an oversized text is never parsed. A save of exactly
    // kMaxFileBytes still passes.
    if (text.size() > FilePrefsStore::kMaxFileBytes) {
        Block("the saved game is larger than any save of this game; playing with defaults and leaving it "
              "untouched",
              "too-large", kNoteTooLarge);
        return false;
    }
    DecodedPrefs decoded;
    std::string error;
    switch (DecodePrefs(text, *this, decoded, error)) {
    case PrefsDecodeStatus::Newer:
        std::fprintf(stderr, "bossfall: the saved game is of a newer version of the game (format %lld)\n",
                     static_cast<long long>(decoded.newerVersion));
        Block("playing with defaults and leaving it untouched", "newer", kNoteNewer);
        return false;
    case PrefsDecodeStatus::Unparseable:
        std::fprintf(stderr, "bossfall: the saved game cannot be parsed (%s); starting from defaults\n",
                     error.c_str());
        // The result can be ignored: a refused copy has already blocked saving, and after a good
        // copy the defaults may be saved over the original.
        KeepAside(text);
        return false;
    case PrefsDecodeStatus::Ok:
        break;
    }
    for (const std::string& duplicate : decoded.duplicates) {
        std::fprintf(stderr, "bossfall: the saved game: the key %s\n", duplicate.c_str());
    }
    ReplaceAll(std::move(decoded.values));
    // Duplicate keys are only reported; a save with no skipped entry still counts as loaded whole.
    if (decoded.skipped.empty()) {
        return true;
    }
    for (const std::string& skipped : decoded.skipped) {
        std::fprintf(stderr, "bossfall: the saved game: skipped the entry %s; the game's default is used\n",
                     skipped.c_str());
    }
    // The copy is the raw text as read, not the decoded values, so the skipped entries survive in
    // it.
    KeepAside(text);
    return false;
}

// Told only when this call is what stops the saving; a run already blocked, or a second call,
// stays silent.
void WebPrefsStore::SavedElsewhere() {
    if (!savesBlocked) {
        std::fprintf(stderr, "bossfall: the game was saved in another tab; this one saves no more until it "
                             "reloads that save\n");
    }
    savesBlocked = true;
}

bool WebPrefsStore::Persist(const engine::PrefMap& values) {
    if (savesBlocked) {
        return true; // the stored save stays as it is; the game plays on from memory
    }
    const double now = emscripten_get_now() / 1000.0;
    // A pause counts only after a refusal. A success sets `failures` to 0, which makes an old
    // `nextAttempt` harmless without resetting it.
    if (failures > 0 && now < nextAttempt) {
        return false; // still dirty: tried again when the pause is over
    }
    if (bossfall_page_storage_write(storageKey.c_str(), EncodePrefs(values).c_str()) != 0) {
        failures = 0;
        failureShown = false;
        return true;
    }
    // A refused write is tried again after 1 s, then 2, 4... at most 30 s apart.
    nextAttempt = now + std::min(kLongestRetrySeconds, static_cast<double>(1 << std::min(failures, 5)));
    // Raised after the pause is worked out, so the first refusal waits 1 << 0 = 1 s. From the
    // sixth on, 1 << 5 = 32 is cut to 30 s, and the limit of 5 keeps the shift in range however
    // many refusals follow.
    ++failures;
    if (!failureShown) {
        failureShown = true;
        std::fprintf(stderr, "bossfall: could not save preferences: the browser refused local storage\n");
        bossfall_page_note(kNoteCannotSave, "");
    }
    return false;
}

} // namespace platform
