// The random seed of a game played by hand (the desktop window, the web page):
// a fresh one each game, so that no two games meet the same battles, unless
// --seed gives one. Scripts and the autoplay player keep theirs (the given one
// or the generator's fixed default), so that they stay repeatable.
//
//   const uint64_t seed = app::PlayedGameSeed(line.seed);  // --seed N, else fresh
//   app::LogPlayedGameSeed(seed, stderr);   // "bossfall: this game's random seed is N ..."
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace app {

// A new seed from the platform's entropy (the kernel's on Linux, the browser's
// crypto source on the web) mixed with the clock's nanoseconds, so that it is
// new even where the entropy source repeats itself.
uint64_t FreshSeed();

// The given seed, else FreshSeed().
uint64_t PlayedGameSeed(std::optional<uint64_t> given);

// The line that tells which seed a played game uses, and how to start one with it again.
std::string PlayedGameSeedLine(uint64_t seed);
void LogPlayedGameSeed(uint64_t seed, std::FILE* log);

} // namespace app
