// Small vector and rotation types for a 2D game in a 3D-shaped world
// (z is depth; rotations are quaternions so a sprite can be turned about y).
//
//   Quat q = Quat::Euler(0, 0, 20);   // 20 degrees counter-clockwise on screen
//   Vec3 dir = q * Vec3{1, 0, 0};
#pragma once

#include "engine/deterministic_math.h"

#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    float Length() const { return Sqrt(x * x + y * y + z * z); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis) {
        float half = degrees * kDegToRad * 0.5f;
        float s = Sin(half);
        float len = axis.Length();
        if (len == 0) {
            return {};
        }
        return {axis.x / len * s, axis.y / len * s, axis.z / len * s, Cos(half)};
    }
    // Rotation by z degrees, then x, then y (the usual order for 2D games: the screen roll first).
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
    }
    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vec3 operator*(Quat q, Vec3 v) {
        // v' = v + 2w(u x v) + 2u x (u x v)
        Vec3 u{q.x, q.y, q.z};
        Vec3 t{2 * (u.y * v.z - u.z * v.y), 2 * (u.z * v.x - u.x * v.z), 2 * (u.x * v.y - u.y * v.x)};
        Vec3 c{u.y * t.z - u.z * t.y, u.z * t.x - u.x * t.z, u.x * t.y - u.y * t.x};
        return v + t * q.w + c;
    }
    Quat Inverse() const { return {-x, -y, -z, w}; }
    // The signed angle of the rotated x axis on the screen plane, in degrees.
    float ScreenAngle() const {
        Vec3 r = (*this) * Vec3{1, 0, 0};
        return Atan2(r.y, r.x) / kDegToRad;
    }
};

// q * v and a * b, the same to the bit, but quicker when the rotation is
// exactly the identity (0, 0, 0, 1), as most of a 2D game's are: the products
// then only add zeros, and adding a zero changes nothing, unless the value is
// a negative zero (an added +0 makes it positive) or not finite (0 * inf is NaN).
namespace detail {
inline uint32_t Bits(float x) {
    return __builtin_bit_cast(uint32_t, x); // std::bit_cast is missing from the web build's library
}
// Tested on the bits, without branches (this sits on every move): 0 only for
// the exact identity.
inline uint32_t OffIdentity(const Quat& q) {
    return Bits(q.x) | Bits(q.y) | Bits(q.z) | (Bits(q.w) ^ 0x3f800000u);
}
// Not 0 when an added zero could change x: x is not finite (the exponent is
// all ones) or is -0 (only the sign bit set).
inline uint32_t ZerosMatter(float x) {
    const uint32_t b = Bits(x);
    return static_cast<uint32_t>((~b & 0x7f800000u) == 0) | static_cast<uint32_t>(b == 0x80000000u);
}
} // namespace detail

// `identity` tells whether q is exactly the identity, for a caller that keeps
// that with the rotation.
inline Vec3 Rotate(const Quat& q, bool identity, Vec3 v) {
    if (identity & ((detail::ZerosMatter(v.x) | detail::ZerosMatter(v.y) | detail::ZerosMatter(v.z)) == 0)) {
        return v;
    }
    return q * v;
}

inline Vec3 Rotate(const Quat& q, Vec3 v) {
    return Rotate(q, detail::OffIdentity(q) == 0, v);
}

inline Quat Compose(const Quat& a, Quat b) {
    if ((detail::OffIdentity(a) | detail::ZerosMatter(b.x) | detail::ZerosMatter(b.y) | detail::ZerosMatter(b.z) |
         detail::ZerosMatter(b.w)) == 0) {
        return b;
    }
    return a * b;
}

} // namespace engine
