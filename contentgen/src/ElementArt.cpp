#include "ElementArt.h"

#include <cmath>

#include "Painter.h"
#include "Palette.h"
#include "ShapeGeometry.h"

namespace contentgen {
namespace {

void shapePath(Painter& p, int shape) {
    const auto pts = ShapeGeometry::outline(shape);
    if (shape == 0) {
        p.circle(120, 124, 104);
    } else {
        p.roundedPolygon(pts, ShapeGeometry::cornerRadius(shape));
    }
}

void drawElement(Painter& p, int shape, int colour) {
    const Rgb base = Palette::element(colour);
    // Shadow under the figure, then the body with light from the top left.
    p.softShadow(120, 226, 92, 12, 0.3);
    shapePath(p, shape);
    p.fillRadial(base.lighter(0.35), base, 90, 80, 170, true);
    p.stroke(Palette::ink(), 8);
    // A darker rim at the bottom gives it volume.
    p.save();
    shapePath(p, shape);
    cairo_clip(p.context());
    p.ellipse(120, 250, 150, 60);
    p.fill(Palette::elementShade(colour).withAlpha(0.45));
    p.restore();
    shapePath(p, shape);
    p.stroke(Palette::ink(), 8);
    p.gloss(shape == 2 ? 100 : 80, shape == 2 ? 100 : 70, 34, 22, 0.7);
}

}  // namespace

Canvas ElementArt::element(int shape, int colour) {
    Canvas c(ShapeGeometry::kImageSize, ShapeGeometry::kImageSize);
    Painter p(c);
    drawElement(p, shape, colour);
    return c;
}

void ElementArt::drawFigure(Canvas& canvas, int shape, int colour, double cx, double cy, double size) {
    Painter p(canvas);
    p.translate(cx - size / 2, cy - size / 2);
    p.scale(size / ShapeGeometry::kImageSize, size / ShapeGeometry::kImageSize);
    drawElement(p, shape, colour);
    // A simple happy face so the figure reads as a character outside the game too.
    const Point f = ShapeGeometry::faceCentre(shape);
    const double s = ShapeGeometry::faceScale(shape);
    for (const double dx : {-34.0, 34.0}) {
        p.ellipse(f.x + dx * s, f.y - 8 * s, 15 * s, 19 * s);
        p.fillOutlined(Palette::white(), Palette::ink(), 4);
        p.circle(f.x + dx * s + 2, f.y - 5 * s, 9 * s);
        p.fill(Palette::ink());
    }
    p.arcPath(f.x, f.y + 12 * s, 26 * s, 20, 160);
    p.stroke(Palette::ink(), 6 * s);
}

Canvas ElementArt::highlight(int shape) {
    Canvas c(ShapeGeometry::kImageSize, ShapeGeometry::kImageSize);
    Painter p(c);
    p.save();
    p.translate(120, 124);
    for (int ring = 0; ring < 6; ++ring) {
        const double s = 1.16 - ring * 0.03;
        p.save();
        p.scale(s, s);
        p.translate(-120, -124);
        shapePath(p, shape);
        p.fill(Rgb::hex(0xfff6a8, 0.18 + ring * 0.06));
        p.restore();
    }
    p.restore();
    shapePath(p, shape);
    p.stroke(Rgb::hex(0xffffff, 0.95), 14);
    return c;
}

Canvas ElementArt::decoration(int kind) {
    Canvas c(120, 90);
    Painter p(c);
    switch (kind) {
        case 0: {  // bow tie: two purple wings with white dots
            p.polygon({{60, 45}, {10, 14}, {6, 76}});
            p.fillOutlined(Palette::purple(), Palette::ink(), 6);
            p.polygon({{60, 45}, {110, 14}, {114, 76}});
            p.fillOutlined(Palette::purple(), Palette::ink(), 6);
            for (const Point d : {Point{26, 36}, Point{22, 58}, Point{94, 36}, Point{98, 58}}) {
                p.circle(d.x, d.y, 5);
                p.fill(Palette::white());
            }
            p.roundedRect(46, 30, 28, 30, 9);
            p.fillOutlined(Palette::pink(), Palette::ink(), 6);
            break;
        }
        case 1: {  // flower: five mint petals around a golden heart
            for (int i = 0; i < 5; ++i) {
                const double a = -90.0 + i * 72.0;
                const double r = a * 3.14159265 / 180.0;
                p.ellipse(60 + 22 * std::cos(r), 45 + 22 * std::sin(r), 18, 18);
                p.fillOutlined(Palette::mint(), Palette::ink(), 5);
            }
            p.circle(60, 45, 14);
            p.fillOutlined(Palette::gold(), Palette::ink(), 5);
            break;
        }
        default: {  // crown: gold with three points and jewels
            p.roundedPolygon({{14, 80}, {10, 22}, {36, 46}, {60, 10}, {84, 46}, {110, 22}, {106, 80}}, 6);
            p.fillVertical(Palette::gold().lighter(0.3), Palette::goldDark(), 10, 80, true);
            p.stroke(Palette::ink(), 6);
            p.circle(60, 60, 8);
            p.fillOutlined(Palette::pink(), Palette::ink(), 3);
            p.circle(32, 64, 6);
            p.fillOutlined(Palette::mint(), Palette::ink(), 3);
            p.circle(88, 64, 6);
            p.fillOutlined(Palette::mint(), Palette::ink(), 3);
            break;
        }
    }
    return c;
}

Canvas ElementArt::label(int shape, int colour) {
    Canvas c(170, 112);
    Painter p(c);
    p.roundedRect(5, 5, 160, 102, 22);
    p.fillVertical(Palette::cream(), Rgb::hex(0xf3dfb0), 5, 107, true);
    p.stroke(Palette::ink(), 6);
    if (shape < 0) {
        // Colour only: a big round paint blob of the colour.
        p.circle(85, 56, 38);
        p.fillOutlined(Palette::element(colour), Palette::ink(), 6);
        p.gloss(72, 42, 13, 8, 0.6);
    } else {
        p.save();
        p.translate(85 - 42, 56 - 42);
        p.scale(84.0 / ShapeGeometry::kImageSize, 84.0 / ShapeGeometry::kImageSize);
        shapePath(p, shape);
        p.fill(Palette::element(colour), true);
        p.stroke(Palette::ink(), 14);
        p.restore();
    }
    return c;
}

Canvas ElementArt::blankLabel() {
    Canvas c(170, 112);
    Painter p(c);
    p.roundedRect(5, 5, 160, 102, 22);
    p.fillVertical(Palette::cream(), Rgb::hex(0xf3dfb0), 5, 107, true);
    p.stroke(Palette::ink(), 6);
    return c;
}

Canvas ElementArt::bottleFront() {
    Canvas c(kBottleFrontWidth, kBottleFrontHeight);
    Painter p(c);
    // Glass walls: clear in the middle so the contents show, bright edges.
    // The bottom ends at y 383 (77 above the picture's lower edge); inside
    // it, 5 higher, the walls of bottle.json hold what falls in, and the
    // round's front position keeps it on screen.
    p.roundedRect(20, 40, 320, 343, 70);
    p.fill(Rgb::hex(0xe8f8ff, 0.16), true);
    p.stroke(Rgb::hex(0xffffff, 0.9), 10, true);
    p.stroke(Rgb::hex(0x3a7ca5, 0.8), 4);
    // The rim of the mouth.
    p.roundedRect(34, 18, 292, 40, 20);
    p.fillVertical(Rgb::hex(0xffffff, 0.85), Rgb::hex(0xa8def5, 0.85), 18, 58, true);
    p.stroke(Rgb::hex(0x3a7ca5), 5);
    // Shine streaks on the glass.
    p.roundedRect(50, 90, 22, 200, 11);
    p.fill(Rgb::hex(0xffffff, 0.45));
    p.roundedRect(84, 110, 10, 120, 5);
    p.fill(Rgb::hex(0xffffff, 0.35));
    return c;
}

}  // namespace contentgen
