// A colour with straight (not premultiplied) alpha, each channel in 0..1.
//
//   renderer->color = Color{0.3f, 0.3f, 0.3f, 1};   // a darkened tint
//
// Lifetime: a plain value.
#pragma once

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    friend bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
};

} // namespace engine
