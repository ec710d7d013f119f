#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vl/math/Vec2.h"

namespace vl {

// Splits a simple polygon into convex pieces that cover exactly its area.
//
// Chipmunk takes convex polygons only and would otherwise keep the hull of
// what it is given, which changes a concave shape silently. The outline is
// cleaned first (repeated points, a closing point equal to the first and
// collinear points are dropped), triangulated by ear clipping, and the
// triangles are merged back while the result stays convex (Hertel-Mehlhorn),
// which gives at most four times the minimum number of pieces.
class ConvexDecomposition {
public:
    // Outlines are drawn with tens of points; this keeps a hostile file from
    // costing seconds (ear clipping grows with the square of the points).
    static constexpr std::size_t MAX_POINTS = 4096;

    // Pieces wound counter-clockwise. False, with the reason in `error`, when
    // the outline has fewer than three distinct points or more than
    // MAX_POINTS, encloses no area or crosses itself.
    [[nodiscard]] static bool decompose(const std::vector<Vec2>& outline, std::vector<std::vector<Vec2>>& pieces,
                                        std::string& error);
    // Twice the signed area (positive when counter-clockwise).
    [[nodiscard]] static double signedArea2(const std::vector<Vec2>& polygon);
};

}  // namespace vl
