/*
 * Holds a colour as four floats, opaque white by default; the constructors don't clamp.
 */
#pragma once

#include "vl/math/Color4B.h"

namespace vl {

// A floating-point RGBA colour, components in [0, 1].
struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    // 255 maps to exactly 1 and 51 to about 0.2.
    constexpr explicit Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    constexpr bool operator==(const Color4F& o) const = default;
};

}  // namespace vl
