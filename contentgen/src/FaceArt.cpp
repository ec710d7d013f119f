/*
 * Paints small pictures of eyes, mouths, cheeks, a tear and a brow, and assembles them into six
 * looks of one face. build() registers each picture once as a part, and the sequences change
 * expression by choosing among these parts and moving, turning or stretching them. Positions pass
 * through the local Face helper, which applies the motion of the whole face to each part. The
 * pictures are drawn with y pointing down, whereas the placements count y upwards from the face
 * centre, so eyes have positive and mouths negative values.
 */
#include "FaceArt.h"

#include <cmath>
#include <numbers>

#include "Painter.h"
#include "Palette.h"

namespace contentgen {
namespace {

constexpr double kPi = std::numbers::pi;

// Painted from back to front: the white, the pupil, then the glint, which would vanish under the
// pupil if drawn earlier.
Canvas eyeOpen() {
    Canvas c(44, 52);
    Painter p(c);
    p.ellipse(22, 26, 17, 21);
    p.fillOutlined(Palette::white(), Palette::ink(), 4);
    p.circle(23, 29, 11);
    p.fill(Palette::ink());
    p.circle(27, 24, 4);
    p.fill(Palette::white());
    return c;
}

Canvas eyeWide() {
    Canvas c(54, 62);
    Painter p(c);
    p.ellipse(27, 31, 22, 26);
    p.fillOutlined(Palette::white(), Palette::ink(), 4);
    p.circle(27, 31, 7);
    p.fill(Palette::ink());
    p.circle(30, 28, 2.5);
    p.fill(Palette::white());
    return c;
}

Canvas eyeClosed() {
    Canvas c(44, 24);
    Painter p(c);
    // Angles grow clockwise on the canvas, so 30 to 150 is the lower part of the circle. With its
    // centre at y 2 the lid sags to y 19. The happy eye uses 200 to 340, the upper part, and
    // arches instead.
    p.arcPath(22, 2, 17, 30, 150);
    p.stroke(Palette::ink(), 5);
    return c;
}

Canvas eyeHappy() {
    Canvas c(44, 28);
    Painter p(c);
    p.arcPath(22, 26, 17, 200, 340);
    p.stroke(Palette::ink(), 6);
    return c;
}

Canvas mouthSmile() {
    Canvas c(64, 34);
    Painter p(c);
    p.arcPath(32, 0, 26, 30, 150);
    p.stroke(Palette::ink(), 6);
    return c;
}

Canvas mouthGrin() {
    Canvas c(74, 50);
    Painter p(c);
    cairo_t* cr = p.context();
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 8);
    cairo_line_to(cr, 66, 8);
    // The control points lie at y 40, but the curve only gets three quarters of the way there: its
    // lowest point is 8 + 0.75 * 32 = 32.
    cairo_curve_to(cr, 66, 40, 8, 40, 8, 8);
    cairo_close_path(cr);
    // The true keeps the path after filling, so that the stroke can outline the same shape.
    p.fill(Rgb::hex(0x7a1f3d), true);
    p.stroke(Palette::ink(), 5);
    p.ellipse(37, 34, 15, 8);
    p.fill(Palette::pink());
    p.roundedRect(14, 8, 46, 8, 3);
    p.fill(Palette::white());
    return c;
}

Canvas mouthFrown() {
    Canvas c(60, 30);
    Painter p(c);
    p.arcPath(30, 30, 22, 215, 325);
    p.stroke(Palette::ink(), 6);
    return c;
}

Canvas mouthO() {
    Canvas c(36, 42);
    Painter p(c);
    p.ellipse(18, 21, 13, 16);
    p.fill(Rgb::hex(0x7a1f3d), true);
    p.stroke(Palette::ink(), 5);
    p.ellipse(18, 28, 7, 5);
    p.fill(Palette::pink());
    return c;
}

Canvas mouthTongue() {
    Canvas c(66, 56);
    Painter p(c);
    p.roundedRect(24, 12, 22, 34, 11);
    p.fillOutlined(Palette::pink(), Palette::ink(), 4);
    p.line(35, 20, 35, 36);
    p.stroke(Rgb::hex(0xd9537f), 3);
    // The lip line comes after the tongue so that it covers the tongue's upper edge, also at y 12.
    p.line(8, 12, 58, 12);
    p.stroke(Palette::ink(), 6);
    return c;
}

Canvas cheek() {
    Canvas c(32, 20);
    Painter p(c);
    p.ellipse(16, 10, 14, 8);
    p.fill(Palette::cheek());
    return c;
}

Canvas tear() {
    Canvas c(22, 30);
    Painter p(c);
    cairo_t* cr = p.context();
    cairo_new_path(cr);
    cairo_move_to(cr, 11, 2);
    cairo_curve_to(cr, 20, 16, 20, 28, 11, 28);
    cairo_curve_to(cr, 2, 28, 2, 16, 11, 2);
    cairo_close_path(cr);
    p.fill(Rgb::hex(0x8fd8ff), true);
    p.stroke(Rgb::hex(0x2a6f9e), 3);
    return c;
}

Canvas brow() {
    Canvas c(40, 16);
    Painter p(c);
    // The brow rises to the right by about 8 degrees. It is the left brow; the right one is the
    // same part with a horizontal scale of -1.
    p.line(6, 10, 34, 6);
    p.stroke(Palette::ink(), 6);
    return c;
}

}  // namespace

AnimationBuilder FaceArt::build() {
    AnimationBuilder a(kFrameRate, 240, 240);
    const int open = a.addPart("eye-open", eyeOpen());
    const int wide = a.addPart("eye-wide", eyeWide());
    const int closed = a.addPart("eye-closed", eyeClosed());
    const int happy = a.addPart("eye-happy", eyeHappy());
    const int smile = a.addPart("mouth-smile", mouthSmile());
    const int grin = a.addPart("mouth-grin", mouthGrin());
    const int frown = a.addPart("mouth-frown", mouthFrown());
    const int oh = a.addPart("mouth-o", mouthO());
    const int tongue = a.addPart("mouth-tongue", mouthTongue());
    const int blush = a.addPart("cheek", cheek());
    const int drop = a.addPart("tear", tear());
    const int browPart = a.addPart("brow", brow());

    // Places a face part relative to the face centre, the whole face moved by
    // (dx, dy), turned by rot degrees and scaled by s around the centre.
    struct Face {
        double dx = 0, dy = 0, rot = 0, s = 1;
        Placement at(int part, double x, double y, double sx = 1, double sy = 1, double rotation = 0,
                     double alpha = 1) const {
            // Turns the part's offset clockwise around the face centre, y pointing up, then scales
            // it. With rot 10 and the eye at (34, 8), the offset becomes about (34.9, 2.0), so the
            // right eye sinks by 6. The part itself gets the same turn and scale, which keeps the
            // face rigid.
            const double r = rot * kPi / 180.0;
            const double px = (x * std::cos(r) + y * std::sin(r)) * s;
            const double py = (-x * std::sin(r) + y * std::cos(r)) * s;
            return {part, 120 + dx + px, 120 + dy + py, rot + rotation, sx * s, sy * s, alpha};
        }
    };
    const auto eyes = [&](const Face& f, int left, int right, double y = 8) {
        return std::vector<Placement>{f.at(left, -34, y), f.at(right, 34, y)};
    };

    a.addSequence("daiji", 48, [&](int i, double t) {
        Face f;
        f.dy = 3 * std::sin(2 * kPi * t);
        // A blink of four frames late in the two second loop.
        const bool blink = i >= 34 && i <= 37;
        auto parts = eyes(f, blink ? closed : open, blink ? closed : open);
        parts.push_back(f.at(blush, -58, -14));
        parts.push_back(f.at(blush, 58, -14));
        parts.push_back(f.at(smile, 0, -24));
        return parts;
    });
    a.addSequence("chenggong", 24, [&](int, double t) {
        Face f;
        // The absolute value turns one sine wave into two hops, each 8 high, with the face growing
        // to 1.05 at the top of each.
        f.dy = 8 * std::fabs(std::sin(2 * kPi * t));
        f.s = 1.0 + 0.05 * std::fabs(std::sin(2 * kPi * t));
        auto parts = eyes(f, happy, happy, 12);
        parts.push_back(f.at(blush, -58, -12, 1.2, 1.2));
        parts.push_back(f.at(blush, 58, -12, 1.2, 1.2));
        parts.push_back(f.at(grin, 0, -28));
        return parts;
    });
    a.addSequence("shibai", 24, [&](int, double t) {
        Face f;
        f.dy = -4 * t;
        auto parts = eyes(f, open, open, 4);
        // Turning the left brow 18 degrees clockwise outweighs its own rise of 8, so the inner end
        // points down for the sulk. "jingya" turns it the other way, which lifts the inner end.
        parts.push_back(f.at(browPart, -34, 36, 1, 1, 18));
        parts.push_back(f.at(browPart, 34, 36, -1, 1, -18));
        parts.push_back(f.at(frown, 0, -30));
        // The tear slides from 10 to 60 below the centre, on top of the face's own sinking, and
        // fades to 0.4.
        parts.push_back(f.at(drop, -40, -10 - 50 * t, 1, 1, 0, 1.0 - 0.6 * t));
        return parts;
    });
    a.addSequence("guilian", 24, [&](int, double t) {
        Face f;
        f.rot = 10 * std::sin(4 * kPi * t);
        std::vector<Placement> parts{f.at(closed, -34, 10), f.at(wide, 34, 8)};
        parts.push_back(f.at(tongue, 0, -30, 1, 1.0 + 0.15 * std::sin(8 * kPi * t)));
        return parts;
    });
    a.addSequence("tuodong", 12, [&](int, double t) {
        Face f;
        f.s = 1.0 + 0.06 * std::sin(kPi * t);
        auto parts = eyes(f, wide, wide);
        parts.push_back(f.at(oh, 0, -28, 0.9, 0.8));
        return parts;
    });
    a.addSequence("jingya", 18, [&](int, double t) {
        Face f;
        // The clamp packs the swell into the first half: 1.15 at t = 0.25, back to 1 at t = 0.5,
        // and steady from there while the face settles.
        f.s = 1.0 + 0.15 * std::sin(kPi * std::min(1.0, t * 2));
        f.dy = 6 * std::sin(kPi * t);
        auto parts = eyes(f, wide, wide, 10);
        parts.push_back(f.at(browPart, -34, 46, 1, 1, -12));
        parts.push_back(f.at(browPart, 34, 46, -1, 1, 12));
        parts.push_back(f.at(oh, 0, -30, 1.3, 1.4));
        return parts;
    });
    return a;
}

}  // namespace contentgen
