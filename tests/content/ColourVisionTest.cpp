#include <gtest/gtest.h>

#include "ColourVision.h"
#include "Palette.h"

using contentgen::ColourDeficiency;
using contentgen::ColourVision;
using contentgen::Palette;

// The three element colours must stay apart for players with each kind of
// dichromacy, not only for trichromats.
TEST(ColourVisionTest, ElementColoursStayDistinctForEveryDeficiency) {
    constexpr double kMinimumDeltaE = 25.0;
    for (const auto deficiency :
         {ColourDeficiency::Protanopia, ColourDeficiency::Deuteranopia, ColourDeficiency::Tritanopia}) {
        for (int a = 0; a < Palette::kElementColours; ++a) {
            for (int b = a + 1; b < Palette::kElementColours; ++b) {
                const double d = ColourVision::deltaE(ColourVision::simulate(Palette::element(a), deficiency),
                                                      ColourVision::simulate(Palette::element(b), deficiency));
                EXPECT_GT(d, kMinimumDeltaE)
                    << "colours " << a << " and " << b << ", deficiency " << static_cast<int>(deficiency);
            }
        }
    }
}

// The simulation itself: a red and a green that differ strongly for a
// trichromat collapse for a deuteranope, and grey stays grey.
TEST(ColourVisionTest, SimulationCollapsesRedGreenAndKeepsGreys) {
    const contentgen::Rgb red = contentgen::Rgb::hex(0xd62728);
    const contentgen::Rgb green = contentgen::Rgb::hex(0x8c8c00);
    EXPECT_GT(ColourVision::deltaE(red, green), 40.0);
    EXPECT_LT(ColourVision::deltaE(ColourVision::simulate(red, ColourDeficiency::Deuteranopia),
                                   ColourVision::simulate(green, ColourDeficiency::Deuteranopia)),
              25.0);
    const contentgen::Rgb grey = contentgen::Rgb::hex(0x808080);
    EXPECT_LT(ColourVision::deltaE(grey, ColourVision::simulate(grey, ColourDeficiency::Tritanopia)), 2.0);
}
