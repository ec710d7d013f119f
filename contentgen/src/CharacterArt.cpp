/*
 * Paints the characters as armless front views, one picture per expression, plus a separate arm
 * picture for each character. The public functions pick a drawing routine or colour by character,
 * and both take their colours from the same table so arm and body match. Each routine paints from
 * back to front on one canvas, so the order of its shapes decides what hides what, and a shared
 * helper adds eyes, cheeks and mouth. Coordinates are canvas pixels with y down, and the bodies
 * are centred on x = 170.
 */
#include "CharacterArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Painter.h"
#include "Palette.h"

namespace contentgen {
namespace {

// The roles shift with the character: Jiqi's belly colour is its screen and its accent the
// propeller and side lights, the biscuit's clothes colour is its chocolate chips and legs, and the
// mole's clothes colour is its hard hat.
struct Look {
    Rgb fur, belly, clothes, accent;
};

Look lookOf(Character who) {
    switch (who) {
        case Character::Tomko:
            return {Rgb::hex(0xff9a3c), Palette::cream(), Rgb::hex(0x3d8bfd), Rgb::hex(0xffffff)};
        case Character::Aimi:
            return {Rgb::hex(0xfff0f5), Rgb::hex(0xffd1e3), Rgb::hex(0xff6fa8), Palette::purple()};
        case Character::Beibei:
            return {Rgb::hex(0xffffff), Rgb::hex(0xf2f2f2), Rgb::hex(0x43b66b), Rgb::hex(0x2b2b2b)};
        case Character::Jiqi:
            return {Rgb::hex(0x9fd3f2), Rgb::hex(0x20304a), Rgb::hex(0x5aa9e6), Palette::gold()};
        case Character::Biscuit:
            return {Rgb::hex(0xeeaa52), Rgb::hex(0xffd98f), Rgb::hex(0x6b3e22), Rgb::hex(0xff6f91)};
        case Character::Corn:
            return {Rgb::hex(0xffd23f), Rgb::hex(0xfff3b8), Rgb::hex(0x62c250), Rgb::hex(0x3f8f35)};
        case Character::Mole:
            return {Rgb::hex(0x9a6a4a), Rgb::hex(0xf0d3b4), Rgb::hex(0xffc83d), Rgb::hex(0xff8fa3)};
    }
    // A character without a case above ends up here with default colours, so a new one needs its
    // own entry.
    return {};
}

// (cx, cy) is the midpoint between the eyes, not the middle of the head; cheeks and mouth hang
// below it. The ink colours the eye lines, pupils and mouth outline, so a caller with a dark
// ground behind the face has to pass a light one.
void face(Painter& p, double cx, double cy, Expression e, const Rgb& ink) {
    for (const double dx : {-42.0, 42.0}) {
        switch (e) {
            case Expression::Blink:
                p.arcPath(cx + dx, cy - 8, 16, 30, 150);
                p.stroke(ink, 6);
                break;
            case Expression::Happy:
                p.arcPath(cx + dx, cy + 6, 16, 200, 340);
                p.stroke(ink, 7);
                break;
            case Expression::Surprised:
                p.ellipse(cx + dx, cy, 17, 21);
                p.fillOutlined(Palette::white(), ink, 4);
                p.circle(cx + dx, cy, 7);
                p.fill(ink);
                break;
            // Idle and Sad share these open eyes and differ only in the mouth, apart from what the
            // calling figure adds.
            default:
                p.ellipse(cx + dx, cy, 14, 18);
                p.fill(ink);
                p.circle(cx + dx + 4, cy - 6, 5);
                p.fill(Palette::white());
                break;
        }
    }
    p.ellipse(cx - 66, cy + 30, 16, 10);
    p.fill(Palette::cheek());
    p.ellipse(cx + 66, cy + 30, 16, 10);
    p.fill(Palette::cheek());
    switch (e) {
        case Expression::Happy: {
            cairo_t* cr = p.context();
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 30, cy + 30);
            cairo_line_to(cr, cx + 30, cy + 30);
            cairo_curve_to(cr, cx + 30, cy + 70, cx - 30, cy + 70, cx - 30, cy + 30);
            cairo_close_path(cr);
            p.fillOutlined(Rgb::hex(0x7a1f3d), ink, 5);
            break;
        }
        case Expression::Sad:
            // The frown uses the top of its circle and the smile the bottom, hence the lower
            // centre: the frown peaks at cy + 62 - 24 = cy + 38 and the smile dips to cy + 24 + 24
            // = cy + 48, which keeps both mouths in the same area.
            p.arcPath(cx, cy + 62, 24, 215, 325);
            p.stroke(ink, 6);
            break;
        case Expression::Surprised:
            p.ellipse(cx, cy + 46, 13, 16);
            p.fillOutlined(Rgb::hex(0x7a1f3d), ink, 5);
            break;
        // Idle and Blink share this smile, so a blink changes nothing but the eyes.
        default:
            p.arcPath(cx, cy + 24, 24, 30, 150);
            p.stroke(ink, 6);
            break;
    }
}

// Draws Tomko, Aimi and Beibei on one common build and branches on the character for ears,
// markings and accessories. The ears must come before the head, which covers their bases, and the
// scarf and bow after it.
void animalFigure(Painter& p, Character who, Expression e) {
    const Look look = lookOf(who);
    const Rgb ink = Palette::ink();
    const double cx = 170;
    p.softShadow(cx, 410, 110, 12, 0.3);
    // Legs and feet.
    for (const double dx : {-40.0, 40.0}) {
        // The legs start at y = 330 but the body painted next reaches down to 370, so it hides
        // their top 40 pixels and no joint shows.
        p.roundedRect(cx + dx - 26, 330, 52, 80, 24);
        p.fillOutlined(who == Character::Beibei ? Rgb::hex(0x2b2b2b) : look.fur.darker(0.1), ink, 6);
    }
    // Body: clothes for the bunny and the panda, fur and belly for the fox.
    p.roundedRect(cx - 85, 220, 170, 150, 70);
    p.fillOutlined(who == Character::Tomko ? look.fur : look.clothes, ink, 7);
    p.ellipse(cx, 300, 50, 52);
    p.fill(who == Character::Tomko ? look.belly : look.clothes.lighter(0.3));
    // Ears behind the head.
    switch (who) {
        case Character::Tomko:
            p.polygon({{cx - 95, 110}, {cx - 70, 12}, {cx - 20, 80}});
            p.fillOutlined(look.fur, ink, 7);
            p.polygon({{cx + 95, 110}, {cx + 70, 12}, {cx + 20, 80}});
            p.fillOutlined(look.fur, ink, 7);
            break;
        case Character::Aimi:
            p.ellipse(cx - 42, 40, 24, 70);
            p.fillOutlined(look.fur, ink, 7);
            p.ellipse(cx + 42, 40, 24, 70);
            p.fillOutlined(look.fur, ink, 7);
            p.ellipse(cx - 42, 44, 11, 50);
            p.fill(Palette::pink());
            p.ellipse(cx + 42, 44, 11, 50);
            p.fill(Palette::pink());
            break;
        default:
            p.circle(cx - 80, 80, 34);
            p.fillOutlined(look.accent, ink, 7);
            p.circle(cx + 80, 80, 34);
            p.fillOutlined(look.accent, ink, 7);
            break;
    }
    // Head.
    p.ellipse(cx, 150, 118, 100);
    // The final true keeps the path alive after the fill, so the stroke that follows outlines the
    // same ellipse.
    p.fillRadial(look.fur.lighter(0.3), look.fur, cx - 40, 110, 180, true);
    p.stroke(ink, 7);
    if (who == Character::Tomko) {
        p.ellipse(cx, 185, 70, 48);
        p.fill(look.belly);
        p.circle(cx, 160, 12);
        p.fill(ink);
    }
    if (who == Character::Beibei) {
        // The patches sit at the same 42 pixel offset that the face helper uses for the eyes and
        // must be painted before it. Move the two together.
        p.ellipse(cx - 42, 150, 30, 36);
        p.fill(look.accent);
        p.ellipse(cx + 42, 150, 30, 36);
        p.fill(look.accent);
        p.circle(cx, 178, 10);
        p.fill(ink);
    }
    face(p, cx, 148, e, who == Character::Beibei ? Palette::white() : ink);
    // Only these two expressions fill the eyes with the ink colour, which is white here; Blink and
    // Happy draw them as thin arcs that have no room for a pupil.
    if (who == Character::Beibei && (e == Expression::Idle || e == Expression::Sad)) {
        // The panda's eyes are white on black patches; add pupils.
        for (const double dx : {-42.0, 42.0}) {
            p.circle(cx + dx, 148, 7);
            p.fill(ink);
        }
    }
    // Accessories: Tomko's scarf, Aimi's bow.
    if (who == Character::Tomko) {
        p.roundedRect(cx - 80, 220, 160, 34, 16);
        p.fillOutlined(look.clothes, ink, 6);
        p.roundedRect(cx + 30, 240, 34, 70, 14);
        p.fillOutlined(look.clothes, ink, 6);
    }
    if (who == Character::Aimi) {
        p.polygon({{cx + 50, 70}, {cx + 20, 40}, {cx + 20, 100}});
        p.fillOutlined(look.accent, ink, 5);
        p.polygon({{cx + 50, 70}, {cx + 80, 40}, {cx + 80, 100}});
        p.fillOutlined(look.accent, ink, 5);
        // The knot goes on last to cover the point where the two triangles meet.
        p.circle(cx + 50, 70, 10);
        p.fillOutlined(look.accent.lighter(0.3), ink, 4);
    }
    if (e == Expression::Sad) {
        // A single tear under the left eye: the eye ends at 148 + 18 = 166 and the tear spans 178
        // to 202.
        p.ellipse(cx - 50, 190, 8, 12);
        p.fill(Rgb::hex(0x8fd8ff));
    }
}

// Legs with round shoes, feet on the bottom edge.
void legs(Painter& p, double cx, double spread, const Rgb& colour) {
    // The spread is the distance from the centre to each leg, so 50 around x = 170 puts the feet
    // at 120 and 220. Call this before painting the body, which then covers the leg tops.
    for (const double dx : {-spread, spread}) {
        p.roundedRect(cx + dx - 20, 340, 40, 60, 18);
        p.fillOutlined(colour, Palette::ink(), 6);
        p.ellipse(cx + dx, 400, 34, 16);
        p.fillOutlined(colour.darker(0.25), Palette::ink(), 6);
    }
}

// A round biscuit with a wavy baked edge, chocolate chips and sugar dots.
void biscuitFigure(Painter& p, Expression e) {
    const Look look = lookOf(Character::Biscuit);
    const Rgb ink = Palette::ink();
    const double cx = 170, cy = 200;
    p.softShadow(cx, 410, 110, 12, 0.3);
    legs(p, cx, 50, look.clothes);
    std::vector<Point> edge;
    // Alternating radii of 156 and 144 turn 28 points into 14 bumps. The count must stay even, or
    // the last point and the first would share a radius and leave a flat spot in the edge.
    for (int k = 0; k < 28; ++k) {
        const double a = k * 2 * std::numbers::pi / 28;
        const double r = k % 2 == 0 ? 156 : 144;
        edge.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    p.roundedPolygon(edge, 10);
    p.fillRadial(look.belly, look.fur, cx - 50, cy - 60, 200, true);
    p.stroke(ink, 7);
    p.circle(cx, cy, 122);
    p.stroke(look.fur.darker(0.12).withAlpha(0.6), 6);
    // These are absolute canvas positions that do not follow cx and cy, chosen clear of the face:
    // the chip at x = 70 spans 56 to 85, while the left cheek starts at 170 - 66 - 16 = 88.
    for (const Point chip : {Point{95, 105}, Point{250, 112}, Point{70, 230}, Point{272, 236}, Point{130, 300},
                             Point{222, 298}, Point{172, 78}}) {
        p.roundedPolygon({{chip.x - 14, chip.y + 10}, {chip.x, chip.y - 14}, {chip.x + 15, chip.y + 9}}, 6);
        p.fill(look.clothes);
    }
    for (const Point dot : {Point{120, 150}, Point{228, 160}, Point{110, 270}, Point{240, 276}}) {
        p.circle(dot.x, dot.y, 5);
        p.fill(Palette::white().withAlpha(0.8));
    }
    face(p, cx, cy - 2, e, ink);
    p.gloss(cx - 60, cy - 80, 50, 24, 0.45);
}

// A corn cob with rows of kernels, a face patch and husk leaves wrapped
// around its lower half.
void cornFigure(Painter& p, Expression e) {
    const Look look = lookOf(Character::Corn);
    const Rgb ink = Palette::ink();
    const double cx = 170;
    p.softShadow(cx, 410, 110, 12, 0.3);
    legs(p, cx, 40, look.accent);
    p.ellipse(cx, 190, 100, 172);
    p.fillRadial(look.belly, look.fur, cx - 30, 120, 220, true);
    p.stroke(ink, 7);
    for (int row = 0; row < 11; ++row) {
        const double y = 44 + row * 27.0;
        // Half the width of the cob at this height, from the ellipse equation with 96 instead of
        // the outline's 100 to leave a margin. Row 0 at y = 44 gives about 51, so kernels start
        // near x = 133 and three fit at a step of 30. The clamp to 0 keeps the square root valid
        // if a row is ever placed beyond the cob's ends.
        const double half = 96 * std::sqrt(std::max(0.0, 1 - std::pow((y - 190) / 172, 2)));
        for (double x = cx - half + 14; x < cx + half - 10; x += 30) {
            // Odd rows shift 8 pixels to the right, which staggers the kernels.
            p.roundedRect(x - 11 + (row % 2) * 8, y - 10, 22, 20, 8);
            p.fill(look.fur.darker(0.1).withAlpha(0.55));
        }
    }
    // Covers the kernels behind the eyes and mouth, so it has to come after the rows and before
    // the face.
    p.ellipse(cx, 160, 84, 64);
    p.fill(look.belly);
    face(p, cx, 150, e, ink);
    // Husk leaves from the bottom up both sides.
    for (const double side : {-1.0, 1.0}) {
        cairo_t* cr = p.context();
        cairo_new_path(cr);
        // Each leaf runs from the bottom centre along its outer edge to a tip at cx + side * 126,
        // then back along the inner edge. The cob is 100 wide on each side, so the tips stand out
        // 26 pixels; side mirrors the shape.
        cairo_move_to(cr, cx, 370);
        cairo_curve_to(cr, cx + side * 150, 340, cx + side * 140, 240, cx + side * 126, 150);
        cairo_curve_to(cr, cx + side * 90, 230, cx + side * 60, 300, cx, 370);
        cairo_close_path(cr);
        p.fillOutlined(look.clothes, ink, 6);
    }
    p.gloss(cx - 45, 70, 30, 20, 0.5);
}

// A mole with a pink nose, big front paws (the arms) and a yellow hard hat.
void moleFigure(Painter& p, Expression e) {
    const Look look = lookOf(Character::Mole);
    const Rgb ink = Palette::ink();
    const double cx = 170;
    p.softShadow(cx, 410, 110, 12, 0.3);
    legs(p, cx, 55, look.fur.darker(0.2));
    p.ellipse(cx, 235, 132, 160);
    p.fillRadial(look.fur.lighter(0.25), look.fur, cx - 50, 150, 240, true);
    p.stroke(ink, 7);
    p.ellipse(cx, 290, 80, 90);
    p.fill(look.belly);
    face(p, cx, 160, e, ink);
    // Painted over the face, with its lower edge at 170 + 18 = 188, just above the Happy and
    // Surprised mouths, which begin at y = 190.
    p.ellipse(cx, 170, 24, 18);
    p.fillRadial(look.accent.lighter(0.4), look.accent, cx - 6, 164, 26, true);
    p.stroke(ink, 5);
    // The hard hat with its lamp.
    cairo_t* cr = p.context();
    cairo_new_path(cr);
    // With y down, the arc from pi to 2 pi passes over the top, giving a dome from y = 110 - 98 =
    // 12 down to a flat edge at 110. The gradient below uses those same two heights, and the brim
    // then covers the flat edge.
    cairo_arc(cr, cx, 110, 98, std::numbers::pi, 2 * std::numbers::pi);
    cairo_close_path(cr);
    p.fillVertical(look.clothes.lighter(0.3), look.clothes, 12, 110, true);
    p.stroke(ink, 7);
    p.roundedRect(cx - 124, 100, 248, 24, 12);
    p.fillOutlined(look.clothes.darker(0.1), ink, 6);
    p.circle(cx, 56, 22);
    p.fillRadial(Palette::white(), Rgb::hex(0xfff2a0), cx - 6, 50, 24, true);
    p.stroke(ink, 5);
}

// Unlike the other figures this one gets no legs and no ground shadow, which suits a character
// that hovers.
void robotFigure(Painter& p, Expression e) {
    const Look look = lookOf(Character::Jiqi);
    const Rgb ink = Palette::ink();
    const double cx = 170;
    // Propeller and antenna on top.
    p.line(cx, 70, cx, 30);
    p.stroke(ink, 8);
    p.roundedRect(cx - 90, 14, 180, 26, 13);
    p.fillOutlined(look.accent, ink, 6);
    // Round body.
    p.circle(cx, 230, 150);
    p.fillRadial(look.fur.lighter(0.5), look.fur.darker(0.1), cx - 60, 160, 260, true);
    p.stroke(ink, 8);
    // Screen face.
    p.roundedRect(cx - 100, 150, 200, 140, 40);
    p.fillOutlined(look.belly, ink, 7);
    const Rgb glow = Rgb::hex(0x6ff2ff);
    // The glowing ink keeps the features readable on the dark screen.
    face(p, cx, 200, e, glow);
    // Little side lights and the mouth hatch.
    p.circle(cx - 128, 240, 14);
    p.fillOutlined(look.accent, ink, 5);
    p.circle(cx + 128, 240, 14);
    p.fillOutlined(look.accent, ink, 5);
    p.roundedRect(cx - 60, 318, 120, 30, 14);
    // Happy and Surprised turn the hatch the same dark navy as the screen, so it looks open; other
    // expressions leave it in the panel colour. The result screen's spit animation uses these two
    // expressions for the gulp and the spit, so changing them there also changes the hatch.
    p.fillOutlined(e == Expression::Happy || e == Expression::Surprised ? Rgb::hex(0x20304a) : look.clothes, ink, 6);
    p.gloss(cx - 70, 130, 50, 30, 0.6);
}

}  // namespace

// The canvas size and body layout stay the same for all expressions of a character, so its
// pictures can replace one another in place without shifting.
Canvas CharacterArt::figure(Character who, Expression expression) {
    Canvas c(kWidth, kHeight);
    Painter p(c);
    switch (who) {
        case Character::Jiqi:
            robotFigure(p, expression);
            break;
        case Character::Biscuit:
            biscuitFigure(p, expression);
            break;
        case Character::Corn:
            cornFigure(p, expression);
            break;
        case Character::Mole:
            moleFigure(p, expression);
            break;
        // Any character without a case above is drawn as an animal, with round ears unless that
        // routine has its own branch for it.
        default:
            animalFigure(p, who, expression);
            break;
    }
    return c;
}

// Draws the arm hanging straight down, shoulder at the top and hand at the bottom. The shape is
// symmetric about x = 35 and takes no side, so one picture can serve as either arm.
Canvas CharacterArt::arm(Character who) {
    Canvas c(70, 150);
    Painter p(c);
    const Look look = lookOf(who);
    // Aimi and the mole keep this slightly darkened fur; the cases below replace it for the
    // others, except Beibei.
    Rgb colour = look.fur.darker(0.05);
    switch (who) {
        case Character::Tomko:
            colour = look.fur;
            break;
        case Character::Jiqi:
            colour = look.accent;
            break;
        case Character::Biscuit:
            colour = look.fur.darker(0.15);
            break;
        case Character::Corn:
            colour = look.clothes;
            break;
        default:
            break;
    }
    p.roundedRect(14, 6, 42, 110, 21);
    // Beibei's arm and paw ignore the chosen colour and use the same black as the legs in
    // animalFigure; the value is written out in both places, so change them together.
    p.fillOutlined(who == Character::Beibei ? Rgb::hex(0x2b2b2b) : colour, Palette::ink(), 6);
    p.circle(35, 118, 26);
    p.fillOutlined(who == Character::Beibei ? Rgb::hex(0x2b2b2b) : colour.lighter(0.2), Palette::ink(), 6);
    return c;
}

}  // namespace contentgen
