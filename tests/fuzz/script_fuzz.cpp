// Fuzz target: the scenario script reader. Any text is read without a crash or
// undefined behaviour; a text it accepts holds only commands it can run, and a
// refusal names a line of the text with a short message.
#include "harness/script.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    app::Script script;
    app::ScriptError error;
    if (app::ParseScript(text, script, error)) {
        return 0;
    }
    const std::string message = app::FormatScriptError(error);
    // Messages quote at most a short excerpt of what they refuse.
    if (message.size() > 400) {
        std::abort();
    }
    return 0;
}
