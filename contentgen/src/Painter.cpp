/*
 * Builds Cairo paths for simple shapes and paints them with flat colours or gradients. A shape
 * method replaces the current path, and a fill or stroke then consumes it unless keepPath is set,
 * which lets one shape take several paints. The gloss, shadow and text methods build and paint
 * their own path, so a path kept before them is lost. The methods share one Cairo context, whose
 * transform, source and line width carry over between calls.
 */
#include "Painter.h"

#include <cmath>
#include <numbers>

#include "Canvas.h"

namespace contentgen {
namespace {
constexpr double kPi = std::numbers::pi;
double radians(double degrees) { return degrees * kPi / 180.0; }
void setSource(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }
}  // namespace

Painter::Painter(Canvas& canvas) : m_cr(cairo_create(canvas.surface())) {
    // Round joins and caps stay set for later strokes, so an open line reaches half its width past
    // both ends.
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_GOOD);
}

Painter::~Painter() { cairo_destroy(m_cr); }

void Painter::rotate(double degrees) { cairo_rotate(m_cr, radians(degrees)); }

void Painter::circle(double cx, double cy, double r) {
    cairo_new_path(m_cr);
    cairo_arc(m_cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(m_cr);
}

// Draws a unit circle under a scaled transform. Neither radius may be 0, as Cairo rejects a scale
// it cannot invert.
void Painter::ellipse(double cx, double cy, double rx, double ry) {
    cairo_new_path(m_cr);
    cairo_save(m_cr);
    cairo_translate(m_cr, cx, cy);
    cairo_scale(m_cr, rx, ry);
    cairo_arc(m_cr, 0, 0, 1, 0, 2 * kPi);
    // The path keeps its shape when the transform is restored; restoring before any stroke keeps
    // the outline equally thick all round instead of stretched by rx and ry.
    cairo_restore(m_cr);
    cairo_close_path(m_cr);
}

void Painter::roundedRect(double x, double y, double w, double h, double radius) {
    // Two corners share each side, so the radius is held to half the shorter one: 100 by 20 with
    // radius 30 gets 10, a pill shape. Radius 0 leaves sharp corners.
    const double r = std::min(radius, std::min(w, h) / 2);
    cairo_new_path(m_cr);
    // Runs clockwise on screen from the top right corner; cairo_arc itself adds the straight line
    // from the end of one arc to the start of the next.
    cairo_arc(m_cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(m_cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(m_cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(m_cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(m_cr);
}

void Painter::polygon(const std::vector<Point>& points) {
    cairo_new_path(m_cr);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            cairo_move_to(m_cr, points[i].x, points[i].y);
        } else {
            cairo_line_to(m_cr, points[i].x, points[i].y);
        }
    }
    cairo_close_path(m_cr);
}

void Painter::roundedPolygon(const std::vector<Point>& points, double radius) {
    cairo_new_path(m_cr);
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n before the subtraction keeps the unsigned index from wrapping at i = 0, where
        // the previous point is the last one.
        const Point& prev = points[(i + n - 1) % n];
        const Point& cur = points[i];
        const Point& next = points[(i + 1) % n];
        const double lenA = std::hypot(prev.x - cur.x, prev.y - cur.y);
        const double lenB = std::hypot(next.x - cur.x, next.y - cur.y);
        // At most half of the shorter edge, so the curves at both ends of an edge cannot overlap:
        // edges of 12 and 40 with radius 10 give 6. Neighbouring points must differ, because the
        // lengths are divisors below.
        const double r = std::min(radius, std::min(lenA, lenB) / 2);
        const Point a{cur.x + (prev.x - cur.x) / lenA * r, cur.y + (prev.y - cur.y) / lenA * r};
        const Point b{cur.x + (next.x - cur.x) / lenB * r, cur.y + (next.y - cur.y) / lenB * r};
        if (i == 0) {
            cairo_move_to(m_cr, a.x, a.y);
        } else {
            cairo_line_to(m_cr, a.x, a.y);
        }
        // With the corner as both control points, the curve leaves a along one edge and reaches b
        // along the other, so it joins the straight parts without a kink.
        cairo_curve_to(m_cr, cur.x, cur.y, cur.x, cur.y, b.x, b.y);
    }
    cairo_close_path(m_cr);
}

void Painter::star(double cx, double cy, double outer, double inner, int points, double rotationDegrees) {
    std::vector<Point> pts;
    // Outer and inner corners alternate, 180 / points degrees apart: 5 points make 10 corners at
    // steps of 36 degrees. A rotation of -90 puts the first tip straight up.
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = radians(rotationDegrees + 180.0 * i / points);
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    roundedPolygon(pts, outer * 0.08);
}

void Painter::heart(double cx, double cy, double size) {
    const double s = size / 2;
    cairo_new_path(m_cr);
    // Starts at the bottom tip, goes up the left side to the notch and back down the right. For
    // size 100, s is 50, the tip lies 45 below cy and the notch 22.5 above it.
    cairo_move_to(m_cr, cx, cy + s * 0.9);
    cairo_curve_to(m_cr, cx - s * 1.4, cy - s * 0.1, cx - s * 0.7, cy - s * 1.2, cx, cy - s * 0.45);
    cairo_curve_to(m_cr, cx + s * 0.7, cy - s * 1.2, cx + s * 1.4, cy - s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(m_cr);
}

void Painter::arcPath(double cx, double cy, double r, double fromDegrees, double toDegrees) {
    cairo_new_path(m_cr);
    // Runs towards growing angles, clockwise on screen; Cairo adds full turns to an end angle
    // smaller than the start.
    cairo_arc(m_cr, cx, cy, r, radians(fromDegrees), radians(toDegrees));
}

void Painter::line(double x0, double y0, double x1, double y1) {
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, x0, y0);
    cairo_line_to(m_cr, x1, y1);
}

void Painter::quadCurve(double x0, double y0, double cx, double cy, double x1, double y1) {
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, x0, y0);
    // Cairo has only cubic curves. Control points two thirds of the way from each end to the
    // quadratic one give the same curve: x values 0, 30, 60 become 0, 20, 40, 60.
    cairo_curve_to(m_cr, x0 + (cx - x0) * 2 / 3, y0 + (cy - y0) * 2 / 3, x1 + (cx - x1) * 2 / 3, y1 + (cy - y1) * 2 / 3,
                   x1, y1);
}

void Painter::fill(const Rgb& colour, bool keepPath) {
    setSource(m_cr, colour);
    keepPath ? cairo_fill_preserve(m_cr) : cairo_fill(m_cr);
}

void Painter::stroke(const Rgb& colour, double width, bool keepPath) {
    setSource(m_cr, colour);
    cairo_set_line_width(m_cr, width);
    keepPath ? cairo_stroke_preserve(m_cr) : cairo_stroke(m_cr);
}

void Painter::fillOutlined(const Rgb& colour, const Rgb& outline, double width) {
    // The path must survive the fill for the stroke, which comes second and so covers the edge of
    // the fill with the inner half of its width.
    fill(colour, true);
    stroke(outline, width);
}

void Painter::fillVertical(const Rgb& top, const Rgb& bottom, double y0, double y1, bool keepPath) {
    // Outside y0 to y1 Cairo extends the end colours, so a shape taller than the gradient is still
    // fully painted.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(m_cr, p);
    keepPath ? cairo_fill_preserve(m_cr) : cairo_fill(m_cr);
    // The context holds its own reference to the pattern, so this releases just the local one.
    cairo_pattern_destroy(p);
}

void Painter::fillRadial(const Rgb& inner, const Rgb& outer, double cx, double cy, double r, bool keepPath) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(m_cr, p);
    keepPath ? cairo_fill_preserve(m_cr) : cairo_fill(m_cr);
    cairo_pattern_destroy(p);
}

void Painter::gloss(double cx, double cy, double rx, double ry, double strength) {
    fadingEllipse(cx, cy, rx, ry, 1, 1, 1, strength);
}

void Painter::softShadow(double cx, double cy, double rx, double ry, double strength) {
    fadingEllipse(cx, cy, rx, ry, 0.1, 0.1, 0.25, strength);
}

void Painter::fadingEllipse(double cx, double cy, double rx, double ry, double r, double g, double b, double strength) {
    cairo_save(m_cr);
    cairo_translate(m_cr, cx, cy);
    cairo_scale(m_cr, rx, ry);
    // The unit gradient is set under the same scale as the unit circle, so the fade reaches 0
    // right at the rim in every direction. As in ellipse, rx and ry must not be 0.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, r, g, b, strength);
    cairo_pattern_add_color_stop_rgba(p, 1, r, g, b, 0);
    cairo_set_source(m_cr, p);
    cairo_new_path(m_cr);
    cairo_arc(m_cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(m_cr);
    cairo_pattern_destroy(p);
    cairo_restore(m_cr);
}

void Painter::text(const std::string& text, double cx, double y, double size, const Rgb& colour, const Rgb& outline,
                   double outlineWidth) {
    cairo_select_font_face(m_cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(m_cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(m_cr, text.c_str(), &ext);
    cairo_new_path(m_cr);
    // Centres the visible ink, not the advance width: with width 80, bearing 4 and cx 100 the pen
    // starts at 56 and the ink spans 60 to 140.
    cairo_move_to(m_cr, cx - ext.width / 2 - ext.x_bearing, y);
    cairo_text_path(m_cr, text.c_str());
    if (outlineWidth > 0) {
        // Stroked before the fill, so the letters keep their full weight and just the outer half
        // of the outline shows.
        stroke(outline, outlineWidth, true);
    }
    fill(colour);
}

}  // namespace contentgen
