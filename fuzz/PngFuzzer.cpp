// Feeds arbitrary bytes to the PNG decoder. Whatever decodes must encode and
// decode back to the same pixels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vl/media/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto image = vl::Image::decodePng(data, size, error);
    if (!image) {
        if (error.empty()) __builtin_trap();  // failures always say why
        return 0;
    }
    if (image->getData().size() != static_cast<std::size_t>(image->getWidth()) * image->getHeight() * 4u)
        __builtin_trap();
    const auto png = image->encodePng();
    const auto again = vl::Image::decodePng(png.data(), png.size(), error);
    if (!again || again->getData() != image->getData()) __builtin_trap();
    return 0;
}
