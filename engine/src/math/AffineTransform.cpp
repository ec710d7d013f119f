/*
 * Maps a rectangle to its axis-aligned bounds under a 2D affine transform, and inverts such a
 * transform.
 */
#include "vl/math/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vl {

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed, since a rotation or flip can make any of them the extreme one.
    const Vec2 p[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                       apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::inverse() const {
    const float det = determinant();
    if (det == 0.f) return IDENTITY;  // degenerate (zero scale): nothing sensible to map back to
    const float inv = 1.f / det;
    // The offset is negated and passed through the inverted matrix: scale 2 with tx 6 gives a =
    // 0.5 and tx = -3.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace vl
