// The game's rules as one number, which every replay carries: a replay plays
// to its end only under the rules it was recorded with. It is made from the
// authored data that decides what happens in a battle (the JSON files of the
// data folder but the sound's, the art's and the layouts of the other
// screens) and a revision of the code's own rules, raised
// whenever a change of code changes what the same input does.
//
//   uint32_t id = app::RulesId();   // read once per run
#pragma once

#include <cstdint>

namespace app {

// Raise with every change of code that makes the same input play differently.
inline constexpr uint32_t kRulesRevision = 1;

uint32_t RulesId();

} // namespace app
