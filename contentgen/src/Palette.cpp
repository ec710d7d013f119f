/*
 * Maps an element colour index to its fill and matching darker shade; any index other than 0 or 1,
 * negative ones included, gets the yellow pair.
 */
#include "Palette.h"

namespace contentgen {

Rgb Palette::element(int colour) {
    switch (colour) {
        case 0:
            return Rgb::hex(0x0072b2);  // blue
        case 1:
            return Rgb::hex(0xd55e00);  // vermillion
        default:
            return Rgb::hex(0xf0e442);  // yellow
    }
}

Rgb Palette::elementShade(int colour) {
    switch (colour) {
        case 0:
            return Rgb::hex(0x004c7a);
        case 1:
            return Rgb::hex(0x983f00);
        default:
            return Rgb::hex(0xb8a816);
    }
}

}  // namespace contentgen
