// A short excerpt of outside text (a script's word, an argument) for a message,
// so that a refusal of a huge input stays one short line.
//
//   error = "unknown command \"" + app::Excerpt(name) + "\"";   // at most 40 bytes and "..."
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

inline constexpr size_t kExcerptBytes = 40;

inline std::string Excerpt(std::string_view text) {
    return text.size() <= kExcerptBytes ? std::string(text)
                                        : std::string(text.substr(0, kExcerptBytes)) + "...";
}

} // namespace app
