// Fuzz target: the save-file reader. Any text is read without a crash or
// undefined behaviour, and what it accepts survives a save: writing the values
// read and reading that file again gives the same values, with nothing skipped.
#include "core/prefs_keys.h"
#include "platform/common/file_prefs_store.h"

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
    const platform::DecodedPrefs first = platform::DecodePrefsText(text, *schema);
    if (first.status != platform::DecodedPrefs::Status::Ok) {
        return 0;
    }
    const std::string saved = platform::EncodePrefsText(first.values);
    const platform::DecodedPrefs again = platform::DecodePrefsText(saved, *schema);
    if (again.status != platform::DecodedPrefs::Status::Ok || !again.skipped.empty() ||
        again.values.size() != first.values.size() || platform::EncodePrefsText(again.values) != saved) {
        std::abort(); // a save the game could not read back whole
    }
    return 0;
}
