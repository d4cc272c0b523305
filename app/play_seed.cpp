/*
 * Picks the 64-bit seed of a played game and words the line that reports it. A given seed passes
 * through unchanged; without one, two entropy draws and the clock are mixed into a new one.
 */
#include "app/play_seed.h"

#include <chrono>
#include <exception>
#include <random>

namespace app {

namespace {

// SplitMix64's finaliser: every input bit reaches every output bit.
uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

uint64_t FreshSeed() {
    uint64_t entropy = 0;
    try {
        std::random_device device;
        // The cast comes before the shift because a draw is 32 bits wide: one draw fills the high
        // half, the other the low half.
        entropy = (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // No entropy source: the clock alone still differs from game to game.
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto nanos =
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    // Mix is reversible, so with equal entropy, even 0 after a failed draw, two different clock
    // readings still give two different seeds.
    return Mix(entropy ^ Mix(nanos));
}

// Tests whether a seed was given, not its value, so --seed 0 is kept as 0.
uint64_t PlayedGameSeed(std::optional<uint64_t> given) {
    return given ? *given : FreshSeed();
}

std::string PlayedGameSeedLine(uint64_t seed) {
    const std::string n = std::to_string(seed);
    return "bossfall: this game's random seed is " + n + " (--seed " + n + ", or ?seed=" + n +
           " on the web page, starts a game with it again)";
}

void LogPlayedGameSeed(uint64_t seed, std::FILE* log) {
    std::fprintf(log, "%s\n", PlayedGameSeedLine(seed).c_str());
    std::fflush(log);
}

} // namespace app
