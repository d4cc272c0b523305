// The engine's random generators: a 64-bit Mersenne Twister with a fixed
// default seed for the game, so a run without Seed() is reproducible too, and
// the distributions, made of plain double arithmetic and the engine's own
// logarithm only.
#include "engine/random.h"

#include "engine/deterministic_math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr uint64_t DefaultSeed = 5489;
constexpr uint32_t ValueSteps = 1u << 24; // floats hold k / 2^24 exactly for k in [0, 2^24]

RandomStream& Generator() {
    static RandomStream generator(DefaultSeed);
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

double RandomStream::Uniform() {
    return static_cast<double>(Bits() >> 11) * 0x1p-53;
}

double RandomStream::Uniform(double lo, double hi) {
    return lo + (hi - lo) * Uniform();
}

float RandomStream::Normal(float mean, float standardDeviation) {
    double x;
    double r2;
    do {
        x = 2.0 * Uniform() - 1.0;
        const double y = 2.0 * Uniform() - 1.0;
        r2 = x * x + y * y;
    } while (r2 >= 1.0 || r2 == 0.0);
    // The square root is correctly rounded by IEEE 754; the logarithm is the engine's.
    const double z = x * std::sqrt(-2.0 * detail::LogPositive(r2) / r2);
    return static_cast<float>(static_cast<double>(mean) + static_cast<double>(standardDeviation) * z);
}

void Random::Seed(uint64_t seed) {
    Generator().Seed(seed);
}

Random::Position Random::GetPosition() {
    const RandomStream& generator = Generator();
    return {generator.LastSeed(), generator.Draws()};
}

void Random::SetPosition(Position position) {
    Generator().SeedAndSkip(position.seed, position.draws);
}

float Random::Value() {
    return detail::ValueFromBits(Generator().Bits());
}

float Random::Range(float minInclusive, float maxInclusive) {
    return detail::RangeFromValue(minInclusive, maxInclusive, Value());
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const uint64_t count = static_cast<uint64_t>(int64_t{maxExclusive} - int64_t{minInclusive});
    const uint64_t offset = ScaleBits(Generator().Bits(), count);
    return static_cast<int>(int64_t{minInclusive} + static_cast<int64_t>(offset));
}

} // namespace engine
