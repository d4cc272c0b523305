// The engine's one seedable random generator.
//
//   Random::Seed(42);
//   float v = Random::Value();          // [0, 1], both ends possible
//   float f = Random::Range(-2.f, 2.f); // closed range
//   int i = Random::Range(0, 5);        // 0..4, upper end excluded
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform in [0, 1] with both 0 and 1 reachable.
    static float Value();
    // Uniform in the closed range [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform whole number in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);

    // Where the generator is: its last seed and the draws made since. A replay
    // puts it back there (SetPosition seeds and skips that many draws).
    struct Position {
        uint64_t seed = 0;
        uint64_t draws = 0;
    };
    static Position GetPosition();
    static void SetPosition(Position position);
};

namespace detail {
// How Value() turns one 64-bit draw into [0, 1]: the draw picks one of the 2^24 + 1
// steps k / 2^24. Exposed so that tests can reach both ends without billions of draws.
float ValueFromBits(uint64_t bits);
// How Range(float, float) places a value t in [0, 1] between the ends: t = 0 gives the
// first end, t = 1 the second, and rounding never leaves the closed range.
float RangeFromValue(float minInclusive, float maxInclusive, float t);
} // namespace detail

} // namespace engine
