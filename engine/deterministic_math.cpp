// Sin, Cos, Atan2 and Exp2 in double with plain operations only: range
// reduction, then a Taylor series evaluated by Horner's rule, then one
// rounding to float. The series are taken far enough that the double result
// is within about 1e-16 of the truth, so the float is the correctly rounded
// one except when the truth lies within about 2^-28 units in the last place of
// a half-way point between two floats. No libm function is called, so the
// bits depend only on IEEE 754 double arithmetic, which every processor we
// build for does the same way once contraction into fused multiply-adds is
// off (the build passes -ffp-contract=off).
#include "engine/deterministic_math.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace engine {

namespace {

constexpr double kPi = 3.141592653589793116;       // nearest double to pi
constexpr double kHalfPi = 1.570796326794896558;   // nearest double to pi / 2
constexpr double kSixthPi = 0.5235987755982988731; // nearest double to pi / 6
constexpr double kSqrt3 = 1.732050807568877193;    // nearest double to sqrt(3)
constexpr double kLn2 = 0.6931471805599452862;     // nearest double to ln 2
// A NaN's sign and payload differ between processors (x86-64's inf - inf has the
// sign bit set, ARM64's not, wasm's is unspecified): every NaN result is this one.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

uint32_t FloatBits(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

uint64_t DoubleBits(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double DoubleFromBits(uint64_t bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// 2^k for a whole k within the normal doubles.
double PowerOfTwo(int k) {
    return DoubleFromBits(static_cast<uint64_t>(k + 1023) << 52);
}

// sin r and cos r for |r| <= pi/4 (the first omitted terms, r^19/19! and
// r^18/18!, are below 2^-53 of the result there).
double SinKernel(double r) {
    const double r2 = r * r;
    double p = -1.0 / 355687428096000.0; // -1/17!
    p = p * r2 + 1.0 / 1307674368000.0;  // 1/15!
    p = p * r2 - 1.0 / 6227020800.0;     // -1/13!
    p = p * r2 + 1.0 / 39916800.0;       // 1/11!
    p = p * r2 - 1.0 / 362880.0;         // -1/9!
    p = p * r2 + 1.0 / 5040.0;           // 1/7!
    p = p * r2 - 1.0 / 120.0;            // -1/5!
    p = p * r2 + 1.0 / 6.0;              // 1/3!
    return r - r * r2 * p;
}

double CosKernel(double r) {
    const double r2 = r * r;
    double p = 1.0 / 20922789888000.0; // 1/16!
    p = p * r2 - 1.0 / 87178291200.0;  // -1/14!
    p = p * r2 + 1.0 / 479001600.0;    // 1/12!
    p = p * r2 - 1.0 / 3628800.0;      // -1/10!
    p = p * r2 + 1.0 / 40320.0;        // 1/8!
    p = p * r2 - 1.0 / 720.0;          // -1/6!
    p = p * r2 + 1.0 / 24.0;           // 1/4!
    p = p * r2 - 0.5;                  // -1/2!
    return 1.0 + r2 * p;
}

// The bits of 2/pi after the binary point, 32 to a word, behind one word of
// zeros so that a window may start before the point.
constexpr uint32_t kTwoOverPi[] = {
    0x00000000, 0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599,
    0x3c439041, 0xfe5163ab, 0xdebbc561, 0xb7246e3a, 0x424dd2e0,
};

struct Reduced {
    int quadrant; // x = (4n + quadrant) pi/2 + r
    double r;     // |r| <= pi/4
};

__extension__ typedef unsigned __int128 Bits128;

// Reduces a finite |x| > pi/4 exactly: x = m 2^e with a 24-bit whole m, and
// x 2/pi mod 4 comes from m times the 96 bits of 2/pi that matter (the earlier
// bits make multiples of 4, the later ones less than 2^-70 of a quadrant).
Reduced Reduce(float x) {
    const uint32_t bits = FloatBits(x) & 0x7fffffffu;
    const int exponent = static_cast<int>(bits >> 23); // 126..254: x is normal and above pi/4
    const uint64_t m = (bits & 0x7fffffu) | 0x800000u; // x = m 2^(exponent - 150)
    // Bit i of 2/pi (i = 1 right after the point) sits at position i + 31 of the table;
    // the window starts at the bit that weighs 2 in x 2/pi, i = exponent - 150 - 1.
    const int first = exponent - 150 - 1 + 31;
    const int word = first / 32;
    const int shift = first % 32;
    Bits128 window = 0;
    for (int i = 0; i < 4; ++i) {
        window = (window << 32) | kTwoOverPi[word + i];
    }
    window = (window << shift) >> 32; // the 96 bits from `first` on
    const Bits128 quadrantSize = static_cast<Bits128>(1) << 94;
    const Bits128 product = window * m; // (x 2/pi mod 4) 2^94, plus multiples of 2^96
    int quadrant = static_cast<int>((product >> 94) & 3);
    Bits128 fraction = product & (quadrantSize - 1);
    // To the nearest quadrant: the rest is a fraction of a quadrant in [-1/2, 1/2].
    bool negative = false;
    if (fraction > (quadrantSize >> 1)) {
        quadrant = (quadrant + 1) & 3;
        fraction = quadrantSize - fraction;
        negative = true;
    }
    // Both halves are exact in double; their sum is rounded once.
    const double high = static_cast<double>(static_cast<uint64_t>(fraction >> 47));
    const double low = static_cast<double>(static_cast<uint64_t>(fraction & ((static_cast<Bits128>(1) << 47) - 1)));
    const double quadrants = (high * 0x1p47 + low) * 0x1p-94;
    const double r = quadrants * kHalfPi;
    return {quadrant, negative ? -r : r};
}

bool Finite(float x) {
    return (FloatBits(x) & 0x7f800000u) != 0x7f800000u;
}

// sin or cos of x (cosine when `cosine`), in double before the rounding.
float SinOrCos(float x, bool cosine) {
    if (!Finite(x)) {
        return kNaN; // for infinities too
    }
    const bool negative = (FloatBits(x) >> 31) != 0;
    const float magnitude = negative ? -x : x;
    Reduced reduced{0, static_cast<double>(magnitude)};
    if (magnitude > 0.785398163f) {
        reduced = Reduce(magnitude);
    }
    // sin(q pi/2 + r) and cos(q pi/2 + r) by quadrant.
    const int q = (reduced.quadrant + (cosine ? 1 : 0)) & 3;
    double value = (q & 1) != 0 ? CosKernel(reduced.r) : SinKernel(reduced.r);
    if ((q & 2) != 0) {
        value = -value;
    }
    if (negative && !cosine) {
        value = -value; // sin is odd; cos is even
    }
    return static_cast<float>(value);
}

// atan v for |v| <= 2 - sqrt(3) (0.268); the first omitted term, v^31/31, is
// below 2^-53 of the result there.
double AtanKernel(double v) {
    const double v2 = v * v;
    double p = 1.0 / 29.0;
    for (int k = 13; k >= 1; --k) {
        const double term = ((k & 1) != 0 ? -1.0 : 1.0) / static_cast<double>(2 * k + 1);
        p = p * v2 + term;
    }
    return v + v * v2 * p;
}

// atan t for t >= 0, in [0, pi/2].
double AtanNonNegative(double t) {
    bool inverted = false;
    if (t > 1.0) {
        t = 1.0 / t;
        inverted = true;
    }
    double angle;
    if (t > 0.2679491924311227) { // 2 - sqrt(3): atan t = pi/6 + atan((t sqrt3 - 1) / (sqrt3 + t))
        angle = kSixthPi + AtanKernel((t * kSqrt3 - 1.0) / (kSqrt3 + t));
    } else {
        angle = AtanKernel(t);
    }
    return inverted ? kHalfPi - angle : angle;
}

double CopySign(double magnitude, float sign) {
    return (FloatBits(sign) >> 31) != 0 ? -magnitude : magnitude;
}

} // namespace

float Sin(float radians) {
    return SinOrCos(radians, false);
}

float Cos(float radians) {
    return SinOrCos(radians, true);
}

float Atan2(float y, float x) {
    if (y != y || x != x) {
        return kNaN;
    }
    const bool xNegative = (FloatBits(x) >> 31) != 0;
    if (!Finite(y)) {
        const double angle = !Finite(x) ? (xNegative ? 3 * kPi / 4 : kPi / 4) : kHalfPi;
        return static_cast<float>(CopySign(angle, y));
    }
    if (!Finite(x)) {
        return static_cast<float>(CopySign(xNegative ? kPi : 0.0, y));
    }
    if (y == 0) {
        return xNegative ? static_cast<float>(CopySign(kPi, y)) : y;
    }
    if (x == 0) {
        return static_cast<float>(CopySign(kHalfPi, y));
    }
    // Any ratio of two floats is a normal double: no overflow, no underflow.
    const double ratio = static_cast<double>(y) / static_cast<double>(x);
    double angle = AtanNonNegative(ratio < 0 ? -ratio : ratio);
    if (xNegative) {
        angle = kPi - angle;
    }
    return static_cast<float>(CopySign(angle, y));
}

float Exp2(float x) {
    if (x != x) {
        return kNaN;
    }
    if (x >= 128.0f) {
        return std::numeric_limits<float>::infinity();
    }
    if (x < -150.0f) {
        return 0.0f;
    }
    // x = k + f with a whole k and |f| <= 1/2, both exact; 2^f = e^(f ln 2).
    const double whole = static_cast<double>(static_cast<int>(x < 0 ? x - 0.5f : x + 0.5f));
    const double f = static_cast<double>(x) - whole;
    const double g = f * kLn2; // |g| <= 0.35: the first omitted term, g^15/15!, is below 2^-60
    double p = 1.0 / 87178291200.0; // 1/14!
    double factorial = 87178291200.0;
    for (int n = 13; n >= 1; --n) {
        factorial /= n + 1; // exact: every n! below 14! is a whole number below 2^53
        p = p * g + 1.0 / factorial;
    }
    const double value = 1.0 + g * p;
    return static_cast<float>(value * PowerOfTwo(static_cast<int>(whole)));
}

double detail::LogPositive(double x) {
    // x = m 2^e with m in [sqrt(1/2), sqrt(2)); ln m = 2 atanh s, s = (m - 1) / (m + 1), |s| < 0.172.
    const uint64_t bits = DoubleBits(x);
    int e = static_cast<int>((bits >> 52) & 0x7ff);
    if (e == 0) { // subnormal: scale into the normal range first
        return LogPositive(x * 0x1p64) - 64 * kLn2;
    }
    e -= 1023;
    double m = DoubleFromBits((bits & 0x000fffffffffffffu) | 0x3ff0000000000000u); // [1, 2)
    if (m > 1.4142135623730951) {
        m *= 0.5;
        ++e;
    }
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double p = 1.0 / 25.0; // the first omitted term, s^27/27, is below 2^-60 of ln m
    for (int k = 11; k >= 1; --k) {
        p = p * s2 + 1.0 / static_cast<double>(2 * k + 1);
    }
    const double lnM = 2.0 * (s + s * s2 * p);
    return static_cast<double>(e) * kLn2 + lnM;
}

} // namespace engine
