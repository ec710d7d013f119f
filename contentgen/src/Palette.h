#pragma once

#include "Rgb.h"

namespace contentgen {

// The colours of the game's art. The three element colours come from the
// Okabe-Ito set (blue, vermillion, yellow): far apart in lightness as well as
// hue, so they stay distinct for protan, deutan and tritan players; the
// shapes and outlines tell them apart a second way.
class Palette {
public:
    static constexpr int kElementColours = 3;

    [[nodiscard]] static Rgb element(int colour);
    // A darker shade of the element colour for its outline and shading.
    [[nodiscard]] static Rgb elementShade(int colour);
    // The outline of every figure: a dark plum, softer than black.
    [[nodiscard]] static Rgb ink() { return Rgb::hex(0x2b2140); }
    [[nodiscard]] static Rgb white() { return Rgb::hex(0xffffff); }
    [[nodiscard]] static Rgb skyTop() { return Rgb::hex(0x6ec6f5); }
    [[nodiscard]] static Rgb skyBottom() { return Rgb::hex(0xd6f1ff); }
    [[nodiscard]] static Rgb grass() { return Rgb::hex(0x7ccb5b); }
    [[nodiscard]] static Rgb grassDark() { return Rgb::hex(0x4e9d3a); }
    [[nodiscard]] static Rgb gold() { return Rgb::hex(0xffc83d); }
    [[nodiscard]] static Rgb goldDark() { return Rgb::hex(0xd9891a); }
    [[nodiscard]] static Rgb pink() { return Rgb::hex(0xff8fb8); }
    [[nodiscard]] static Rgb cheek() { return Rgb::hex(0xff7a9c, 0.55); }
    [[nodiscard]] static Rgb purple() { return Rgb::hex(0x9b6bd6); }
    [[nodiscard]] static Rgb mint() { return Rgb::hex(0x5fd3b3); }
    [[nodiscard]] static Rgb cream() { return Rgb::hex(0xfff4d6); }
    [[nodiscard]] static Rgb wood() { return Rgb::hex(0xc98b52); }
    [[nodiscard]] static Rgb loadingBlue() { return Rgb::hex(0x00abd1); }
};

}  // namespace contentgen
