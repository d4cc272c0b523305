// The engine's deterministic functions against long-double references over the
// ranges the game uses and the edges of their reductions (the error in units in
// the last place of the float), their special values, and the pinned bits that
// every processor must give (tests/determinism/float_pins.txt).
#include "engine/deterministic_math.h"
#include "tests/determinism/float_pins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

namespace {

// |got - truth| in units in the last place of the float nearest the truth.
double UlpError(float got, long double truth) {
    const float nearest = static_cast<float>(truth);
    const float magnitude = std::fabs(nearest);
    const float ulp = std::nextafter(magnitude, std::numeric_limits<float>::infinity()) - magnitude;
    return static_cast<double>(std::fabs(static_cast<long double>(got) - truth) / static_cast<long double>(ulp));
}

struct Accuracy {
    const char* name;
    std::function<float(float)> function;
    std::function<long double(long double)> reference;
    float from, to;
};

// Every one of the error table's functions stays within a unit in the last place;
// in practice the float is the correctly rounded one (a maximum of 0.5).
TEST(DeterministicMath, ErrorTableAgainstLongDouble) {
    const auto sin = [](float x) { return engine::Sin(x); };
    const auto cos = [](float x) { return engine::Cos(x); };
    const auto exp2 = [](float x) { return engine::Exp2(x); };
    const auto sinl = [](long double x) { return ::sinl(x); };
    const auto cosl = [](long double x) { return ::cosl(x); };
    const auto exp2l = [](long double x) { return ::exp2l(x); };
    const auto atanOverRadius = [](float t) { return engine::Atan2(t * 250.0f, 250.0f); };
    const auto atanl = [](long double t) { return ::atan2l(static_cast<float>(t) * 250.0f, 250.0L); };
    const auto unitAtan = [](float a) { return engine::Atan2(std::sin(a), std::cos(a)); };
    const auto unitAtanl = [](long double a) {
        return ::atan2l(static_cast<long double>(std::sin(static_cast<float>(a))),
                        static_cast<long double>(std::cos(static_cast<float>(a))));
    };
    const auto hypot = [](float x) { return engine::Hypot(x, 0.75f * x + 1.0f); };
    const auto hypotl = [](long double x) { return ::hypotl(x, static_cast<long double>(0.75f * static_cast<float>(x) + 1.0f)); };
    const Accuracy cases[] = {
        {"sin, the kernel without reduction", sin, sinl, -0.785f, 0.785f},
        {"sin, a turn's half angle", sin, sinl, -3.1415927f, 3.1415927f},
        {"cos, the carousel's range", cos, cosl, -1.5707964f, 1.5707964f},
        {"cos, a turn's half angle", cos, cosl, -3.1415927f, 3.1415927f},
        {"sin, far from zero", sin, sinl, -1000.0f, 1000.0f},
        {"cos, large", cos, cosl, 1e6f, 1e9f},
        {"sin, huge", sin, sinl, 1e30f, 3e38f},
        {"atan2, a direction's slope", atanOverRadius, atanl, -60.0f, 60.0f},
        {"atan2, around the circle", unitAtan, unitAtanl, -3.1415f, 3.1415f},
        {"exp2, two octaves of pitch", exp2, exp2l, -2.0f, 2.0f},
        {"exp2, every exponent", exp2, exp2l, -149.0f, 127.9f},
        {"hypot", hypot, hypotl, -1e4f, 1e4f},
    };
    std::printf("%-36s %10s %10s\n", "function and range", "max ulp", "mean ulp");
    for (const Accuracy& c : cases) {
        constexpr int kSamples = 20000;
        double worst = 0;
        double sum = 0;
        for (int i = 0; i <= kSamples; ++i) {
            const float x = c.from + (c.to - c.from) * (static_cast<float>(i) / kSamples);
            const double error = UlpError(c.function(x), c.reference(static_cast<long double>(x)));
            worst = std::max(worst, error);
            sum += error;
        }
        std::printf("%-36s %10.4f %10.4f\n", c.name, worst, sum / (kSamples + 1));
        EXPECT_LE(worst, 1.0) << c.name;
    }
}

TEST(DeterministicMath, SpecialValuesFollowTheCLibrarysRules) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float pi = 3.14159265f;
    EXPECT_TRUE(std::signbit(engine::Sin(-0.0f)) && engine::Sin(-0.0f) == 0);
    EXPECT_EQ(engine::Cos(-0.0f), 1.0f);
    EXPECT_TRUE(std::isnan(engine::Sin(inf)) && std::isnan(engine::Cos(-inf)));
    EXPECT_TRUE(std::isnan(engine::Sin(std::nanf(""))));
    struct Case {
        float y, x, angle;
    } atan2Cases[] = {
        {0.0f, 0.0f, 0.0f},   {0.0f, -0.0f, pi},     {-0.0f, -0.0f, -pi}, {-0.0f, 1.0f, -0.0f},
        {1.0f, 0.0f, pi / 2}, {-1.0f, -0.0f, -pi / 2}, {inf, inf, pi / 4}, {-inf, -inf, -3 * pi / 4},
        {1.0f, -inf, pi},     {-1.0f, inf, -0.0f},   {inf, -3.0f, pi / 2}, {1e-45f, 1e38f, 0.0f},
    };
    for (const Case& c : atan2Cases) {
        const float angle = engine::Atan2(c.y, c.x);
        EXPECT_EQ(angle, c.angle) << c.y << ", " << c.x;
        EXPECT_EQ(std::signbit(angle), std::signbit(c.angle)) << c.y << ", " << c.x;
    }
    EXPECT_TRUE(std::isnan(engine::Atan2(std::nanf(""), 1.0f)));
    EXPECT_EQ(engine::Exp2(128.0f), inf);
    EXPECT_EQ(engine::Exp2(-151.0f), 0.0f);
    EXPECT_EQ(engine::Exp2(-149.0f), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(engine::Exp2(10.0f), 1024.0f);
    EXPECT_EQ(engine::Hypot(3e38f, 3e38f), inf); // the true 4.2e38 is beyond the floats
    EXPECT_EQ(engine::Hypot(3e-30f, 4e-30f), 5e-30f);
}

// The bits every processor gives: the ARM64 and wasm runs print the same text
// with bossfall_float_pins and compare it with the same file.
TEST(DeterministicMath, PinnedBitsMatchTheRecordedFile) {
    std::ifstream file(BOSSFALL_FLOAT_PINS);
    ASSERT_TRUE(file) << BOSSFALL_FLOAT_PINS;
    std::stringstream recorded;
    recorded << file.rdbuf();
    const std::string pins = determinism::FloatPins();
    std::istringstream a(pins);
    std::istringstream b(recorded.str());
    std::string got;
    std::string want;
    int line = 0;
    while (std::getline(b, want)) {
        ++line;
        ASSERT_TRUE(std::getline(a, got)) << "line " << line << ": missing, recorded " << want;
        ASSERT_EQ(got, want) << "line " << line;
    }
    EXPECT_FALSE(std::getline(a, got)) << "more lines than recorded: " << got;
    EXPECT_GT(line, 300);
}

} // namespace
