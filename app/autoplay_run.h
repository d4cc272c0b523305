// `bossfall --autoplay`: the autoplay campaign run against the game through
// the scenario runner, so it prints the same trace as a script run, with the
// campaign's report lines among it, and can be recorded as a script.
//
//   int status = autoplay::RunAutoplay(game, request, seed, recordFile /* or nullptr */);
//
// Exit status: 0 when every level of the range was won, 3 when the player
// gave up on one, 4 when a soak check failed, 2 when a command failed (a
// fault of the game or the player).
#pragma once

#include "app/command_line.h"
#include "game/game_app.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace autoplay {

inline constexpr int kExitNotWon = 5;
inline constexpr int kExitSoakFailed = 4;

// The trace and the report lines go to `out` (stdout for the command), errors to stderr.
int RunAutoplay(app::GameApp& game, const app::AutoplayRequest& request, std::optional<uint64_t> seed,
                std::FILE* record, std::FILE* out = stdout);

} // namespace autoplay
