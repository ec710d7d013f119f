/*
 * Stores a rectangle as a corner plus an extent and derives edges and centre on demand, so
 * changing the origin moves them all. The hit test, overlap test and union work on those derived
 * edges and expect width and height not to be negative. Nothing here normalizes a rectangle given
 * the other way round.
 */
#pragma once

#include <algorithm>

#include "vl/math/Size.h"
#include "vl/math/Vec2.h"

namespace vl {

// An axis-aligned rectangle: origin is its lower-left corner.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    [[nodiscard]] constexpr float getMinX() const { return origin.x; }
    [[nodiscard]] constexpr float getMaxX() const { return origin.x + size.width; }
    [[nodiscard]] constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    [[nodiscard]] constexpr float getMinY() const { return origin.y; }
    [[nodiscard]] constexpr float getMaxY() const { return origin.y + size.height; }
    [[nodiscard]] constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    [[nodiscard]] constexpr Vec2 center() const { return {getMidX(), getMidY()}; }

    // Edges included, as hit tests expect for a touch on the border.
    [[nodiscard]] constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    [[nodiscard]] constexpr bool intersectsRect(const Rect& r) const {
        // Rules out the four ways of lying apart. The comparisons are strict, so touching counts:
        // x spans 0..10 and 10..20 intersect, since 10 < 10 is false.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // Smallest rectangle holding both.
    [[nodiscard]] constexpr Rect unionWithRect(const Rect& r) const {
        // An empty rectangle still counts by its origin: ZERO joined with (10, 10, 5, 5) gives (0,
        // 0, 15, 15).
        const float x0 = std::min(getMinX(), r.getMinX());
        const float y0 = std::min(getMinY(), r.getMinY());
        const float x1 = std::max(getMaxX(), r.getMaxX());
        const float y1 = std::max(getMaxY(), r.getMaxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect& o) const = default;

    static const Rect ZERO;
};

inline constexpr Rect Rect::ZERO{};

}  // namespace vl
