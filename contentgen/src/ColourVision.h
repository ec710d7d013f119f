#pragma once

#include "Rgb.h"

namespace contentgen {

enum class ColourDeficiency { Protanopia, Deuteranopia, Tritanopia };

struct Lab {
    double l = 0.0, a = 0.0, b = 0.0;
};

// How a colour looks to a dichromat (Machado, Oliveira and Fernandes 2009,
// severity 1, applied in linear RGB) and the CIE 1976 colour difference,
// used to check that the element colours stay apart for every player.
class ColourVision {
public:
    [[nodiscard]] static Rgb simulate(const Rgb& colour, ColourDeficiency deficiency);
    [[nodiscard]] static Lab toLab(const Rgb& colour);
    [[nodiscard]] static double deltaE(const Rgb& first, const Rgb& second);
};

}  // namespace contentgen
