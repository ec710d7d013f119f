// Feeds arbitrary bytes to the TIFF decoder that particle files' embedded
// textures go through; an image it returns must be whole.
#include <cstddef>
#include <cstdint>
#include <string>

#include "media/TiffDecoder.h"
#include "vl/media/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto image = vl::TiffDecoder::decode(data, size, error);
    if (!image) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const std::size_t texels =
        static_cast<std::size_t>(image->getWidth()) * static_cast<std::size_t>(image->getHeight());
    if (image->getWidth() <= 0 || image->getHeight() <= 0 || image->getWidth() > vl::Image::MAX_DIMENSION ||
        image->getHeight() > vl::Image::MAX_DIMENSION)
        __builtin_trap();
    if (image->getData().size() != texels * 4) __builtin_trap();
    return 0;
}
