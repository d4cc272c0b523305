/*
 * Turns the results of the engine's math and random functions into one text of bit patterns, so
 * that two builds agree exactly when their strings do. FloatPins sends fixed argument lists
 * through the functions and writes each call with Line; AddRandomLines appends the random draws
 * and logarithms last. Hex of the bits shows what decimal output could round away, such as a
 * last-place difference or the sign of a zero. The order of loops and draws is part of the result,
 * so moving a loop changes the text.
 */
#include "tests/determinism/float_pins.h"

#include "engine/deterministic_math.h"
#include "engine/math.h"
#include "engine/random.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace determinism {

namespace {

// Copies the bytes because reading a float through an integer pointer is undefined in C++.
// Bits(-0.0f) is 0x80000000, although -0.0f compares equal to 0.0f.
uint32_t Bits(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

uint64_t Bits(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

float FromBits(uint32_t bits) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

void Line(std::string& out, const char* name, std::initializer_list<float> arguments, float result) {
    char text[64];
    out += name;
    for (float argument : arguments) {
        std::snprintf(text, sizeof text, " 0x%08x", static_cast<unsigned>(Bits(argument)));
        out += text;
    }
    std::snprintf(text, sizeof text, " 0x%08x\n", static_cast<unsigned>(Bits(result)));
    out += text;
}

// Angles a battle turns by (half angles of whole degrees), the carousel's range,
// the edges of the reduction, large and special values.
std::vector<float> SinCosArguments() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // 0.785398163f rounds to 0x3f490fdb, so the two FromBits values are its nearest neighbours
    // below and above.
    std::vector<float> args = {0.0f, -0.0f, 1e-30f, -1e-40f, 0.785398163f, FromBits(0x3f490fda), FromBits(0x3f490fdc),
                               1.5707964f, 3.1415927f, 4.712389f, 6.2831855f, 100.0f, -1000.0f, 12345.678f, 1e6f,
                               -8.5e7f, 1e10f, 1e20f, -3.4e38f, inf, -inf, std::numeric_limits<float>::quiet_NaN()};
    for (int degrees = -360; degrees <= 360; degrees += 9) {
        args.push_back(static_cast<float>(degrees) * engine::kDegToRad * 0.5f);
    }
    for (int i = -25; i <= 25; ++i) {
        args.push_back(static_cast<float>(i) / 25.0f * 1.5707964f);
    }
    return args;
}

void AddRandomLines(std::string& out) {
    char text[80];
    engine::RandomStream stream(7);
    for (int i = 0; i < 24; ++i) {
        const double u = stream.Uniform();
        std::snprintf(text, sizeof text, "uniform 0x%016llx\n", static_cast<unsigned long long>(Bits(u)));
        out += text;
        const float n = stream.Normal(0.0f, 0.35f);
        std::snprintf(text, sizeof text, "normal 0x%08x\n", static_cast<unsigned>(Bits(n)));
        out += text;
    }
    engine::Random::Seed(3);
    for (int i = 0; i < 12; ++i) {
        // Drawn before the snprintf call, not inside it: the order in which arguments are
        // evaluated is unspecified, and two draws there could swap between compilers.
        const float v = engine::Random::Range(-2.0f, 2.0f);
        std::snprintf(text, sizeof text, "range 0x%08x %d\n", static_cast<unsigned>(Bits(v)),
                      engine::Random::Range(0, 1000));
        out += text;
    }
    for (double x : {1e-300, 0.001, 0.5, 0.7071067811865476, 1.0, 2.0, 10.0, 1e300}) {
        std::snprintf(text, sizeof text, "log 0x%016llx 0x%016llx\n", static_cast<unsigned long long>(Bits(x)),
                      static_cast<unsigned long long>(Bits(engine::detail::LogPositive(x))));
        out += text;
    }
}

} // namespace

std::string FloatPins() {
    std::string out;
    for (float x : SinCosArguments()) {
        Line(out, "sin", {x}, engine::Sin(x));
        Line(out, "cos", {x}, engine::Cos(x));
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float sides[] = {-inf, -7.0f, -1.0f, -0.3f, -0.0f, 0.0f, 1e-38f, 0.2f, 1.0f, 1000.0f, inf};
    for (float y : sides) {
        for (float x : sides) {
            Line(out, "atan2", {y, x}, engine::Atan2(y, x));
        }
    }
    // Sin and Cos results become the arguments here, so a wrong bit in either also shows in the
    // argument columns.
    for (int degrees = 0; degrees < 360; degrees += 13) {
        const float turn = static_cast<float>(degrees) * engine::kDegToRad;
        const float y = engine::Sin(turn) * 3.0f;
        const float x = engine::Cos(turn) * 3.0f;
        Line(out, "atan2", {y, x}, engine::Atan2(y, x));
        Line(out, "hypot", {y, x}, engine::Hypot(y, x));
        Line(out, "angle", {turn}, engine::Quat::Euler(0, 0, static_cast<float>(degrees)).ScreenAngle());
    }
    for (int semitones = -60; semitones <= 60; semitones += 5) {
        const float x = static_cast<float>(semitones) / 12.0f;
        Line(out, "exp2", {x}, engine::Exp2(x));
    }
    // The limits of float: 2^-126 is the smallest normal value, 2^-149 the smallest subnormal, and
    // 2^128 is the first power too large to hold.
    for (float x : {-151.0f, -149.5f, -126.0f, -0.5f, 0.5f, 127.0f, 127.9f, 128.0f, inf}) {
        Line(out, "exp2", {x}, engine::Exp2(x));
    }
    AddRandomLines(out);
    return out;
}

} // namespace determinism
