// The text of a save: the preferences as JSON, the same on every platform
// (prefs.json on the desktop, one local-storage entry in the browser).
//
//   std::string text = platform::EncodePrefs(store.All());
//   platform::DecodedPrefs decoded;
//   std::string error;
//   switch (platform::DecodePrefs(text, store, decoded, error)) { ... }
//
// Format:
//   {"version": 1, "values": {"key": {"int": 5}, "volume": {"float": 0.5}, "name": {"string": "x"}}}
// Floats that are not finite are written as the strings "nan", "inf" and "-inf".
// Decoding: an entry that is not one typed value, or whose type is not the one
// the game reads it as (the store's known keys), is skipped and described; a
// text that is not such a JSON object is unparseable; a higher version is
// newer (written by a later game) and is not read at all. A number beyond the
// range of a double (1e309) spoils only the entry that holds it. A key given
// twice is read from its last occurrence, and said so.
#pragma once

#include "engine/prefs.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The format version this game writes and reads.
inline constexpr int kPrefsFormatVersion = 1;

enum class PrefsDecodeStatus { Ok, Unparseable, Newer };

struct DecodedPrefs {
    engine::PrefMap values;
    std::vector<std::string> skipped;     // one description per skipped entry
    std::vector<std::string> skippedKeys; // the key of each, in the same order
    // One description per key given more than once (the last one is the one read).
    std::vector<std::string> duplicates;
    int64_t newerVersion = 0;
};

std::string EncodePrefs(const engine::PrefMap& values);
// `schema` gives the types the game reads its keys as (engine::PrefsStore::KnownType).
PrefsDecodeStatus DecodePrefs(const std::string& text, const engine::PrefsStore& schema, DecodedPrefs& result,
                              std::string& error);

// Quoted excerpt of outside text for a message: at most `limit` bytes, control characters escaped.
std::string PrefsExcerpt(std::string_view text, size_t limit = 40);

// The current UTC time as a save kept aside is named by it: 20261224T131500Z.
std::string UtcFileStamp();

} // namespace platform
