/*
 * Holds a colour as doubles for blending and converts it from packed hex and to 8-bit channels.
 * Each operation returns a new colour.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace contentgen {

// A colour with components 0..1 in sRGB, as Cairo takes it.
struct Rgb {
    double r = 0.0, g = 0.0, b = 0.0, a = 1.0;

    [[nodiscard]] static constexpr Rgb hex(std::uint32_t rgb, double alpha = 1.0) {
        // Red sits in the top byte of the 24 bits: 0x0072b2 gives 0, 114 / 255 and 178 / 255.
        return {static_cast<double>((rgb >> 16) & 0xff) / 255.0, static_cast<double>((rgb >> 8) & 0xff) / 255.0,
                static_cast<double>(rgb & 0xff) / 255.0, alpha};
    }
    // Towards white (amount 0..1), keeping alpha.
    [[nodiscard]] Rgb lighter(double amount) const { return mix(Rgb{1, 1, 1, a}, amount); }
    // Towards black (amount 0..1), keeping alpha.
    [[nodiscard]] Rgb darker(double amount) const { return mix(Rgb{0, 0, 0, a}, amount); }
    [[nodiscard]] Rgb withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // t = 0 gives this colour and t = 1 gives o; t is not clamped.
    [[nodiscard]] Rgb mix(const Rgb& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    [[nodiscard]] std::uint8_t r8() const { return byte(r); }
    [[nodiscard]] std::uint8_t g8() const { return byte(g); }
    [[nodiscard]] std::uint8_t b8() const { return byte(b); }

private:
    [[nodiscard]] static std::uint8_t byte(double v) {
        // Clamping comes before the narrowing cast, as 1.2 would otherwise round to 306 and wrap
        // to 50.
        const double c = v < 0.0 ? 0.0 : v > 1.0 ? 1.0 : v;
        return static_cast<std::uint8_t>(std::lround(c * 255.0));
    }
};

}  // namespace contentgen
