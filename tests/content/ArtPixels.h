// Reading the generated pictures pixel by pixel, for the tests that check
// where things stand in the art.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace vl::test {

struct Rgb8 {
    int r, g, b;
};

// The colour at (x, y) of a cairo ARGB32 image (alpha left out).
inline Rgb8 pixelAt(cairo_surface_t* image, int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<int>((argb >> 16) & 0xffu), static_cast<int>((argb >> 8) & 0xffu),
            static_cast<int>(argb & 0xffu)};
}

}  // namespace vl::test
