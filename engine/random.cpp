// The engine's one random generator: a 64-bit Mersenne Twister with a fixed
// default seed, so a run without Seed() is reproducible too.
#include "engine/random.h"

#include <algorithm>
#include <random>

namespace engine {

namespace {

constexpr uint64_t DefaultSeed = 5489;
constexpr uint32_t ValueSteps = 1u << 24; // floats hold k / 2^24 exactly for k in [0, 2^24]

// The generator with its seed and the count of its draws, so its place can be told and found again.
struct CountedGenerator {
    std::mt19937_64 engine{DefaultSeed};
    uint64_t seed = DefaultSeed;
    uint64_t draws = 0;

    uint64_t operator()() {
        ++draws;
        return engine();
    }
};

CountedGenerator& Generator() {
    static CountedGenerator generator;
    return generator;
}

// floor(bits * count / 2^64): spreads a 64-bit draw evenly over [0, count). Each outcome
// gets floor or ceil of 2^64 / count draws, a difference far below anything measurable.
uint64_t ScaleBits(uint64_t bits, uint64_t count) {
    const uint64_t high = bits >> 32;
    const uint64_t low = bits & 0xffffffffu;
    // count <= 2^32, so neither product overflows.
    return (high * count + ((low * count) >> 32)) >> 32;
}

} // namespace

float detail::ValueFromBits(uint64_t bits) {
    const uint64_t step = ScaleBits(bits, uint64_t{ValueSteps} + 1);
    return static_cast<float>(step) / static_cast<float>(ValueSteps);
}

float detail::RangeFromValue(float minInclusive, float maxInclusive, float t) {
    if (t == 1.0f) {
        return maxInclusive; // a + (b - a) can round past b
    }
    // In double, so that the widest float ranges do not overflow to infinity.
    const double a = minInclusive;
    const double b = maxInclusive;
    const float value = static_cast<float>(a + (b - a) * static_cast<double>(t));
    return std::clamp(value, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

void Random::Seed(uint64_t seed) {
    CountedGenerator& generator = Generator();
    generator.engine.seed(seed);
    generator.seed = seed;
    generator.draws = 0;
}

Random::Position Random::GetPosition() {
    return {Generator().seed, Generator().draws};
}

void Random::SetPosition(Position position) {
    Seed(position.seed);
    Generator().engine.discard(position.draws);
    Generator().draws = position.draws;
}

float Random::Value() {
    return detail::ValueFromBits(Generator()());
}

float Random::Range(float minInclusive, float maxInclusive) {
    return detail::RangeFromValue(minInclusive, maxInclusive, Value());
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const uint64_t count = static_cast<uint64_t>(int64_t{maxExclusive} - int64_t{minInclusive});
    const uint64_t offset = ScaleBits(Generator()(), count);
    return static_cast<int>(int64_t{minInclusive} + static_cast<int64_t>(offset));
}

} // namespace engine
