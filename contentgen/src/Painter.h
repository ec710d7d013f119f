#pragma once

#include <cairo.h>

#include <string>
#include <utility>
#include <vector>

#include "Rgb.h"

namespace contentgen {

class Canvas;

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Drawing on a Canvas through Cairo, with the few path and fill kinds the art
// is made of. Coordinates are the canvas's pixels (y down). The painter keeps
// the canvas's Cairo context for its lifetime; the canvas must outlive it.
class Painter {
public:
    explicit Painter(Canvas& canvas);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    [[nodiscard]] cairo_t* context() const { return m_cr; }

    void save() { cairo_save(m_cr); }
    void restore() { cairo_restore(m_cr); }
    void translate(double x, double y) { cairo_translate(m_cr, x, y); }
    void scale(double sx, double sy) { cairo_scale(m_cr, sx, sy); }
    // Degrees, clockwise on screen (Cairo's y points down).
    void rotate(double degrees);

    // Paths: each starts a new path.
    void circle(double cx, double cy, double r);
    void ellipse(double cx, double cy, double rx, double ry);
    void roundedRect(double x, double y, double w, double h, double radius);
    void polygon(const std::vector<Point>& points);
    // A closed polygon with its corners rounded by radius (convex or not).
    void roundedPolygon(const std::vector<Point>& points, double radius);
    void star(double cx, double cy, double outer, double inner, int points, double rotationDegrees = -90.0);
    void heart(double cx, double cy, double size);
    void arcPath(double cx, double cy, double r, double fromDegrees, double toDegrees);
    void line(double x0, double y0, double x1, double y1);
    void quadCurve(double x0, double y0, double cx, double cy, double x1, double y1);

    // Fills and strokes of the current path.
    void fill(const Rgb& colour, bool keepPath = false);
    void stroke(const Rgb& colour, double width, bool keepPath = false);
    // The look of nearly everything: a fill, then a dark rounded outline.
    void fillOutlined(const Rgb& colour, const Rgb& outline, double width);
    // Vertical gradient from top colour to bottom colour between y0 and y1.
    void fillVertical(const Rgb& top, const Rgb& bottom, double y0, double y1, bool keepPath = false);
    // Radial gradient from an inner colour at (cx, cy) to outer at radius r.
    void fillRadial(const Rgb& inner, const Rgb& outer, double cx, double cy, double r, bool keepPath = false);
    // A soft glossy highlight: a white ellipse fading out.
    void gloss(double cx, double cy, double rx, double ry, double strength = 0.55);
    // A blurred-looking drop shadow ellipse.
    void softShadow(double cx, double cy, double rx, double ry, double strength = 0.25);
    // Bold text centred on (cx, baseline y) with an outline, DejaVu Sans.
    void text(const std::string& text, double cx, double y, double size, const Rgb& colour, const Rgb& outline,
              double outlineWidth);

private:
    // An ellipse of one colour whose alpha fades from `strength` at the centre to 0.
    void fadingEllipse(double cx, double cy, double rx, double ry, double r, double g, double b, double strength);

    cairo_t* m_cr = nullptr;
};

}  // namespace contentgen
