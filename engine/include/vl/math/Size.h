/*
 * Carries an extent as a plain value with componentwise arithmetic. Conversion to and from Vec2
 * must be written out, so a size isn't taken for a position by accident.
 */
#pragma once

#include "vl/math/Vec2.h"

namespace vl {

// A width and height in design units.
struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr explicit Size(const Vec2& v) : width(v.x), height(v.y) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    // Not clamped at zero: 10 x 10 minus 20 x 5 gives -10 x 5.
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr bool operator==(const Size& o) const = default;
    [[nodiscard]] constexpr Vec2 toVec2() const { return {width, height}; }

    static const Size ZERO;
};

inline constexpr Size Size::ZERO{0.f, 0.f};

}  // namespace vl
