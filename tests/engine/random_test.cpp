/*
 * Checks the random number code at two levels. The pure mappings from raw bits to a unit float and
 * from a unit float to a range are fed chosen inputs, so their exact ends can be tested without
 * waiting for a rare draw. The generators behind them are then sampled in bulk from fixed seeds.
 * Random keeps one state shared by its static calls, so a test that depends on the sequence seeds
 * it first; RandomStream objects carry their own state.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace {

using engine::Random;

// Interleaves the three kinds of draw, 150 values in all, so a kind that consumed a varying amount
// of state would shift what follows it. The integers stay below 1000 and convert to float exactly,
// which lets callers compare whole vectors with ==.
std::vector<float> MixedDraws() {
    std::vector<float> draws;
    for (int i = 0; i < 50; ++i) {
        draws.push_back(Random::Value());
        draws.push_back(Random::Range(-2.0f, 2.0f));
        draws.push_back(static_cast<float>(Random::Range(0, 1000)));
    }
    return draws;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    Random::Seed(42);
    const std::vector<float> first = MixedDraws();
    Random::Seed(42);
    EXPECT_EQ(MixedDraws(), first);
    Random::Seed(43);
    EXPECT_NE(MixedDraws(), first);
}

TEST(RandomTest, ValueIsTheMappingOfTheGeneratorsDraws) {
    // Value() consumes one 64-bit draw per call and maps it with ValueFromBits, so the
    // mapping tests below hold for the real generator.
    std::mt19937_64 reference(7);
    Random::Seed(7);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(Random::Value(), engine::detail::ValueFromBits(reference()));
    }
}

TEST(RandomTest, ValueReachesBothEndsWithEvenSteps) {
    using engine::detail::ValueFromBits;
    // The results are k / 2^24 for k from 0 to 2^24, one more than 2^24 values because both ends
    // count. Each of them is exact in a float, so the checks below can use equality.
    constexpr uint64_t steps = (uint64_t{1} << 24) + 1;
    // The division gives 2^40 - 65536 with 65535 draws left over. Computed step borders therefore
    // drift by less than 65536 draws over the whole range, far less than the half width or
    // thousandth of a width used as margin below.
    constexpr uint64_t width = UINT64_MAX / steps; // draws per step, give or take one

    EXPECT_EQ(ValueFromBits(0), 0.0f);
    EXPECT_EQ(ValueFromBits(UINT64_MAX), 1.0f);
    // The end steps are as wide as the ones between: the middle of step k maps to k / 2^24.
    for (uint64_t k : {uint64_t{0}, uint64_t{1}, uint64_t{1} << 23, steps - 2, steps - 1}) {
        EXPECT_EQ(ValueFromBits(k * width + width / 2), static_cast<float>(k) / 16777216.0f) << k;
    }
    // Probes a thousandth of a step on either side of the first border. Rounding to the nearest
    // step would leave the end steps half as wide, and this first probe would already give a value
    // above 0. The next lines do the same at the top end.
    EXPECT_EQ(ValueFromBits(width - width / 1000), 0.0f);
    EXPECT_GT(ValueFromBits(width + width / 1000), 0.0f);
    EXPECT_LT(ValueFromBits(UINT64_MAX - width - width / 1000), 1.0f);
    EXPECT_EQ(ValueFromBits(UINT64_MAX - width + width / 1000), 1.0f);
}

TEST(RandomTest, ValueStaysInTheUnitRange) {
    Random::Seed(1);
    double sum = 0.0;
    constexpr int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    // The mean of 100000 even draws has a standard error near 0.0009, so the tolerance is about
    // eleven times that.
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
}

TEST(RandomTest, IntRangeHitsEveryValueButTheUpperEnd) {
    const struct {
        int min;
        int maxExclusive;
    } ranges[] = {{0, 5}, {-3, 2}, {10, 11}, {0, 2}};
    Random::Seed(3);
    for (const auto& r : ranges) {
        std::set<int> seen;
        for (int i = 0; i < 10000; ++i) {
            const int v = Random::Range(r.min, r.maxExclusive);
            ASSERT_GE(v, r.min);
            ASSERT_LT(v, r.maxExclusive);
            seen.insert(v);
        }
        // With the bounds asserted for each draw, a full count of distinct values proves that none
        // was missed. For {-3, 2} that is 5 values, -3 to 1; {10, 11} can give only 10.
        EXPECT_EQ(seen.size(), static_cast<size_t>(r.maxExclusive - r.min))
            << r.min << ".." << r.maxExclusive;
    }
}

TEST(RandomTest, IntRangeEdges) {
    // An empty or reversed range gives its first argument back.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(7, 3), 7);
    // The widest range does not overflow and spreads over both signs.
    Random::Seed(9);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangeIsClosed) {
    using engine::detail::RangeFromValue;
    const struct {
        float a;
        float b;
    } ranges[] = {
        {-2.0f, 2.0f},
        {0.0f, 1.0f},
        {2.0f, -2.0f},               // reversed ends
        {-3.46710205f, 1572.67761f}, // a + (b - a) rounds past b in float
        {-3.4e38f, 3.4e38f},         // b - a overflows float
        {0.5f, 0.5f},
    };
    for (const auto& r : ranges) {
        // The ends may come reversed, so the bounds are sorted first, while t = 0 must still give
        // a and t = 1 must give b, exactly.
        const float lo = std::min(r.a, r.b);
        const float hi = std::max(r.a, r.b);
        EXPECT_EQ(RangeFromValue(r.a, r.b, 0.0f), r.a);
        EXPECT_EQ(RangeFromValue(r.a, r.b, 1.0f), r.b);
        for (float t : {1e-7f, 0.25f, 0.5f, 0.9999999f}) {
            const float v = RangeFromValue(r.a, r.b, t);
            EXPECT_GE(v, lo) << r.a << " " << r.b << " t " << t;
            EXPECT_LE(v, hi) << r.a << " " << r.b << " t " << t;
        }
    }
    EXPECT_EQ(RangeFromValue(-2.0f, 2.0f, 0.5f), 0.0f);

    Random::Seed(5);
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Range(-1.5f, 4.0f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 4.0f);
    }
}

} // namespace

namespace {

// The distributions of a stream of its own: in range, with the right moments, and
// (pinned on every processor by the determinism pins) the same draws from one seed.
TEST(RandomStreamTest, UniformStaysInItsRangeAndSpreadsEvenly) {
    engine::RandomStream stream(11);
    double sum = 0;
    int low = 0;
    constexpr int kDraws = 200000;
    for (int i = 0; i < kDraws; ++i) {
        const double u = stream.Uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        sum += u;
        // Counts the draws in the lowest quarter: a lopsided spread can still have a mean of 0.5.
        low += u < 0.25 ? 1 : 0;
        const double r = stream.Uniform(0.8, 1.25);
        ASSERT_GE(r, 0.8);
        ASSERT_LE(r, 1.25);
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
    EXPECT_NEAR(static_cast<double>(low) / kDraws, 0.25, 0.005);
}

TEST(RandomStreamTest, NormalHasItsMeanAndStandardDeviation) {
    engine::RandomStream stream(5);
    constexpr int kDraws = 200000;
    double sum = 0;
    double squares = 0;
    int withinOne = 0;
    for (int i = 0; i < kDraws; ++i) {
        const double v = stream.Normal(3.0f, 0.5f);
        sum += v;
        // Measured from the requested mean, not the sampled one, so a shifted mean would also
        // widen the deviation found here.
        squares += (v - 3.0) * (v - 3.0);
        withinOne += std::abs(v - 3.0) < 0.5 ? 1 : 0;
    }
    EXPECT_NEAR(sum / kDraws, 3.0, 0.005);
    EXPECT_NEAR(std::sqrt(squares / kDraws), 0.5, 0.005);
    EXPECT_NEAR(static_cast<double>(withinOne) / kDraws, 0.6827, 0.005); // one sigma
}

TEST(RandomStreamTest, StreamsWithTheSameSeedAgreeAndLeaveTheGamesStreamAlone) {
    Random::Seed(9);
    const float gameDraw = Random::Value();
    Random::Seed(9);
    engine::RandomStream a(21);
    engine::RandomStream b(21);
    for (int i = 0; i < 100; ++i) {
        // The streams take turns, so a state shared between them would hand b the draw after a's
        // and break the equality. Mixing the two kinds of draw also covers anything Normal might
        // carry over to the next call.
        ASSERT_EQ(a.Normal(0, 1), b.Normal(0, 1));
        ASSERT_EQ(a.Uniform(), b.Uniform());
    }
    EXPECT_EQ(Random::Value(), gameDraw);
}

} // namespace
