#pragma once

#include <vector>

#include "Painter.h"

namespace contentgen {

// The three element shapes (0 circle, 1 rounded square, 2 triangle), drawn on
// an element picture of kImageSize x kImageSize pixels. The same outlines
// feed the drawing and the physics bodies, so a body matches what is seen.
class ShapeGeometry {
public:
    static constexpr int kShapes = 3;
    static constexpr int kImageSize = 240;

    // Outline in picture pixels (y down), clockwise on screen.
    [[nodiscard]] static std::vector<Point> outline(int shape);
    // Corner rounding used when drawing the outline.
    [[nodiscard]] static double cornerRadius(int shape);
    // Convex polygon for a physics body: points relative to the picture's
    // centre, y up, scaled by factor (1 at floating size, 0.3 in a bottle).
    [[nodiscard]] static std::vector<Point> bodyPolygon(int shape, double factor);
    // Where the face sits on the picture (centre, y down) and how big it is.
    [[nodiscard]] static Point faceCentre(int shape);
    [[nodiscard]] static double faceScale(int shape);
};

}  // namespace contentgen
