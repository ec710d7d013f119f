#include "CharacterArt.h"

#include "Painter.h"
#include "Palette.h"

namespace contentgen {
namespace {

struct Look {
    Rgb fur, belly, clothes, accent;
};

Look lookOf(Character who) {
    switch (who) {
    case Character::Tomko: return {Rgb::hex(0xff9a3c), Palette::cream(), Rgb::hex(0x3d8bfd), Rgb::hex(0xffffff)};
    case Character::Aimi: return {Rgb::hex(0xfff0f5), Rgb::hex(0xffd1e3), Rgb::hex(0xff6fa8), Palette::purple()};
    case Character::Beibei: return {Rgb::hex(0xffffff), Rgb::hex(0xf2f2f2), Rgb::hex(0x43b66b), Rgb::hex(0x2b2b2b)};
    case Character::Jiqi: return {Rgb::hex(0x9fd3f2), Rgb::hex(0x20304a), Rgb::hex(0x5aa9e6), Palette::gold()};
    }
    return {};
}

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
        p.arcPath(cx, cy + 62, 24, 215, 325);
        p.stroke(ink, 6);
        break;
    case Expression::Surprised:
        p.ellipse(cx, cy + 46, 13, 16);
        p.fillOutlined(Rgb::hex(0x7a1f3d), ink, 5);
        break;
    default:
        p.arcPath(cx, cy + 24, 24, 30, 150);
        p.stroke(ink, 6);
        break;
    }
}

void animalFigure(Painter& p, Character who, Expression e) {
    const Look look = lookOf(who);
    const Rgb ink = Palette::ink();
    const double cx = 170;
    p.softShadow(cx, 410, 110, 12, 0.3);
    // Legs and feet.
    for (const double dx : {-40.0, 40.0}) {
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
    p.fillRadial(look.fur.lighter(0.3), look.fur, cx - 40, 110, 180, true);
    p.stroke(ink, 7);
    if (who == Character::Tomko) {
        p.ellipse(cx, 185, 70, 48);
        p.fill(look.belly);
        p.circle(cx, 160, 12);
        p.fill(ink);
    }
    if (who == Character::Beibei) {
        p.ellipse(cx - 42, 150, 30, 36);
        p.fill(look.accent);
        p.ellipse(cx + 42, 150, 30, 36);
        p.fill(look.accent);
        p.circle(cx, 178, 10);
        p.fill(ink);
    }
    face(p, cx, 148, e, who == Character::Beibei ? Palette::white() : ink);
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
        p.circle(cx + 50, 70, 10);
        p.fillOutlined(look.accent.lighter(0.3), ink, 4);
    }
    if (e == Expression::Sad) {
        p.ellipse(cx - 50, 190, 8, 12);
        p.fill(Rgb::hex(0x8fd8ff));
    }
}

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
    face(p, cx, 200, e, glow);
    // Little side lights and the mouth hatch.
    p.circle(cx - 128, 240, 14);
    p.fillOutlined(look.accent, ink, 5);
    p.circle(cx + 128, 240, 14);
    p.fillOutlined(look.accent, ink, 5);
    p.roundedRect(cx - 60, 318, 120, 30, 14);
    p.fillOutlined(e == Expression::Happy || e == Expression::Surprised ? Rgb::hex(0x20304a) : look.clothes, ink, 6);
    p.gloss(cx - 70, 130, 50, 30, 0.6);
}

}  // namespace

Canvas CharacterArt::figure(Character who, Expression expression) {
    Canvas c(kWidth, kHeight);
    Painter p(c);
    if (who == Character::Jiqi) {
        robotFigure(p, expression);
    } else {
        animalFigure(p, who, expression);
    }
    return c;
}

Canvas CharacterArt::arm(Character who) {
    Canvas c(70, 150);
    Painter p(c);
    const Look look = lookOf(who);
    const Rgb colour = who == Character::Tomko ? look.fur : who == Character::Jiqi ? look.accent : look.fur.darker(0.05);
    p.roundedRect(14, 6, 42, 110, 21);
    p.fillOutlined(who == Character::Beibei ? Rgb::hex(0x2b2b2b) : colour, Palette::ink(), 6);
    p.circle(35, 118, 26);
    p.fillOutlined(who == Character::Beibei ? Rgb::hex(0x2b2b2b) : colour.lighter(0.2), Palette::ink(), 6);
    return c;
}

}  // namespace contentgen
