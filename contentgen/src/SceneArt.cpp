#include "SceneArt.h"

#include <cmath>
#include <tuple>

#include "Painter.h"
#include "Palette.h"

namespace contentgen {
namespace {

void sky(Painter& p, const Rgb& top, const Rgb& bottom, double x0 = 0, double x1 = SceneArt::kWidth) {
    p.roundedRect(x0, 0, x1 - x0, SceneArt::kHeight, 0);
    p.fillVertical(top, bottom, 0, SceneArt::kHeight);
}

// A cloud filling the box (x, y, w, h): puffs that stay inside the box, so
// no edge is cut flat, drawn opaque into a group and laid down with the
// colour's alpha once, so a translucent cloud shows no seams where its puffs
// overlap.
void cloudPath(Painter& p, double x, double y, double w, double h, const Rgb& colour) {
    cairo_t* cr = p.context();
    cairo_push_group(cr);
    const Rgb solid = colour.withAlpha(1.0);
    // Centre (fractions of the box) and radius (fraction of the height); each
    // puff's top is at or below the box's, its bottom just above the base.
    for (const auto& [dx, dy, rr] : {std::tuple{0.23, 0.62, 0.36}, std::tuple{0.45, 0.5, 0.48},
                                     std::tuple{0.67, 0.56, 0.42}, std::tuple{0.84, 0.7, 0.28}}) {
        // Radii follow the height, so the box must be wide enough: the right puff reaches 0.84 w +
        // 0.28 h, which stays inside only when w is at least 1.75 h.
        p.circle(x + w * dx, y + h * dy, h * rr);
        p.fill(solid);
    }
    // This slab ends at 0.98 of the height, exactly where each puff ends, and fills the gaps
    // between them into one flat base.
    p.roundedRect(x + w * 0.12, y + h * 0.55, w * 0.78, h * 0.43, h * 0.2);
    p.fill(solid);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, colour.a);
}

// Two rows of hills from x0 to x1; beyond the design width (x0 < 0, x1 >
// 2730) each row rolls on with one more swell.
void hills(Painter& p, double baseY, const Rgb& back, const Rgb& front, double x0 = 0, double x1 = 2730) {
    cairo_t* cr = p.context();
    // The widths of the extra strips on each side; both are 0 at the default range, which skips
    // the extra swells.
    const double left = -x0, right = x1 - 2730;
    cairo_new_path(cr);
    if (left > 0) {
        cairo_move_to(cr, x0, baseY - 120);
        // The extra swell ends at (0, baseY), where the row starts without one, so the middle part
        // has the same outline in both cases.
        cairo_curve_to(cr, x0 + left / 3, baseY - 240, -left / 3, baseY + 40, 0, baseY);
    } else {
        cairo_move_to(cr, 0, baseY);
    }
    cairo_curve_to(cr, 500, baseY - 260, 900, baseY - 60, 1400, baseY - 180);
    cairo_curve_to(cr, 1900, baseY - 300, 2300, baseY - 80, 2730, baseY - 200);
    if (right > 0) cairo_curve_to(cr, 2730 + right / 3, baseY - 300, x1 - right / 3, baseY - 60, x1, baseY - 140);
    // Runs down to the bottom edge and back, turning the ridge line into a fillable area.
    cairo_line_to(cr, x1, 1536);
    cairo_line_to(cr, x0, 1536);
    cairo_close_path(cr);
    p.fill(back);
    // The front row starts 140 lower and is painted second, so it overlaps the back row.
    cairo_new_path(cr);
    if (left > 0) {
        cairo_move_to(cr, x0, baseY + 60);
        cairo_curve_to(cr, x0 + left / 3, baseY - 20, -left / 3, baseY + 200, 0, baseY + 140);
    } else {
        cairo_move_to(cr, 0, baseY + 140);
    }
    cairo_curve_to(cr, 700, baseY - 20, 1300, baseY + 180, 1900, baseY + 60);
    cairo_curve_to(cr, 2300, baseY - 10, 2500, baseY + 80, 2730, baseY + 40);
    if (right > 0) cairo_curve_to(cr, 2730 + right / 3, baseY, x1 - right / 3, baseY + 160, x1, baseY + 100);
    cairo_line_to(cr, x1, 1536);
    cairo_line_to(cr, x0, 1536);
    cairo_close_path(cr);
    p.fillVertical(front, front.darker(0.18), baseY, 1536);
}

// `count` flowers per design width, spread from x0 to x1.
void flowers(Painter& p, double y0, double y1, int count, unsigned seed, double x0 = 0, double x1 = 2730) {
    unsigned s = seed;
    const auto next = [&s]() {
        // Unsigned arithmetic wraps by definition, so the sequence is the same everywhere. The
        // result uses 16 middle bits, scaled to 0..1.
        s = s * 1103515245u + 12345u;
        return static_cast<double>((s >> 8) & 0xffff) / 65535.0;
    };
    const Rgb colours[] = {Palette::pink(), Palette::white(), Palette::gold(), Palette::purple().lighter(0.3)};
    // Keeps the density constant: 60 flowers over a range of 3130 become 68.
    const int total = static_cast<int>(count * (x1 - x0) / 2730);
    for (int i = 0; i < total; ++i) {
        // x is drawn before y, and each depends on the calls before it, so an extra call to next
        // would move all later flowers. A different range also moves them, as the positions scale
        // with it.
        const double x = x0 + next() * (x1 - x0), y = y0 + next() * (y1 - y0);
        const Rgb c = colours[i % 4];
        for (int k = 0; k < 5; ++k) {
            // About 72 degrees in radians, which spaces five petals evenly around the centre.
            const double a = k * 1.2566;
            p.circle(x + 11 * std::cos(a), y + 11 * std::sin(a), 9);
            p.fill(c);
        }
        p.circle(x, y, 7);
        p.fill(Palette::gold().darker(0.1));
    }
}

void sun(Painter& p, double cx, double cy, double r) {
    for (int i = 0; i < 12; ++i) {
        // Saved and restored for each ray, so the turns do not add up and each angle is measured
        // from zero. For r = 120 a ray spans 138 to 192 from the centre.
        p.save();
        p.translate(cx, cy);
        p.rotate(i * 30.0);
        p.roundedRect(r * 1.15, -12, r * 0.45, 24, 12);
        p.fill(Rgb::hex(0xffe27a, 0.85));
        p.restore();
    }
    p.circle(cx, cy, r);
    // The bright centre sits up and to the left of the middle, which makes the disc look lit from
    // there. The path is kept for the outline.
    p.fillRadial(Rgb::hex(0xfff6b0), Rgb::hex(0xffcf3d), cx - r * 0.3, cy - r * 0.3, r * 1.3, true);
    p.stroke(Rgb::hex(0xf0a830), 8);
}

}  // namespace

Canvas SceneArt::meadow(int bleed, double sunX) {
    Canvas c(kWidth + 2 * bleed, kHeight);
    Painter p(c);
    p.translate(bleed, 0);
    const double x0 = -bleed, x1 = kWidth + bleed;
    sky(p, Palette::skyTop(), Palette::skyBottom(), x0, x1);
    // Sun and clouds well inside the picture: on the widest screens the home
    // shows its sides again, mirrored, and a second sun would be plain to see.
    sun(p, sunX, 250, 120);
    cloudPath(p, 1750, 120, 420, 160, Rgb::hex(0xffffff, 0.9));
    cloudPath(p, 1250, 200, 360, 130, Rgb::hex(0xffffff, 0.85));
    hills(p, 1080, Rgb::hex(0xa6df7a), Palette::grass(), x0, x1);
    flowers(p, 1230, 1500, 60, 7, x0, x1);
    return c;
}

Canvas SceneArt::nightSky(int bleed) {
    Canvas c(kWidth + 2 * bleed, kHeight);
    Painter p(c);
    p.translate(bleed, 0);
    const double x0 = -bleed, x1 = kWidth + bleed;
    sky(p, Rgb::hex(0x1d2a6b), Rgb::hex(0x4a5fb5), x0, x1);
    unsigned s = 99;
    const unsigned width = static_cast<unsigned>(kWidth + 2 * bleed);
    const int stars = 140 * (kWidth + 2 * bleed) / kWidth;
    for (int i = 0; i < stars; ++i) {
        s = s * 1664525u + 1013904223u;
        const double x = x0 + (s >> 8) % width;
        s = s * 1664525u + 1013904223u;
        const double y = (s >> 8) % 1300;
        const double r = 3 + (i % 4) * 2;
        p.star(x, y, r * 2, r * 0.9, 4, -90);
        p.fill(Rgb::hex(0xfff6c2, 0.5 + 0.1 * (i % 5)));
    }
    // Moon with a sleepy smile, whole on a 4:3 screen and clear of the music
    // button in its upper right corner.
    const double mx = kNarrowRight - 390;
    p.circle(mx, 250, 130);
    p.fillRadial(Rgb::hex(0xfffbe0), Rgb::hex(0xf3d27a), mx - 40, 210, 170, true);
    p.stroke(Rgb::hex(0xd9a93a), 8);
    p.arcPath(mx - 40, 240, 26, 20, 160);
    p.stroke(Rgb::hex(0xb7852a), 7);
    p.arcPath(mx + 40, 240, 26, 20, 160);
    p.stroke(Rgb::hex(0xb7852a), 7);
    p.arcPath(mx, 300, 34, 30, 150);
    p.stroke(Rgb::hex(0xb7852a), 7);
    hills(p, 1260, Rgb::hex(0x2d3f86), Rgb::hex(0x23336f), x0, x1);
    return c;
}

Canvas SceneArt::kitchen(int bleed) {
    Canvas c(kWidth + 2 * bleed, kHeight);
    Painter p(c);
    p.translate(bleed, 0);
    const int x0 = -bleed, x1 = kWidth + bleed;
    sky(p, Rgb::hex(0xffe9c7), Rgb::hex(0xffd7a8), x0, x1);
    // Wallpaper stripes, on the same 120 grid beyond the design width.
    for (int x = -(bleed + 119) / 120 * 120; x < x1; x += 120) {
        p.roundedRect(x, 0, 60, kHeight, 0);
        p.fill(Rgb::hex(0xffffff, 0.22));
    }
    // A window with the sky, whole on a 4:3 screen and clear of the gauge
    // that stands at the screen's left edge.
    const double wx = kNarrowLeft + 360;
    p.roundedRect(wx, 160, 520, 420, 40);
    p.fillVertical(Palette::skyTop(), Palette::skyBottom(), 160, 580, true);
    p.stroke(Palette::wood().darker(0.2), 22);
    p.line(wx + 260, 170, wx + 260, 570);
    p.stroke(Palette::wood().darker(0.2), 14);
    cloudPath(p, wx + 60, 260, 180, 70, Rgb::hex(0xffffff, 0.9));
    // The shelf the bottles stand on.
    p.roundedRect(x0 - 20, 1280, x1 - x0 + 40, 300, 30);
    p.fillVertical(Palette::wood().lighter(0.15), Palette::wood().darker(0.25), 1280, 1536, true);
    p.stroke(Palette::wood().darker(0.4), 10);
    for (int x = 200 - (bleed + 419) / 420 * 420; x < x1; x += 420) {
        p.roundedRect(x, 1330, 220, 20, 10);
        p.fill(Rgb::hex(0xffffff, 0.2));
    }
    return c;
}

Canvas SceneArt::mapBackground(int bleed) {
    Canvas c(kWidth + 2 * bleed, kHeight);
    Painter p(c);
    p.translate(bleed, 0);
    const double x0 = -bleed, x1 = kWidth + bleed;
    sky(p, Rgb::hex(0x8fd6ff), Rgb::hex(0xc9f0c2), x0, x1);
    cloudPath(p, 200, 90, 380, 140, Rgb::hex(0xffffff, 0.9));
    cloudPath(p, 1900, 130, 420, 150, Rgb::hex(0xffffff, 0.9));
    hills(p, 760, Rgb::hex(0xa6df7a), Palette::grass(), x0, x1);
    flowers(p, 900, 1500, 70, 21, x0, x1);
    return c;
}

Canvas SceneArt::celebration(int bleed) {
    Canvas c(kWidth + 2 * bleed, kHeight);
    Painter p(c);
    p.translate(bleed, 0);
    sky(p, Rgb::hex(0xff9ec9), Rgb::hex(0xffe3a3), -bleed, kWidth + bleed);
    // Sunburst behind the stage.
    for (int i = 0; i < 24; ++i) {
        p.save();
        p.translate(1365, 900);
        p.rotate(i * 15.0);
        p.polygon({{0, 0}, {2200, -140}, {2200, 140}});
        p.fill(Rgb::hex(0xffffff, i % 2 == 0 ? 0.18 : 0.08));
        p.restore();
    }
    // Confetti.
    unsigned s = 5;
    const Rgb colours[] = {Palette::element(0), Palette::element(1), Palette::element(2), Palette::mint(),
                           Palette::purple()};
    const auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    };
    const auto piece = [&](int i, double x) {
        const double y = next() % 1536;
        p.save();
        p.translate(x, y);
        p.rotate(i * 37.0);
        p.roundedRect(-10, -5, 20, 10, 3);
        p.fill(colours[i % 5].withAlpha(0.8));
        p.restore();
    };
    for (int i = 0; i < 120; ++i) piece(i, next() % 2730);
    // As thick beyond the design width, without moving what is inside it.
    const int sideConfetti = 120 * bleed / kWidth;
    for (int i = 0; i < 2 * sideConfetti; ++i) {
        const double along = bleed > 0 ? next() % static_cast<unsigned>(bleed) : 0;
        piece(i, i % 2 == 0 ? -1.0 - along : kWidth + along);
    }
    p.ellipse(1365, 1500, 1300, 160);
    p.fillVertical(Rgb::hex(0xffb347), Rgb::hex(0xe88a1a), 1340, 1536);
    return c;
}

Canvas SceneArt::chooseSky(int bleed) {
    Canvas c(kWidth + 2 * bleed, kHeight);
    Painter p(c);
    p.translate(bleed, 0);
    const double x0 = -bleed, x1 = kWidth + bleed;
    sky(p, Rgb::hex(0x4fb8f0), Rgb::hex(0xbde9ff), x0, x1);
    // In the upper left corner of what a 4:3 screen shows, just right of
    // the back button.
    sun(p, kNarrowLeft + 360, 230, 110);
    hills(p, 1200, Rgb::hex(0xa6df7a), Palette::grass(), x0, x1);
    flowers(p, 1340, 1510, 50, 3, x0, x1);
    return c;
}

Canvas SceneArt::cloud(int width, int height) {
    Canvas c(width, height);
    Painter p(c);
    // The 4 pixel inset keeps the smooth edges off the picture's border. The width should be at
    // least 1.75 times the height after the inset.
    cloudPath(p, 4, 4, width - 8, height - 8, Rgb::hex(0xffffff, 0.95));
    return c;
}

}  // namespace contentgen
