/*
 * Draws the pictures of two themes, a bakery and a cornfield: full-screen backgrounds, props,
 * stars and rewards that grow with a level. Each public method creates its own Canvas, draws on it
 * through a Painter and returns it, and no state passes between calls. Later shapes cover earlier
 * ones, so the order of the steps is the depth order. Where an outline follows a gradient fill,
 * that fill passes true. Small helpers supply the repeated motifs, and scattered details come from
 * a generator with a fixed seed.
 */
#include "ThemeArt.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "Painter.h"
#include "Palette.h"

namespace contentgen {
namespace {

constexpr double kPi = std::numbers::pi;
// The middle of this width, 1365, is written out as a number in several methods, so a new width
// means changing those too.
constexpr int kW = 2730;
constexpr int kH = 1536;

// A small deterministic generator for scattered details.
class Scatter {
public:
    explicit Scatter(unsigned seed) : m_state(seed) {}
    // The multiply and add wrap around in unsigned arithmetic. The result uses 16 bits taken above
    // the lowest eight and runs from 0 to 1, both ends possible. Each call moves the sequence on,
    // so an extra draw in a loop shifts everything drawn after it.
    double next() {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>((m_state >> 8) & 0xffff) / 65535.0;
    }

private:
    unsigned m_state;
};

void backdrop(Painter& p, const Rgb& top, const Rgb& bottom) {
    p.roundedRect(0, 0, kW, kH, 0);
    p.fillVertical(top, bottom, 0, kH);
}

void cloud(Painter& p, double x, double y, double w, double h) {
    // Opaque into a group, then laid down translucent once: no seams where
    // the puffs overlap.
    cairo_push_group(p.context());
    // Comparing dx with 0.45 is exact, because the same literal stands in the list; it makes the
    // middle puff higher and larger than its neighbours.
    for (const double dx : {0.2, 0.45, 0.72}) {
        p.circle(x + w * dx, y + h * (dx == 0.45 ? 0.4 : 0.6), h * (dx == 0.45 ? 0.55 : 0.42));
        p.fill(Rgb::hex(0xffffff));
    }
    p.roundedRect(x + w * 0.08, y + h * 0.5, w * 0.84, h * 0.45, h * 0.22);
    p.fill(Rgb::hex(0xffffff));
    // Ends the group opened above; the two calls must stay paired, or later drawing would land in
    // the group.
    cairo_pop_group_to_source(p.context());
    cairo_paint_with_alpha(p.context(), 0.92);
}

// The wedges are 2400 long, while the farthest corner is about 1600 from the centres used here, so
// their outer ends fall outside the picture. Restoring after each ray keeps the turns from adding
// up. Every second ray has 0.4 of the strength, and an even count lets that alternation close
// around the circle.
void sunburst(Painter& p, double cx, double cy, int rays, double alpha) {
    for (int i = 0; i < rays; ++i) {
        p.save();
        p.translate(cx, cy);
        p.rotate(i * 360.0 / rays);
        p.polygon({{0, 0}, {2400, -150}, {2400, 150}});
        p.fill(Rgb::hex(0xffffff, i % 2 == 0 ? alpha : alpha * 0.4));
        p.restore();
    }
}

// A pink and white chequered tablecloth from y0 to the bottom edge. The
// picture's sides cut a cell in half (30 cells across), so that the mirrored
// copy a wide screen shows beside it completes the cell and the chequer runs
// on; the rail along its top runs past both sides, with no rounded end there.
void tablecloth(Painter& p, double y0) {
    p.roundedRect(0, y0, kW, kH - y0, 0);
    p.fill(Rgb::hex(0xffffff));
    // A cell is 91 units. Column 0 starts at -45.5 and column 30 at 2684.5, so each side cuts a
    // cell in half, and as both numbers are even the two sides carry the same pattern.
    const double cell = kW / 30.0;
    for (int row = 0; row * cell < kH - y0; ++row) {
        for (int col = 0; (col - 0.5) * cell < kW; ++col) {
            if ((row + col) % 2 == 0) {
                p.roundedRect((col - 0.5) * cell, y0 + row * cell, cell, cell, 0);
                p.fill(Rgb::hex(0xff8fb8, 0.55));
            }
        }
    }
    // Drawn last and centred on y0, so it hides the cloth's top edge and reaches 14 units above
    // it.
    p.roundedRect(-20, y0 - 14, kW + 40, 28, 10);
    p.fill(Rgb::hex(0xe8638f));
}

// Twenty points alternate between the full radius and 0.92 of it, giving a rim of ten bumps. The
// outline is held to at least 3 units: r 26 would give only 1.56, while r 62 gets 3.72.
void biscuitDisc(Painter& p, double cx, double cy, double r) {
    std::vector<Point> edge;
    for (int k = 0; k < 20; ++k) {
        const double a = k * 2 * kPi / 20;
        const double rr = k % 2 == 0 ? r : r * 0.92;
        edge.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    p.roundedPolygon(edge, r * 0.06);
    p.fillRadial(Rgb::hex(0xffd98f), Rgb::hex(0xe09a45), cx - r * 0.3, cy - r * 0.3, r * 1.2, true);
    p.stroke(Palette::ink(), std::max(3.0, r * 0.06));
    for (const auto& [dx, dy] : {std::pair{-0.4, -0.3}, std::pair{0.35, -0.35}, std::pair{0.05, 0.1},
                                 std::pair{-0.3, 0.4}, std::pair{0.4, 0.35}}) {
        p.circle(cx + dx * r, cy + dy * r, r * 0.11);
        p.fill(Rgb::hex(0x6b3e22));
    }
}

// Draws in moved and turned coordinates, so cx, cy is the middle of the cob, length its full
// height and angle its tilt in degrees. The leaves come last to wrap the lower half, and side
// mirrors one outline for both.
void cob(Painter& p, double cx, double cy, double length, double angle) {
    p.save();
    p.translate(cx, cy);
    p.rotate(angle);
    p.ellipse(0, 0, length * 0.22, length * 0.5);
    p.fillRadial(Rgb::hex(0xfff3b8), Rgb::hex(0xffc21f), -length * 0.06, -length * 0.2, length * 0.6, true);
    p.stroke(Palette::ink(), 5);
    for (int row = -3; row <= 3; ++row) {
        p.line(-length * 0.16, row * length * 0.12, length * 0.16, row * length * 0.12);
        p.stroke(Rgb::hex(0xe0a000, 0.5), 3);
    }
    for (const double side : {-1.0, 1.0}) {
        p.roundedPolygon(
            {{0, length * 0.5}, {side * length * 0.3, length * 0.05}, {side * length * 0.08, length * 0.3}}, 6);
        p.fillOutlined(Rgb::hex(0x62c250), Palette::ink(), 4);
    }
    p.restore();
}

}  // namespace

Canvas ThemeArt::bakery() {
    Canvas c(kW, kH);
    Painter p(c);
    backdrop(p, Rgb::hex(0xfff1d6), Rgb::hex(0xffdcae));
    // Stripes and scallops centred on the sides, so that the mirrored copies
    // a wide screen shows beside the picture carry them on.
    for (int x = -35; x < kW; x += 140) {
        // The first stripe is centred on x 0. On the right, the gap from 2695 to 2765 is centred
        // on 2730, so mirroring completes a stripe on one side and a gap on the other.
        p.roundedRect(x, 0, 70, kH, 0);
        p.fill(Rgb::hex(0xffffff, 0.3));
    }
    // Scalloped awning along the top.
    for (int i = 0; i * 182 - 91 < kW; ++i) {
        // Scallops 0 and 15 are centred on 0 and 2730, since 15 * 182 is the picture's width. A
        // change of scallop width has to keep that division whole.
        const int x = i * 182 - 91;
        p.roundedRect(x, 0, 182, 90, 0);
        p.fill(i % 2 == 0 ? Rgb::hex(0xff8fb8) : Palette::white());
        p.circle(x + 91, 90, 91);
        p.fill(i % 2 == 0 ? Rgb::hex(0xff8fb8) : Palette::white());
    }
    p.line(0, 4, kW, 4);
    p.stroke(Rgb::hex(0xe8638f), 8);
    // The shelf the milk, a cupcake and the cookie jar stand on (top at y
    // 540), ending short of the right side, which the widest screens show
    // again mirrored.
    p.roundedRect(1380, 540, 870, 44, 16);
    p.fillVertical(Palette::wood().lighter(0.2), Palette::wood().darker(0.2), 540, 584, true);
    p.stroke(Palette::wood().darker(0.45), 8);
    for (const double x : {1460.0, 2200.0}) {
        p.polygon({{x - 10, 584}, {x + 10, 584}, {x + 40, 660}, {x - 40, 660}});
        p.fillOutlined(Palette::wood().darker(0.15), Palette::wood().darker(0.45), 6);
    }
    tablecloth(p, 1080);
    return c;
}

Canvas ThemeArt::cookieJar() {
    Canvas c(380, 440);
    Painter p(c);
    // Glass body with biscuits inside.
    p.roundedRect(30, 110, 320, 320, 80);
    p.fill(Rgb::hex(0xd8f4ff, 0.85), true);
    p.stroke(Rgb::hex(0x3a7ca5), 8);
    biscuitDisc(p, 120, 350, 60);
    biscuitDisc(p, 250, 340, 64);
    biscuitDisc(p, 185, 260, 58);
    // A streak of light laid over the biscuits, so that they seem to sit behind the glass.
    p.roundedRect(70, 150, 24, 200, 12);
    p.fill(Rgb::hex(0xffffff, 0.55));
    // The lid and its knob.
    p.roundedRect(20, 70, 340, 60, 26);
    // The lid reaches down to y 130 and the glass starts at 110, so the overlap hides the top of
    // the body.
    p.fillVertical(Rgb::hex(0xff9ec9), Rgb::hex(0xe8638f), 70, 130, true);
    p.stroke(Palette::ink(), 8);
    p.circle(190, 48, 30);
    p.fillRadial(Rgb::hex(0xffd1e3), Rgb::hex(0xe8638f), 180, 40, 34, true);
    p.stroke(Palette::ink(), 7);
    // A heart label.
    p.heart(190, 190, 60);
    p.fillOutlined(Rgb::hex(0xff6f91), Palette::ink(), 5);
    return c;
}

Canvas ThemeArt::cupcake() {
    Canvas c(260, 300);
    Painter p(c);
    p.polygon({{40, 170}, {220, 170}, {195, 290}, {65, 290}});
    p.fillOutlined(Rgb::hex(0x6ec6f5), Palette::ink(), 7);
    for (int k = 0; k < 5; ++k) {
        p.line(70 + k * 30.0, 180, 78 + k * 26.0, 282);
        p.stroke(Rgb::hex(0xffffff, 0.6), 5);
    }
    for (const auto& [x, y, r] :
         {std::tuple{80.0, 160.0, 50.0}, std::tuple{180.0, 160.0, 50.0}, std::tuple{130.0, 120.0, 62.0}}) {
        // The puffs reach down to y 210, past the wrapper's top at 170, and so hide its straight
        // edge and the upper ends of the pleats. The middle puff comes last and lies in front.
        p.circle(x, y, r);
        p.fillOutlined(Rgb::hex(0xfff0f5), Palette::ink(), 7);
    }
    Scatter s(11);
    const Rgb sprinkles[] = {Rgb::hex(0xff6f61), Rgb::hex(0x5fd3b3), Rgb::hex(0xffc83d), Rgb::hex(0x9b6bd6)};
    for (int k = 0; k < 14; ++k) {
        p.save();
        p.translate(70 + s.next() * 120, 100 + s.next() * 80);
        p.rotate(s.next() * 180);
        p.roundedRect(-9, -3, 18, 6, 3);
        p.fill(sprinkles[k % 4]);
        p.restore();
    }
    p.circle(130, 50, 24);
    p.fillRadial(Rgb::hex(0xff9a9a), Rgb::hex(0xd62839), 122, 42, 28, true);
    p.stroke(Palette::ink(), 6);
    return c;
}

Canvas ThemeArt::milkBottle() {
    Canvas c(200, 340);
    Painter p(c);
    p.roundedPolygon({{60, 20}, {140, 20}, {140, 90}, {185, 150}, {185, 325}, {15, 325}, {15, 150}, {60, 90}}, 24);
    p.fillVertical(Palette::white(), Rgb::hex(0xe9f4ff), 20, 325, true);
    p.stroke(Palette::ink(), 7);
    p.roundedRect(52, 8, 96, 34, 12);
    p.fillOutlined(Rgb::hex(0x3d8bfd), Palette::ink(), 6);
    p.roundedRect(30, 190, 140, 90, 20);
    p.fillOutlined(Rgb::hex(0x3d8bfd), Palette::ink(), 5);
    p.heart(100, 240, 36);
    p.fill(Palette::white());
    // Drawn after the label, so the highlight runs across it as well as the bottle.
    p.roundedRect(34, 150, 16, 150, 8);
    p.fill(Rgb::hex(0xffffff, 0.7));
    return c;
}

// Only the width varies. The string sags from y 30 at its ends to 70 in the middle, as a quadratic
// curve goes just half way to its control point at 110.
Canvas ThemeArt::bunting(int width) {
    Canvas c(width, 200);
    Painter p(c);
    p.quadCurve(0, 30, width / 2.0, 110, width, 30);
    p.stroke(Palette::ink(), 6);
    const Rgb flags[] = {Rgb::hex(0xff6f91), Rgb::hex(0xffc83d), Rgb::hex(0x5fd3b3), Rgb::hex(0x6ec6f5)};
    // Whole-number division keeps the flags at least 110 apart; a width under 110 gives a bare
    // string.
    const int count = width / 110;
    for (int k = 0; k < count; ++k) {
        // Half steps keep flags off the ends: with ten, t runs from 0.05 to 0.95. The y below
        // repeats the string's curve, so its 30 and 110 must change together with the call above.
        const double t = (k + 0.5) / count;
        const double x = t * width;
        const double y = (1 - t) * (1 - t) * 30 + 2 * t * (1 - t) * 110 + t * t * 30;
        p.roundedPolygon({{x - 40, y}, {x + 40, y}, {x, y + 90}}, 8);
        p.fillOutlined(flags[k % 4], Palette::ink(), 5);
    }
    return c;
}

Canvas ThemeArt::bakeryWindow() {
    Canvas c(520, 440);
    Painter p(c);
    p.roundedRect(20, 20, 480, 400, 60);
    p.fillVertical(Palette::skyTop(), Palette::skyBottom(), 20, 420, true);
    p.stroke(Palette::wood().darker(0.2), 22);
    cloud(p, 70, 90, 200, 90);
    p.circle(390, 120, 50);
    p.fillRadial(Rgb::hex(0xfff6b0), Rgb::hex(0xffcf3d), 375, 105, 60, true);
    // The bars follow the sky, cloud and sun, so that these appear to lie outside.
    p.line(260, 30, 260, 410);
    p.stroke(Palette::wood().darker(0.2), 14);
    p.line(30, 220, 490, 220);
    p.stroke(Palette::wood().darker(0.2), 14);
    return c;
}

Canvas ThemeArt::bakeryParty() {
    Canvas c(kW, kH);
    Painter p(c);
    backdrop(p, Rgb::hex(0xffc7de), Rgb::hex(0xfff0c9));
    sunburst(p, 1365, 760, 24, 0.22);
    Scatter s(5);
    // Centres stay above y 900 and radii below about 44, so the biscuits end well clear of the
    // cloth.
    for (int i = 0; i < 26; ++i) {
        biscuitDisc(p, s.next() * kW, s.next() * 900, 26 + s.next() * 18);
    }
    tablecloth(p, 1240);
    return c;
}

Canvas ThemeArt::biscuitTin() {
    Canvas c(kW, kH);
    Painter p(c);
    backdrop(p, Rgb::hex(0xfff1d6), Rgb::hex(0xffdcae));
    sunburst(p, 1365, 700, 20, 0.25);
    // A big round tin, lid off, full of biscuits.
    p.ellipse(1365, 1040, 820, 240);
    p.fillVertical(Rgb::hex(0x6ec6f5), Rgb::hex(0x2b7fd4), 800, 1280, true);
    p.stroke(Palette::ink(), 12);
    // The opening is filled now but outlined only after the biscuits, so that its rim runs in
    // front of them and they look held in the tin.
    p.ellipse(1365, 900, 760, 200);
    p.fill(Rgb::hex(0xfff4d6));
    // Seven biscuits from x 765 to 1965, then six from 865 to 1865 set 60 higher, both rows
    // centred on 1365. A spacing of 200 against a diameter of 220 makes neighbours overlap.
    for (int row = 0; row < 2; ++row) {
        for (int k = 0; k < 7 - row; ++k) {
            biscuitDisc(p, 765 + row * 100 + k * 200.0, 900 - row * 60.0, 110);
        }
    }
    p.ellipse(1365, 900, 760, 200);
    p.stroke(Palette::ink(), 12);
    for (const double x : {700.0, 1365.0, 2030.0}) {
        p.star(x, 1140, 50, 22, 5);
        p.fillOutlined(Palette::gold(), Palette::ink(), 5);
    }
    tablecloth(p, 1330);
    return c;
}

// Lengths are fractions of size, outlines included: size 200 gives an outer radius of 92 and an
// outline 10 thick.
Canvas ThemeArt::cookieStar(int size) {
    Canvas c(size, size);
    Painter p(c);
    const double s = size;
    p.star(s / 2, s * 0.53, s * 0.46, s * 0.22, 5);
    p.fillRadial(Rgb::hex(0xffe3a3), Rgb::hex(0xe09a45), s * 0.4, s * 0.4, s * 0.6, true);
    p.stroke(Palette::ink(), s * 0.05);
    // Pink icing inside the edge and sugar dots.
    p.star(s / 2, s * 0.53, s * 0.34, s * 0.16, 5);
    p.stroke(Rgb::hex(0xff8fb8), s * 0.05);
    for (const auto& [dx, dy] : {std::pair{0.5, 0.45}, std::pair{0.42, 0.6}, std::pair{0.58, 0.6}}) {
        p.circle(s * dx, s * dy, s * 0.025);
        p.fill(Palette::white());
    }
    p.gloss(s * 0.42, s * 0.38, s * 0.12, s * 0.07, 0.7);
    return c;
}

// Level 0 has three biscuits, level 1 has six and a bow, and level 2 adds the star.
Canvas ThemeArt::cookiePlate(int level) {
    Canvas c(520, 520);
    Painter p(c);
    p.softShadow(260, 490, 240, 24, 0.3);
    p.ellipse(260, 450, 240, 56);
    p.fillVertical(Palette::white(), Rgb::hex(0xd6ecff), 394, 506, true);
    p.stroke(Palette::ink(), 8);
    p.ellipse(260, 442, 170, 32);
    p.stroke(Rgb::hex(0x6ec6f5), 6);
    // A pyramid of chocolate-chip biscuits: two rows for one star, three for
    // more, crowned by a star for three.
    const int rows = level == 0 ? 2 : 3;
    for (int row = 0; row < rows; ++row) {
        const int count = rows - row;
        for (int k = 0; k < count; ++k) {
            biscuitDisc(p, 260 + (k - (count - 1) / 2.0) * 112, 390 - row * 92.0, 62);
        }
    }
    // The centre of the topmost biscuit: 298 with two rows, 206 with three. At 206 the star is
    // centred at y 56 with a radius of 50, so a fourth row would push it off the canvas.
    const double top = 390 - (rows - 1) * 92.0;
    if (level >= 1) {
        p.roundedPolygon({{210, top - 100}, {260, top - 80}, {210, top - 60}}, 6);
        p.fillOutlined(Rgb::hex(0xff6f91), Palette::ink(), 5);
        p.roundedPolygon({{310, top - 100}, {260, top - 80}, {310, top - 60}}, 6);
        p.fillOutlined(Rgb::hex(0xff6f91), Palette::ink(), 5);
        p.circle(260, top - 80, 12);
        p.fillOutlined(Rgb::hex(0xffb3c8), Palette::ink(), 4);
    }
    if (level == 2) {
        p.star(260, top - 150, 50, 22, 5);
        p.fillRadial(Rgb::hex(0xfff7b0), Palette::gold(), 250, top - 160, 60, true);
        p.stroke(Palette::ink(), 6);
    }
    return c;
}

Canvas ThemeArt::cornField() {
    Canvas c(kW, kH);
    Painter p(c);
    backdrop(p, Rgb::hex(0x5ec2f2), Rgb::hex(0xd8f3ff));
    // Sun and clouds away from the sides, which the widest screens show again
    // mirrored.
    p.circle(580, 220, 110);
    p.fillRadial(Rgb::hex(0xfff6b0), Rgb::hex(0xffcf3d), 545, 185, 150, true);
    p.stroke(Rgb::hex(0xf0a830), 8);
    cloud(p, 760, 150, 420, 160);
    cloud(p, 1760, 200, 360, 130);
    // Rows of corn at the back, then the field's soil and grass.
    for (int x = -40; x < kW + 60; x += 70) {
        // The sine varies the height between 170 and 270 over about seven stalks. Stalks run down
        // to y 820, and the grass painted next from 760 covers their feet.
        const double h = 220 + 50 * std::sin(x * 0.013);
        p.roundedRect(x, 780 - h, 16, h + 40, 8);
        p.fill(Rgb::hex(0x4e9d3a));
        p.ellipse(x + 8, 790 - h, 16, 40);
        p.fill(Rgb::hex(0xffd23f));
        p.ellipse(x - 20, 800 - h * 0.5, 40, 12);
        p.fill(Rgb::hex(0x62c250));
    }
    p.roundedRect(0, 760, kW, kH - 760, 0);
    p.fillVertical(Palette::grass(), Palette::grassDark(), 760, 900);
    cairo_t* cr = p.context();
    // Starting a new path drops any leftover points before the soil's outline is built. The lines
    // to the bottom corners turn its wavy top edge into a closed area for the fill.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 960);
    cairo_curve_to(cr, 800, 880, 1900, 1000, kW, 920);
    cairo_line_to(cr, kW, kH);
    cairo_line_to(cr, 0, kH);
    cairo_close_path(cr);
    p.fillVertical(Rgb::hex(0xc98b52), Rgb::hex(0x9a6236), 900, kH);
    for (int row = 0; row < 4; ++row) {
        const double y = 1040 + row * 120.0;
        p.quadCurve(0, y, 1365, y - 40, kW, y);
        p.stroke(Rgb::hex(0x7a4a2a, 0.35), 14);
    }
    Scatter s(17);
    for (int i = 0; i < 60; ++i) {
        // The soil's edge is lowest at y 960, on the left side, so starting there keeps the
        // kernels' centres off the grass.
        const double x = s.next() * kW, y = 960 + s.next() * 560;
        p.ellipse(x, y, 10, 6);
        p.fill(Rgb::hex(0xffd23f, 0.8));
    }
    return c;
}

Canvas ThemeArt::startButton() {
    Canvas c(400, 400);
    Painter p(c);
    p.softShadow(200, 372, 150, 18, 0.3);
    p.circle(200, 192, 176);
    p.fillVertical(Rgb::hex(0xffb347), Rgb::hex(0xf06a1a), 16, 368, true);
    p.stroke(Palette::ink(), 12);
    p.circle(200, 192, 146);
    p.stroke(Rgb::hex(0xffffff, 0.8), 8);
    // The corners average to x 207, close to the disc's centre at 200; centring the triangle's box
    // instead would make it look too far left.
    p.roundedPolygon({{160, 110}, {300, 192}, {160, 274}}, 22);
    p.fillOutlined(Palette::white(), Palette::ink(), 8);
    p.gloss(150, 110, 80, 40, 0.55);
    return c;
}

Canvas ThemeArt::cornStalk() {
    Canvas c(220, 700);
    Painter p(c);
    p.roundedRect(98, 80, 24, 620, 12);
    p.fillOutlined(Rgb::hex(0x4e9d3a), Palette::ink(), 6);
    for (int k = 0; k < 4; ++k) {
        const double y = 640 - k * 130.0;
        // Leaves alternate sides as they climb, and side mirrors the control points about the stem
        // at x 110. Each outline ends 20 above its start, which gives the leaf its thickness at
        // the stem.
        const double side = k % 2 == 0 ? 1.0 : -1.0;
        cairo_t* cr = p.context();
        cairo_new_path(cr);
        cairo_move_to(cr, 110, y);
        cairo_curve_to(cr, 110 + side * 60, y - 90, 110 + side * 100, y - 60, 110 + side * 108, y - 10);
        cairo_curve_to(cr, 110 + side * 70, y - 40, 110 + side * 40, y - 30, 110, y - 20);
        cairo_close_path(cr);
        p.fillOutlined(Rgb::hex(0x62c250), Palette::ink(), 5);
    }
    cob(p, 150, 300, 160, 20);
    // Tassel on top.
    for (int k = -2; k <= 2; ++k) {
        p.line(110, 90, 110 + k * 22.0, 20 + std::abs(k) * 14.0);
        p.stroke(Rgb::hex(0xe0b050), 6);
    }
    return c;
}

Canvas ThemeArt::moundBack() {
    Canvas c(460, 170);
    Painter p(c);
    p.ellipse(230, 110, 210, 56);
    p.fillRadial(Rgb::hex(0x3a2418), Rgb::hex(0x5a3a26), 230, 110, 210, true);
    p.stroke(Palette::ink(), 6);
    return c;
}

Canvas ThemeArt::moundFront() {
    Canvas c(520, 200);
    Painter p(c);
    cairo_t* cr = p.context();
    cairo_new_path(cr);
    // Three joined curves form a shoulder up to y 60, a dip to about 82 in the middle and a
    // shoulder down again; closing the path draws the flat base at 190.
    cairo_move_to(cr, 10, 190);
    cairo_curve_to(cr, 20, 80, 110, 50, 160, 60);
    cairo_curve_to(cr, 220, 90, 300, 90, 360, 60);
    cairo_curve_to(cr, 420, 50, 500, 80, 510, 190);
    cairo_close_path(cr);
    p.fillVertical(Rgb::hex(0xc98b52), Rgb::hex(0x8a5530), 50, 190, true);
    p.stroke(Palette::ink(), 7);
    Scatter s(3);
    for (int k = 0; k < 10; ++k) {
        // Centres reach y 175 and radii 14, so the lowest clod ends at 189, just above the base.
        p.circle(60 + s.next() * 400, 120 + s.next() * 55, 8 + s.next() * 6);
        p.fill(Rgb::hex(0x7a4a2a, 0.6));
    }
    for (const double x : {60.0, 250.0, 460.0}) {
        for (int k = -1; k <= 1; ++k) {
            p.line(x, 70 + std::abs(k) * 6.0, x + k * 16.0, 30 + std::abs(k) * 12.0);
            p.stroke(Palette::grassDark(), 8);
        }
    }
    return c;
}

Canvas ThemeArt::cornParty() {
    Canvas c(kW, kH);
    Painter p(c);
    backdrop(p, Rgb::hex(0x8fd6ff), Rgb::hex(0xfff3b8));
    sunburst(p, 1365, 760, 24, 0.2);
    // Popcorn puffs and little stars float in the sky.
    Scatter s(23);
    for (int i = 0; i < 30; ++i) {
        // Each item draws three numbers here, and every third one draws another for the star's
        // turn. Changing that test would therefore also move the items that follow.
        const double x = s.next() * kW, y = 60 + s.next() * 820, r = 16 + s.next() * 10;
        if (i % 3 == 0) {
            p.star(x, y, r * 1.4, r * 0.6, 5, s.next() * 70);
            p.fillOutlined(Palette::gold(), Palette::ink().withAlpha(0.6), 3);
            continue;
        }
        for (const auto& [dx, dy] : {std::pair{-0.6, 0.2}, std::pair{0.6, 0.2}, std::pair{0.0, -0.45}}) {
            p.circle(x + dx * r, y + dy * r, r * 0.75);
            p.fillOutlined(Rgb::hex(0xfff8e6), Palette::ink().withAlpha(0.5), 3);
        }
        p.circle(x, y + r * 0.15, r * 0.3);
        p.fill(Rgb::hex(0xffd23f));
    }
    cairo_t* cr = p.context();
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 1220);
    cairo_curve_to(cr, 900, 1150, 1800, 1260, kW, 1180);
    cairo_line_to(cr, kW, kH);
    cairo_line_to(cr, 0, kH);
    cairo_close_path(cr);
    p.fillVertical(Palette::grass(), Palette::grassDark(), 1150, kH);
    return c;
}

Canvas ThemeArt::cornStar(int size) {
    Canvas c(size, size);
    Painter p(c);
    const double s = size;
    p.star(s / 2, s * 0.53, s * 0.46, s * 0.21, 5);
    p.fillRadial(Rgb::hex(0xfffbd0), Rgb::hex(0xffc21f), s * 0.4, s * 0.38, s * 0.6, true);
    p.stroke(Rgb::hex(0x3f8f35), s * 0.055);
    // Kernel rows across the star.
    for (int k = -1; k <= 1; ++k) {
        // The lines reach 0.14 of the size either side of the middle, which keeps them within the
        // star's inner radius of 0.21.
        p.line(s * 0.36, s * (0.53 + k * 0.09), s * 0.64, s * (0.53 + k * 0.09));
        p.stroke(Rgb::hex(0xe0a000, 0.45), s * 0.02);
    }
    p.gloss(s * 0.42, s * 0.38, s * 0.12, s * 0.07, 0.75);
    return c;
}

Canvas ThemeArt::cornBasket(int level) {
    Canvas c(520, 460);
    Painter p(c);
    p.softShadow(260, 440, 220, 20, 0.3);
    const int cobs = 3 + level * 2;
    for (int k = 0; k < cobs; ++k) {
        // u runs from 0 at the left cob to 1 at the right and sets place, height and tilt
        // together. At level 2 the middle cob stands upright at 260, 110 with its tip at y 15,
        // while the outer ones lean 35 degrees at y 210. The test for a single cob avoids dividing
        // by zero.
        const double u = cobs == 1 ? 0.5 : static_cast<double>(k) / (cobs - 1);
        cob(p, 130 + u * 260, 210 - std::sin(u * kPi) * (40 + level * 30), 190, -35 + u * 70);
    }
    // The basket goes over the cobs and hides their lower ends, so they seem to stand in it.
    p.roundedPolygon({{40, 230}, {480, 230}, {430, 440}, {90, 440}}, 26);
    p.fillVertical(Rgb::hex(0xe0a860), Rgb::hex(0xa8703a), 230, 440, true);
    p.stroke(Palette::ink(), 8);
    for (int row = 0; row < 3; ++row) {
        p.line(60 + row * 14.0, 290 + row * 50.0, 460 - row * 14.0, 290 + row * 50.0);
        p.stroke(Rgb::hex(0x7a4a2a, 0.5), 6);
    }
    p.roundedRect(30, 215, 460, 40, 20);
    p.fillOutlined(Rgb::hex(0xc98b52), Palette::ink(), 7);
    if (level == 2) {
        p.heart(260, 360, 70);
        p.fillOutlined(Rgb::hex(0xff6f91), Palette::ink(), 5);
    }
    return c;
}

Canvas ThemeArt::lightRays(int size) {
    Canvas c(size, size);
    Painter p(c);
    const double r = size / 2.0;
    for (int i = 0; i < 16; ++i) {
        p.save();
        p.translate(r, r);
        p.rotate(i * 22.5);
        p.polygon({{0, 0}, {r, -r * 0.12}, {r, r * 0.12}});
        // Centred on 0, 0 because the origin has been moved to the middle. It fades to nothing at
        // r, so the rays show no hard end. The glow after the loop is back in canvas coordinates
        // and uses r, r instead.
        p.fillRadial(Rgb::hex(0xfff6b0, 0.9), Rgb::hex(0xfff6b0, 0.0), 0, 0, r);
        p.restore();
    }
    p.circle(r, r, r * 0.35);
    p.fillRadial(Rgb::hex(0xffffff, 0.9), Rgb::hex(0xfff6b0, 0.0), r, r, r * 0.35);
    return c;
}

}  // namespace contentgen
