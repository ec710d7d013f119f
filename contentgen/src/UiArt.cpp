/*
 * Draws each flat screen picture on a canvas of its own and returns it, so the functions share no
 * state and may run in any order. Within one, order matters: a shape sets the path, a fill or
 * stroke paints it, and later layers cover earlier ones. Where a fill or stroke passes a final
 * true, the path stays for the next stroke, which is how one outline gets both a body and a rim.
 * Fixed pictures use plain pixel positions; sized ones scale theirs from the arguments.
 */
#include "UiArt.h"

#include <cairo.h>

#include <cmath>

#include "Painter.h"
#include "Palette.h"

namespace contentgen {

Canvas UiArt::backButton() {
    Canvas c(150, 150);
    Painter p(c);
    p.circle(75, 78, 66);
    // The gradient runs over exactly the circle's height: 78 - 66 = 12 down to 78 + 66 = 144. Move
    // the circle and these two numbers must move with it.
    p.fillVertical(Rgb::hex(0xffd166), Rgb::hex(0xf4a21a), 12, 144, true);
    p.stroke(Palette::ink(), 8);
    p.roundedPolygon({{42, 76}, {84, 40}, {84, 62}, {110, 62}, {110, 92}, {84, 92}, {84, 114}}, 6);
    p.fillOutlined(Palette::white(), Palette::ink(), 6);
    p.gloss(58, 44, 26, 14, 0.5);
    return c;
}

Canvas UiArt::musicButton(bool on) {
    Canvas c(150, 150);
    Painter p(c);
    p.circle(75, 78, 66);
    p.fillVertical(on ? Rgb::hex(0x7ee081) : Rgb::hex(0xc9c9d6), on ? Rgb::hex(0x3fae4a) : Rgb::hex(0x8e8ea3), 12, 144,
                   true);
    p.stroke(Palette::ink(), 8);
    // A note: two heads and a beam.
    p.roundedRect(62, 38, 12, 66, 4);
    p.fill(Palette::white());
    p.roundedRect(96, 30, 12, 66, 4);
    p.fill(Palette::white());
    p.polygon({{62, 38}, {108, 28}, {108, 46}, {62, 56}});
    p.fill(Palette::white());
    // The stems end at 38 + 66 = 104 and 30 + 66 = 96, the centre heights of the two heads, so the
    // heads must come after them to hide the square-cut ends.
    p.ellipse(58, 104, 17, 13);
    p.fillOutlined(Palette::white(), Palette::ink(), 4);
    p.ellipse(92, 96, 17, 13);
    p.fillOutlined(Palette::white(), Palette::ink(), 4);
    if (!on) {
        // The bar comes after the note so that it strikes through it.
        p.line(34, 34, 118, 120);
        p.stroke(Rgb::hex(0xe8455b), 14);
    }
    p.gloss(58, 44, 26, 14, 0.5);
    return c;
}

Canvas UiArt::arrowDown() {
    Canvas c(90, 110);
    Painter p(c);
    p.roundedPolygon({{28, 8}, {62, 8}, {62, 56}, {84, 56}, {45, 102}, {6, 56}, {28, 56}}, 8);
    p.fillVertical(Rgb::hex(0xfff27a), Rgb::hex(0xffb21e), 8, 102, true);
    p.stroke(Palette::ink(), 6);
    return c;
}

Canvas UiArt::digit(int value) {
    Canvas c(130, 170);
    Painter p(c);
    // The canvas stays the same size for every value, so changing digits does not change the
    // picture's size.
    const std::string text = std::to_string(value);
    p.text(text, 65, 150, 170, Rgb::hex(0xfff2a8), Palette::ink(), 16);
    return c;
}

Canvas UiArt::star(int size, bool filled) {
    Canvas c(size, size);
    Painter p(c);
    const double s = size;
    // Both states use this one path, so a filled star laid over an empty one matches it. At size
    // 100 the points lie 46 from (50, 53), which keeps them between x 4 and 96 and leaves room for
    // the rim.
    p.star(s / 2, s * 0.53, s * 0.46, s * 0.2, 5);
    if (filled) {
        p.fillRadial(Rgb::hex(0xfff7b0), Palette::gold(), s * 0.4, s * 0.35, s * 0.6, true);
        p.stroke(Palette::goldDark().darker(0.2), s * 0.05);
        p.gloss(s * 0.4, s * 0.36, s * 0.12, s * 0.07, 0.8);
    } else {
        p.fill(Rgb::hex(0x000000, 0.18), true);
        p.stroke(Rgb::hex(0xffffff, 0.9), s * 0.045);
    }
    return c;
}

// Any kind other than "ok" gives the share button. The picture is twice as wide as size, and size
// must be above 16 or the 8 pixel inset leaves no body.
Canvas UiArt::roundButton(const std::string& kind, int size) {
    Canvas c(size * 2, size);
    Painter p(c);
    const double w = size * 2.0, h = size;
    const bool ok = kind == "ok";
    // The radius is half the body's height, so the ends are half circles: size 150 gives a 284 x
    // 134 body with radius 67.
    p.roundedRect(8, 8, w - 16, h - 16, h / 2 - 8);
    p.fillVertical(ok ? Rgb::hex(0x7ee081) : Rgb::hex(0x6ec6f5), ok ? Rgb::hex(0x2f9e44) : Rgb::hex(0x2b7fd4), 8, h - 8,
                   true);
    p.stroke(Palette::ink(), 8);
    if (ok) {
        // A tick: an open path, so it reads as a check mark and not a triangle.
        cairo_t* cr = p.context();
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.4, h * 0.52);
        cairo_line_to(cr, w * 0.47, h * 0.68);
        cairo_line_to(cr, w * 0.62, h * 0.32);
        // The wide ink stroke keeps the path for the narrower white one. At size 150 they are 30
        // and 18 wide, leaving a 6 pixel ink edge on each side.
        p.stroke(Palette::ink(), h * 0.2, true);
        p.stroke(Palette::white(), h * 0.12);
    } else {
        // Share: three linked dots.
        const Point a{w * 0.38, h * 0.5}, b{w * 0.6, h * 0.3}, d{w * 0.6, h * 0.7};
        p.line(a.x, a.y, b.x, b.y);
        p.stroke(Palette::white(), h * 0.06);
        p.line(a.x, a.y, d.x, d.y);
        p.stroke(Palette::white(), h * 0.06);
        // The dots go on last to cover the ends of the lines.
        for (const Point q : {a, b, d}) {
            p.circle(q.x, q.y, h * 0.1);
            p.fill(Palette::white());
        }
    }
    p.gloss(w * 0.3, h * 0.3, w * 0.18, h * 0.1, 0.45);
    return c;
}

Canvas UiArt::panel(int width, int height) {
    Canvas c(width, height);
    Painter p(c);
    p.roundedRect(10, 10, width - 20, height - 20, 60);
    p.fillVertical(Rgb::hex(0xfffaf0), Rgb::hex(0xffe7b8), 10, height - 10, true);
    p.stroke(Palette::ink(), 12);
    // The inner frame sits 40 in from each edge, so both width and height must exceed 80.
    p.roundedRect(40, 40, width - 80, height - 80, 40);
    p.stroke(Rgb::hex(0xf4a21a, 0.6), 6);
    return c;
}

Canvas UiArt::closeButton() {
    Canvas c(120, 120);
    Painter p(c);
    p.circle(60, 62, 52);
    p.fillVertical(Rgb::hex(0xff8a8a), Rgb::hex(0xe8455b), 10, 114, true);
    p.stroke(Palette::ink(), 7);
    p.line(40, 42, 80, 82);
    p.stroke(Palette::white(), 14);
    p.line(80, 42, 40, 82);
    p.stroke(Palette::white(), 14);
    return c;
}

Canvas UiArt::textBanner(const std::string& text, int width, int height) {
    Canvas c(width, height);
    Painter p(c);
    // Size, height and outline all follow the banner's height; width only sets the middle. Long
    // text is not shrunk here, so the caller must pass a width that holds it.
    p.text(text, width / 2.0, height * 0.72, height * 0.62, Palette::white(), Palette::ink(), height * 0.1);
    return c;
}

Canvas UiArt::guideLine() {
    Canvas c(60, 50);
    Painter p(c);
    p.roundedRect(2, 15, 56, 20, 10);
    p.fill(Rgb::hex(0xffffff, 0.75), true);
    p.stroke(Rgb::hex(0xffffff, 0.95), 3);
    return c;
}

Canvas UiArt::colourLine(int colour) {
    // The round draws a row of white dots 40 across along the middle of the
    // band, so the colour shows as a rim above and below them.
    Canvas c(90, 80);
    Painter p(c);
    p.roundedRect(2, 2, 86, 76, 38);
    p.fill(Palette::element(colour).lighter(0.4).withAlpha(0.5));
    p.roundedRect(6, 8, 78, 64, 32);
    // This bar is 64 tall, so the 40 pixel dots leave (64 - 40) / 2 = 12 of colour above and
    // below. The paler bar behind shows 6 pixels further out there, as the glow.
    p.fill(Palette::element(colour), true);
    p.stroke(Palette::white(), 4);
    return c;
}

Canvas UiArt::gaugeTube() {
    Canvas c(230, 880);
    Painter p(c);
    p.roundedRect(20, 10, 190, 860, 95);
    p.fill(Rgb::hex(0xffffff, 0.35), true);
    p.stroke(Palette::ink(), 10);
    for (int i = 1; i < 6; ++i) {
        // Marks count up from the tube's bottom at 10 + 860 = 870, giving y 730, 590, 450, 310 and
        // 170.
        const double y = 870 - i * 140.0;
        p.line(40, y, 80, y);
        p.stroke(Rgb::hex(0xffffff, 0.9), 8);
    }
    p.roundedRect(46, 60, 24, 700, 12);
    p.fill(Rgb::hex(0xffffff, 0.5));
    p.star(115, 60, 46, 20, 5);
    p.fillOutlined(Palette::gold(), Palette::ink(), 6);
    return c;
}

Canvas UiArt::gaugeBase() {
    Canvas c(280, 120);
    Painter p(c);
    p.roundedRect(10, 20, 260, 90, 40);
    p.fillVertical(Palette::wood().lighter(0.2), Palette::wood().darker(0.2), 20, 110, true);
    p.stroke(Palette::ink(), 8);
    return c;
}

Canvas UiArt::loadingPicture() {
    Canvas c(700, 520);
    Painter p(c);
    p.roundedRect(10, 10, 680, 500, 80);
    p.fillVertical(Rgb::hex(0xffffff), Rgb::hex(0xd9f4ff), 10, 510, true);
    p.stroke(Palette::ink(), 12);
    // The window the character rises in: the mask reveals it.
    p.circle(350, 260, 190);
    p.fill(Rgb::hex(0xbfe9ff), true);
    p.stroke(Rgb::hex(0x3a7ca5), 8);
    for (int i = 0; i < 3; ++i) {
        // The stars stand at x 110, 350 and 590. The middle one sits on the window's top edge, 260
        // - 190 = 70, so it must follow the window.
        p.star(110 + i * 240.0, 70, 26, 11, 5);
        p.fillOutlined(Palette::gold(), Palette::ink(), 4);
    }
    return c;
}

Canvas UiArt::loadingCaption() {
    Canvas c(620, 130);
    Painter p(c);
    p.text("Loading...", 310, 98, 92, Palette::white(), Palette::ink(), 12);
    return c;
}

Canvas UiArt::loadingMask() {
    Canvas c(380, 380);
    Painter p(c);
    // The window's radius is 190 and half its 8 pixel rim is 4, so 186 ends the mask at the rim's
    // inner edge. Change the two pictures together.
    p.circle(190, 190, 186);
    p.fill(Palette::white());
    return c;
}

Canvas UiArt::sparkle(int size) {
    Canvas c(size, size);
    Painter p(c);
    const double s = size;
    // The inner radius is a quarter of the outer one, which makes the four rays thin.
    p.star(s / 2, s / 2, s * 0.48, s * 0.12, 4, -90);
    p.fillRadial(Rgb::hex(0xffffff), Rgb::hex(0xfff09a, 0.8), s / 2, s / 2, s * 0.5);
    return c;
}

}  // namespace contentgen
