// The engine's seedable random generators: Random, the game's one stream, and
// RandomStream, a stream of its own for a part of the program that must not
// draw from the game's (the autoplay player). Both are a 64-bit Mersenne
// Twister, whose numbers the C++ standard fixes, and every distribution on top
// is the engine's own: the standard library's distributions are not the same
// from one library to another, so one seed gives one game only this way.
//
//   Random::Seed(42);
//   float v = Random::Value();          // [0, 1], both ends possible
//   float f = Random::Range(-2.f, 2.f); // closed range
//   int i = Random::Range(0, 5);        // 0..4, upper end excluded
//
//   RandomStream stream(7);
//   double u = stream.Uniform();        // [0, 1)
//   float n = stream.Normal(0, 0.5f);   // mean 0, standard deviation 0.5
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class RandomStream {
public:
    explicit RandomStream(uint64_t seed) : generator(seed), seeded(seed) {}
    void Seed(uint64_t seed) {
        generator.seed(seed);
        seeded = seed;
        draws = 0;
    }
    // 64 uniform bits: the generator's next number.
    uint64_t Bits() {
        ++draws;
        return generator();
    }
    // Where the stream is: its last seed and the numbers drawn since, and back there.
    uint64_t LastSeed() const { return seeded; }
    uint64_t Draws() const { return draws; }
    void SeedAndSkip(uint64_t seed, uint64_t skipped) {
        Seed(seed);
        generator.discard(skipped);
        draws = skipped;
    }
    // Uniform in [0, 1): one of the 2^53 steps k / 2^53.
    double Uniform();
    // Uniform in [lo, hi): lo + (hi - lo) Uniform().
    double Uniform(double lo, double hi);
    // Normally distributed (Marsaglia's polar method on Uniform(), a fresh pair per call).
    float Normal(float mean, float standardDeviation);

private:
    std::mt19937_64 generator;
    uint64_t seeded = 0;
    uint64_t draws = 0;
};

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
