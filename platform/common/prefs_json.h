// The text of a save: the preferences as JSON, the same on every platform
// (prefs.json on the desktop, one local-storage entry in the browser).
//
//   std::string text = platform::EncodePrefs(store.All());
//   engine::PrefMap values;
//   std::string error;
//   if (!platform::DecodePrefs(text, values, error)) { ... the save is damaged: error says why }
//
// Format:
//   {"version": 1, "values": {"key": {"int": 5}, "volume": {"float": 0.5}, "name": {"string": "x"}}}
// Floats that are not finite are written as the strings "nan", "inf" and "-inf".
#pragma once

#include "engine/prefs.h"

#include <string>

namespace platform {

std::string EncodePrefs(const engine::PrefMap& values);
// False with a reason when the text is not a save of this format; `values` then holds nothing useful.
bool DecodePrefs(const std::string& text, engine::PrefMap& values, std::string& error);

} // namespace platform
