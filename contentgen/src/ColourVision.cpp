/*
 * Takes gamma-encoded sRGB colours to linear light, and from there either to a dichromat's view or
 * to CIE Lab. Both routes share the same decoding step, and deltaE() is the straight-line distance
 * between two Lab results.
 */
#include "ColourVision.h"

#include <algorithm>
#include <cmath>

namespace contentgen {
namespace {

using Matrix = double[3][3];

// In all three matrices each row sums to 1 within rounding, so greys come out unchanged; an edited
// value has to keep that.
constexpr Matrix kProtanopia = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
constexpr Matrix kDeuteranopia = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
constexpr Matrix kTritanopia = {
    {1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}};

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double toGamma(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055; }
// The straight piece near zero gives labF(0) = 16/116, which makes L exactly 0 for black.
double labF(double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; }

}  // namespace

Rgb ColourVision::simulate(const Rgb& colour, ColourDeficiency deficiency) {
    const Matrix& m = deficiency == ColourDeficiency::Protanopia     ? kProtanopia
                      : deficiency == ColourDeficiency::Deuteranopia ? kDeuteranopia
                                                                     : kTritanopia;
    const double in[3] = {toLinear(colour.r), toLinear(colour.g), toLinear(colour.b)};
    double out[3];
    for (int i = 0; i < 3; ++i) {
        // Saturated colours can leave the range: pure red through the tritanopia matrix gives
        // 1.2555 for red and -0.0784 for green, held to 1 and 0 before encoding.
        out[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    }
    return {toGamma(out[0]), toGamma(out[1]), toGamma(out[2]), colour.a};
}

Lab ColourVision::toLab(const Rgb& colour) {
    const double r = toLinear(colour.r), g = toLinear(colour.g), b = toLinear(colour.b);
    // Dividing by the D65 white point brings white to about 1 on each axis, hence L 100 with a and
    // b near 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const double fx = labF(x), fy = labF(y), fz = labF(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double ColourVision::deltaE(const Rgb& first, const Rgb& second) {
    const Lab p = toLab(first), q = toLab(second);
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

}  // namespace contentgen
