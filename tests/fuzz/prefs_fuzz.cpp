// Fuzz target: the save-file reader. Any text is read without a crash or
// undefined behaviour, and what it accepts survives a save: writing the values
// read and reading that text again gives the same values, with nothing skipped.
#include "core/prefs_keys.h"
#include "platform/common/prefs_json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const engine::MemoryPrefsStore* schema = [] {
        auto* store = new engine::MemoryPrefsStore();
        PrefsKeys::RegisterKnownKeys(*store);
        return store;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::DecodedPrefs first;
    std::string error;
    if (platform::DecodePrefs(text, *schema, first, error) != platform::PrefsDecodeStatus::Ok) {
        return 0;
    }
    const std::string saved = platform::EncodePrefs(first.values);
    platform::DecodedPrefs again;
    if (platform::DecodePrefs(saved, *schema, again, error) != platform::PrefsDecodeStatus::Ok ||
        !again.skipped.empty() || again.values.size() != first.values.size() ||
        platform::EncodePrefs(again.values) != saved) {
        std::abort(); // a save the game could not read back whole
    }
    return 0;
}
