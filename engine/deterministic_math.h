// The engine's own elementary functions: float in, float out, the same bits on
// every processor and compiler the game is built with (x86-64, ARM64, wasm;
// gcc, clang, emscripten). The C library's sinf, cosf, atan2f ... differ from
// one library to another in the last bit, and a last bit in a shot's angle is
// a different battle a minute later, so nothing that can reach game state or
// the trace calls them (tools/check_float_calls.py refuses it; see
// docs/architecture.md, "One game on every processor").
//
// Each function works in double with plain additions and multiplications (the
// build forbids fusing them: -ffp-contract=off) and rounds once to float, so
// the result is the correctly rounded value but in rare hard cases, within
// one unit in the last place everywhere. A NaN result is always the same quiet
// NaN (std::numeric_limits<float>::quiet_NaN()).
//
//   float s = engine::Sin(angle);
//   float degrees = engine::Atan2(dy, dx) / engine::kDegToRad;
#pragma once

#include <cmath>

namespace engine {

float Sin(float radians);
float Cos(float radians);
// The angle of (x, y) in radians, in [-pi, pi], with the C library's rules for
// zeros and infinities (Atan2(+0, -0) = pi, Atan2(-0, +0) = -0 ...).
float Atan2(float y, float x);
// 2 to the power x (a sound's pitch: 2^(semitones / 12)).
float Exp2(float x);

// IEEE 754 requires the square root to be correctly rounded, so every
// processor gives the same bits: the C library's is used as it is.
inline float Sqrt(float x) {
    return std::sqrt(x);
}

// sqrt(x^2 + y^2) without overflow or underflow in between: the squares are
// exact in double, and the sum and the root are rounded the IEEE way.
inline float Hypot(float x, float y) {
    const double dx = x;
    const double dy = y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

namespace detail {
// The natural logarithm in double, for the random distributions: the same
// bits everywhere, a few units in the last place of a double from the truth.
// Positive finite arguments only.
double LogPositive(double x);
} // namespace detail

} // namespace engine
