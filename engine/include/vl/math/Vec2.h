/*
 * Float pair passed by value through arithmetic, products and interpolation; the operators return
 * new vectors, while the compound assignments change the left side in place and return it for
 * chaining.
 */
#pragma once

#include <cmath>

namespace vl {

// A 2D point or vector in design units (origin lower left, y up).
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison per component, so results that differ by rounding are unequal.
    constexpr bool operator==(const Vec2& o) const = default;

    // hypot avoids the overflow that squaring large components could cause.
    [[nodiscard]] float length() const { return std::hypot(x, y); }
    [[nodiscard]] float distance(const Vec2& o) const { return (*this - o).length(); }
    [[nodiscard]] constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector: (1, 0) cross (0, 1) is 1.
    [[nodiscard]] constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    [[nodiscard]] Vec2 normalized() const {
        const float l = length();
        // A zero vector stays zero instead of dividing by 0.
        return l > 0.f ? Vec2{x / l, y / l} : Vec2{};
    }
    // Angle from the positive x axis, radians, counter-clockwise.
    [[nodiscard]] float angle() const { return std::atan2(y, x); }
    // t is not clamped: from 0 to 10, 0.25 gives 2.5 and 1.5 gives 15.
    [[nodiscard]] static constexpr Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }

    // Only declared here, because Vec2 is still incomplete inside its own body; the definitions
    // follow the struct.
    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 ANCHOR_MIDDLE;
};

inline constexpr Vec2 Vec2::ZERO{0.f, 0.f};
inline constexpr Vec2 Vec2::ONE{1.f, 1.f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};

constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

}  // namespace vl
