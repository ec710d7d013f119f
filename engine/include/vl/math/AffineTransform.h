#pragma once

#include <cmath>
#include <numbers>

#include "vl/math/Rect.h"
#include "vl/math/Vec2.h"

namespace vl {

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    [[nodiscard]] constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Bounding box of the transformed rectangle.
    [[nodiscard]] Rect apply(const Rect& r) const;

    // this applied after `inner`: result(p) = this(inner(p)).
    [[nodiscard]] constexpr AffineTransform operator*(const AffineTransform& inner) const {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    // Identity when there is no inverse: check isInvertible() where that matters.
    [[nodiscard]] AffineTransform inverse() const;
    [[nodiscard]] constexpr float determinant() const { return a * d - b * c; }
    // False for a transform that flattens the plane (a zero scale on some axis).
    [[nodiscard]] constexpr bool isInvertible() const { return determinant() != 0.f; }

    [[nodiscard]] static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    [[nodiscard]] static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Degrees, positive clockwise (y up), as node rotations are. Inline so that
    // products with it can drop the terms its zeros make exact (x*1, 0*0).
    [[nodiscard]] static AffineTransform rotation(float degreesClockwise) {
        const float rad = -degreesClockwise * std::numbers::pi_v<float> / 180.f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        return {cs, sn, -sn, cs, 0.f, 0.f};
    }

    constexpr bool operator==(const AffineTransform& o) const = default;
    static const AffineTransform IDENTITY;
};

inline constexpr AffineTransform AffineTransform::IDENTITY{};

}  // namespace vl
