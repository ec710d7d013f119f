#include "ShapeGeometry.h"

#include <cmath>
#include <numbers>

namespace contentgen {

std::vector<Point> ShapeGeometry::outline(int shape) {
    const double c = kImageSize / 2.0;
    switch (shape) {
        case 0: {
            std::vector<Point> pts;
            constexpr int kSides = 20;
            for (int i = 0; i < kSides; ++i) {
                const double a = 2.0 * std::numbers::pi * i / kSides;
                pts.push_back({c + 104.0 * std::cos(a), c + 4.0 + 104.0 * std::sin(a)});
            }
            return pts;
        }
        case 1:
            return {{24, 28}, {216, 28}, {216, 220}, {24, 220}};
        default:
            return {{120, 14}, {228, 216}, {12, 216}};
    }
}

double ShapeGeometry::cornerRadius(int shape) {
    switch (shape) {
        case 0:
            return 0.0;
        case 1:
            return 40.0;
        default:
            return 30.0;
    }
}

std::vector<Point> ShapeGeometry::bodyPolygon(int shape, double factor) {
    const double c = kImageSize / 2.0;
    std::vector<Point> pts;
    // Shrink the square and triangle a little where their corners are rounded
    // off, so the body does not poke out of the drawn figure.
    const double inset = shape == 0 ? 1.0 : 0.94;
    for (const Point& p : outline(shape)) {
        const double x = (p.x - c) * inset;
        const double y = (c - p.y) * inset;
        pts.push_back({x * factor, y * factor});
    }
    // Flipping y turned the winding round; physics engines expect it
    // counter-clockwise in y-up space.
    return {pts.rbegin(), pts.rend()};
}

Point ShapeGeometry::faceCentre(int shape) {
    switch (shape) {
        case 0:
            return {120, 128};
        case 1:
            return {120, 126};
        default:
            return {120, 150};
    }
}

double ShapeGeometry::faceScale(int shape) { return shape == 2 ? 0.78 : 1.0; }

}  // namespace contentgen
