/*
 * Builds short effect animations from still pictures, drawn by the small painters at the top or
 * taken from UiArt. A method registers its pictures with addPart, keeps the returned indices, and
 * then adds named sequences whose callback turns the progress t, or the frame number i, into a
 * list of placements. A placement gives part, position, rotation in degrees, two scales and
 * opacity. The callbacks capture locals by reference, so they have to run before the method
 * returns. Stage y points up, while the painters' y points down.
 */
#include "EffectArt.h"

#include <cmath>
#include <numbers>

#include "Painter.h"
#include "Palette.h"
#include "UiArt.h"

namespace contentgen {
namespace {

constexpr double kPi = std::numbers::pi;

// The finger spans x 14 to 58 and starts at y 10, so its tip is near (36, 12) from the top. On
// this 240-high canvas that is the pivot (36, 228) counted from the bottom, which tapHand and
// finger both pass in; moving the finger means changing both pivots.
Canvas hand() {
    Canvas c(200, 240);
    Painter p(c);
    // Pointing finger up-left, tip at the top-left corner area (20, 20).
    p.roundedRect(14, 10, 44, 130, 22);
    p.fillOutlined(Rgb::hex(0xffd9b8), Palette::ink(), 7);
    p.roundedRect(30, 90, 150, 130, 50);
    p.fillOutlined(Rgb::hex(0xffd9b8), Palette::ink(), 7);
    for (int i = 0; i < 3; ++i) {
        p.arcPath(90 + i * 34.0, 96, 16, 180, 360);
        p.stroke(Palette::ink(), 5);
    }
    p.roundedRect(30, 200, 150, 36, 16);
    p.fillOutlined(Rgb::hex(0x3d8bfd), Palette::ink(), 7);
    return c;
}

Canvas ring(const Rgb& colour) {
    Canvas c(120, 120);
    Painter p(c);
    p.circle(60, 60, 50);
    p.stroke(colour, 10);
    return c;
}

Canvas blob(const Rgb& colour, int size) {
    Canvas c(size, size);
    Painter p(c);
    // With half the outline's width the disc reaches 0.44 + 0.03 = 0.47 of the size from the
    // centre, so it fits the canvas at whatever size.
    p.circle(size / 2.0, size / 2.0, size * 0.44);
    p.fillRadial(colour.lighter(0.5), colour, size * 0.4, size * 0.4, size * 0.5, true);
    p.stroke(Palette::ink(), size * 0.06);
    return c;
}

Canvas confetti(const Rgb& colour) {
    Canvas c(44, 28);
    Painter p(c);
    p.roundedRect(3, 3, 38, 22, 7);
    p.fillOutlined(colour, Palette::ink(), 3);
    p.roundedRect(8, 7, 16, 5, 2);
    p.fill(Palette::white().withAlpha(0.5));
    return c;
}

}  // namespace

AnimationBuilder EffectArt::explosion(int colour) {
    // Stage 300 x 300 centred on the element; the actor file's offset moves
    // the actor so (150, 150) sits on the element's centre.
    AnimationBuilder a(24, 300, 300);
    const Rgb base = Palette::element(colour);
    const int burstRing = a.addPart("ring", ring(Palette::white()));
    const int piece = a.addPart("piece", blob(base, 70));
    const int starPart = a.addPart("star", UiArt::star(90, true));
    const int flash = a.addPart("flash", UiArt::sparkle(200));
    a.addSequence("bomp", 12, [&](int, double t) {
        std::vector<Placement> parts;
        parts.push_back({flash, 150, 150, 45 * t, 0.6 + 1.2 * t, 0.6 + 1.2 * t, 1.0 - t});
        parts.push_back({burstRing, 150, 150, 0, 0.5 + 2.0 * t, 0.5 + 2.0 * t, 1.0 - t});
        for (int k = 0; k < 8; ++k) {
            const double ang = k * kPi / 4;
            // The sine makes the pieces shoot out and then slow down: halfway through they are at
            // about 30 + 120 * 0.707 = 115, and they end near 150, the edge of the stage.
            const double d = 30 + 120 * std::sin(t * kPi / 2);
            parts.push_back({piece, 150 + d * std::cos(ang), 150 + d * std::sin(ang), 0, 0.8 - 0.4 * t, 0.8 - 0.4 * t,
                             1.0 - t * 0.7});
        }
        // Grows towards 1.2 over one whole turn, the pose "move" opens with, so the star does not
        // jump between the two sequences.
        parts.push_back({starPart, 150, 150, 360 * t, 0.3 + 0.9 * t, 0.3 + 0.9 * t, 1.0});
        return parts;
    });
    a.addSequence("move", 19, [&](int, double t) {
        return std::vector<Placement>{{flash, 150, 150, 90 * t, 0.6, 0.6, 0.5},
                                      {starPart, 150, 150, 360 * t, 1.2 - 0.5 * t, 1.2 - 0.5 * t, 1.0}};
    });
    return a;
}

AnimationBuilder EffectArt::sparkle(double cx, double cy, bool looped) {
    AnimationBuilder a(24, 260, 260);
    const int sp = a.addPart("sparkle", UiArt::sparkle(90));
    const int small = a.addPart("dot", UiArt::sparkle(44));
    // The flag changes just the sequence's name; the frames are the same and join up end to start
    // in both cases.
    a.addSequence(looped ? "daiji" : "play", 24, [&](int, double t) {
        std::vector<Placement> parts;
        for (int k = 0; k < 4; ++k) {
            // The four glints run a quarter of the cycle apart. When a phase wraps from 1 to 0 the
            // glint snaps back from distance 90 to 60, unseen because its scale, sin(phase * pi),
            // is zero there.
            const double phase = std::fmod(t + k * 0.25, 1.0);
            const double ang = k * kPi / 2 + 0.6;
            const double d = 60 + 30 * phase;
            parts.push_back({k % 2 == 0 ? sp : small, cx + d * std::cos(ang), cy + d * std::sin(ang), 90 * phase,
                             std::sin(phase * kPi), std::sin(phase * kPi), 1.0});
        }
        return parts;
    });
    return a;
}

AnimationBuilder EffectArt::tapHand(double tipX, double tipY) {
    AnimationBuilder a(24, 400, 400);
    // The hand picture's fingertip is near its top-left: (36, 230) from the
    // lower-left, used as the pivot so placements put the tip on target.
    const int h = a.addPart("hand", hand(), {36, 228});
    const int ringPart = a.addPart("ring", ring(Palette::gold()));
    // Slide in, tap twice, stay a moment: 2.5 s.
    a.addSequence("tap", 60, [&](int i, double) {
        std::vector<Placement> parts;
        double dx = 0, dy = 0, s = 1.0, alpha = 1.0;
        if (i < 14) {
            // Dividing by 13 makes frame 13 land exactly on the target, fully opaque, so the first
            // tap starts without a jump.
            const double u = i / 13.0;
            dx = 160 * (1 - u);
            dy = -160 * (1 - u);
            alpha = u;
        } else if (i < 44) {
            // Thirty frames hold two taps of 15: u is 0 at frame 14 and again at frame 29. The
            // scale dips to about 0.88 in the middle, and because the pivot is the fingertip the
            // tip stays on target.
            const double u = std::fmod((i - 14) / 15.0, 1.0);
            s = 1.0 - 0.12 * std::sin(u * kPi);
            if (u > 0.3 && u < 0.8) {
                // Over this window the ring grows from 0.4 to 1.4 and its opacity falls from 1 to
                // 0, so it is gone when the window closes.
                parts.push_back(
                    {ringPart, tipX, tipY, 0, 0.4 + (u - 0.3) * 2, 0.4 + (u - 0.3) * 2, 1.0 - (u - 0.3) * 2});
            }
        } else {
            alpha = 1.0 - (i - 44) / 16.0;
        }
        parts.push_back({h, tipX + dx, tipY + dy, 0, s, s, alpha});
        return parts;
    });
    return a;
}

AnimationBuilder EffectArt::finger(double tipX, double tipY) {
    AnimationBuilder a(24, 300, 300);
    const int h = a.addPart("hand", hand(), {36, 228});
    const int ringPart = a.addPart("ring", ring(Palette::gold()));
    // The three sequences are meant to follow one another: this one arrives at the tip at full
    // size and opacity, "statetwo" starts and ends in that pose, and "xiaoshi" leaves from it.
    a.addSequence("chuxian", 12, [&](int, double t) {
        return std::vector<Placement>{
            {h, tipX + 80 * (1 - t), tipY - 80 * (1 - t), 0, 0.6 + 0.4 * t, 0.6 + 0.4 * t, t}};
    });
    a.addSequence("statetwo", 12, [&](int, double t) {
        const double s = 1.0 - 0.1 * std::sin(t * kPi);
        return std::vector<Placement>{{ringPart, tipX, tipY, 0, 0.5 + 0.5 * t, 0.5 + 0.5 * t, 1 - t},
                                      {h, tipX, tipY, 0, s, s, 1.0}};
    });
    a.addSequence("xiaoshi", 10, [&](int, double t) {
        return std::vector<Placement>{{h, tipX + 40 * t, tipY - 40 * t, 0, 1.0, 1.0, 1.0 - t}};
    });
    return a;
}

AnimationBuilder EffectArt::burst(double cx, double cy, int variant) {
    AnimationBuilder a(24, 300, 300);
    const Rgb colours[] = {Palette::element(0), Palette::element(1), Palette::element(2), Palette::mint(),
                           Palette::pink()};
    std::vector<int> pieces;
    pieces.reserve(5);
    for (int k = 0; k < 5; ++k) {
        pieces.push_back(a.addPart("confetti", confetti(colours[k])));
    }
    const int st = a.addPart("star", UiArt::star(80, true));
    const int small = a.addPart("small-star", UiArt::star(44, true));
    const int flash = a.addPart("flash", UiArt::sparkle(220));
    const int burstRing = a.addPart("ring", ring(Palette::gold()));
    a.addSequence("play", 20, [&](int, double t) {
        std::vector<Placement> parts;
        // A bright flash and a golden ring open first, then confetti and
        // little stars fly out and fall while the middle star pops.
        const double early = std::min(1.0, t / 0.4);
        parts.push_back({flash, cx, cy, 30 * t + variant * 20, 0.5 + 1.1 * early, 0.5 + 1.1 * early, 1.0 - early});
        parts.push_back({burstRing, cx, cy, 0, 0.4 + 1.8 * early, 0.4 + 1.8 * early, 1.0 - early});
        for (int k = 0; k < 14; ++k) {
            // The variant turns the whole pattern by that many radians, so bursts with different
            // numbers do not look alike.
            const double ang = k * kPi / 7 + variant;
            const double d = 30 + (130 + 25 * (k % 3)) * std::sin(t * kPi / 2);
            // The term in t * t pulls the confetti down like gravity, by up to 90, and odd and
            // even pieces spin in opposite directions.
            parts.push_back({pieces[static_cast<std::size_t>(k % 5)], cx + d * std::cos(ang),
                             cy + d * std::sin(ang) - 90 * t * t, 280 * t * (k % 2 ? 1 : -1), 1, 1, 1.0 - t * t});
        }
        for (int k = 0; k < 5; ++k) {
            const double ang = k * 2 * kPi / 5 + variant + 0.3;
            const double d = 20 + 170 * std::sin(t * kPi / 2);
            const double sc = 0.6 + 0.5 * std::sin(t * kPi);
            parts.push_back(
                {small, cx + d * std::cos(ang), cy + d * std::sin(ang) - 40 * t * t, 180 * t, sc, sc, 1.0 - t});
        }
        // Both branches meet at 1.3 when t is 0.3; after that the star settles slowly towards
        // 1.09. It stays opaque until 0.7 and then fades out.
        const double pop = t < 0.3 ? 0.4 + 3.0 * t : 1.3 - 0.3 * (t - 0.3);
        parts.push_back({st, cx, cy, 0, pop, pop, t < 0.7 ? 1.0 : (1.0 - t) / 0.3});
        return parts;
    });
    return a;
}

Canvas EffectArt::particleTexture(bool starShaped) {
    if (starShaped) {
        return UiArt::star(64, true);
    }
    return UiArt::sparkle(64);
}

}  // namespace contentgen
