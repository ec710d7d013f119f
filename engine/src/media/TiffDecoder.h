#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "vl/media/Image.h"

namespace vl {

// Decodes TIFF data held in memory with libtiff (particle designers embed
// their textures as PNG or TIFF). Any layout libtiff's RGBA interface reads
// (strips or tiles, any compression it supports, palette, grey, RGB, with or
// without alpha) comes out as straight-alpha RGBA 8, rows top to bottom; the
// first image of a multi-page file is used. Thread-safe (no shared state).
class TiffDecoder {
public:
    // "II*\0" or "MM\0*".
    [[nodiscard]] static bool looksLikeTiff(const std::uint8_t* data, std::size_t size);
    // Nothing, with the reason in `error`, for data libtiff refuses or an
    // image larger than Image::MAX_DIMENSION on a side.
    [[nodiscard]] static std::optional<Image> decode(const std::uint8_t* data, std::size_t size, std::string& error);
};

}  // namespace vl
