#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vl {

// Decodes PNG data with libpng's full read API into RGBA rows.
//
// Every colour type and bit depth the format allows, interlaced or not, is
// expanded to RGBA (palettes and grey to RGB, tRNS to alpha, opaque alpha
// added); samples keep the values as stored: no gamma or colour-profile
// conversion is applied, as textures hold what the artist saved. Corrupt data
// (bad signature, checksums, chunks out of order, truncated image data) is
// refused with libpng's reason. Thread-safe (no shared state).
class PngDecoder {
public:
    // Sizes refused before anything is allocated.
    struct Limits {
        std::uint32_t maxDimension = 16384;
        std::size_t maxPixels = 32u * 1024u * 1024u;
    };

    struct Result {
        bool ok = false;
        std::string error;  // why it failed, when !ok
        int width = 0;
        int height = 0;
        // RGBA, rows top to bottom: one byte per sample for 8-bit output,
        // two (native endian, as std::uint16_t) for 16-bit output.
        std::vector<std::uint8_t> pixels8;
        std::vector<std::uint16_t> pixels16;
    };

    // sixteenBit false: 16-bit files keep the high byte of each sample.
    // sixteenBit true: every file comes out at 16 bits (lower depths scaled
    // so that the largest value maps to 65535).
    [[nodiscard]] static Result decode(const std::uint8_t* data, std::size_t size, bool sixteenBit,
                                       const Limits& limits);
};

}  // namespace vl
