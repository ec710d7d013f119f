/*
 * Holds 8-bit RGBA pixels and converts them from and to PNG, with TIFF also accepted by
 * decodeImage(). The decode functions hand the bytes and size limits to a decoder and report
 * failure as an empty optional with an error text; the fromPng functions log that text instead.
 * savePng() writes what encodePng() returns. Pixels lie row by row without padding, four bytes
 * each, and the constructors, the encoder and getPixelRgba() depend on this.
 */
#include "vl/media/Image.h"

#include <png.h>

#include <cassert>
#include <cstring>
#include <fstream>
#include <iterator>

#include "media/PngDecoder.h"
#include "media/TiffDecoder.h"
#include "vl/base/Log.h"
#include "vl/platform/FileReader.h"

namespace vl {

namespace {

// Pixel budget for one decoded image (128 MiB of RGBA): a few header bytes
// must not make us allocate gigabytes.
constexpr std::size_t MAX_PIXELS = 32u * 1024u * 1024u;

}  // namespace

// The pixels start as zeros, which is fully transparent black. The size is multiplied as size_t
// because 30000 x 30000 x 4 is 3,600,000,000, more than a 32-bit int holds.
Image::Image(int width, int height)
    : m_width(width),
      m_height(height),
      m_rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0) {
    assert(width >= 0 && height >= 0);
}

Image::Image(int width, int height, std::vector<std::uint8_t> rgba)
    : m_width(width), m_height(height), m_rgba(std::move(rgba)) {
    assert(width >= 0 && height >= 0);
    // The member is tested because the parameter has already been moved from. A 2 x 3 image needs
    // exactly 24 bytes.
    assert(m_rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
}

std::optional<Image> Image::decodePng(const std::uint8_t* data, std::size_t size, std::string& error) {
    PngDecoder::Result r =
        PngDecoder::decode(data, size, false, {static_cast<std::uint32_t>(MAX_DIMENSION), MAX_PIXELS});
    if (!r.ok) {
        error = r.error;
        return std::nullopt;
    }
    return Image(r.width, r.height, std::move(r.pixels8));
}

std::optional<Image> Image::decodeImage(const std::uint8_t* data, std::size_t size, std::string& error) {
    // Whatever doesn't look like TIFF goes to the PNG decoder, so the error text for an unknown
    // format is the PNG one.
    if (TiffDecoder::looksLikeTiff(data, size)) return TiffDecoder::decode(data, size, error);
    return decodePng(data, size, error);
}

// On success width and height are set and error is left alone; on failure it is the other way
// round.
std::optional<std::vector<std::uint16_t>> Image::decodePng16(const std::uint8_t* data, std::size_t size, int& width,
                                                             int& height, std::string& error) {
    PngDecoder::Result r =
        PngDecoder::decode(data, size, true, {static_cast<std::uint32_t>(MAX_DIMENSION), MAX_PIXELS});
    if (!r.ok) {
        error = r.error;
        return std::nullopt;
    }
    width = r.width;
    height = r.height;
    // A member of a local isn't moved implicitly on return, so without std::move the samples would
    // be copied.
    return std::move(r.pixels16);
}

std::optional<Image> Image::fromPngData(const std::uint8_t* data, std::size_t size, const std::string& nameForLog) {
    std::string error;
    auto image = decodePng(data, size, error);
    if (!image) vlLog("Image: %s: %s", nameForLog.c_str(), error.c_str());
    return image;
}

std::optional<Image> Image::fromPngFile(const std::string& path) {
    std::string error;
    const auto bytes = FileReader::readWhole(path, error);
    if (!bytes) {
        vlLog("Image: %s: %s", path.c_str(), error.c_str());
        return std::nullopt;
    }
    return fromPngData(bytes->data(), bytes->size(), path);
}

std::vector<std::uint8_t> Image::encodePng() const {
    if (empty()) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The encoder runs twice: with a null buffer it only reports the size needed, then it fills a
    // buffer of that size. A row stride of 0 tells libpng that the rows are tightly packed.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, m_rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, m_rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    out.resize(size);
    png_image_free(&image);
    return out;
}

bool Image::savePng(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = encodePng();
    // encodePng() returns no bytes for an empty image and for an encoder failure alike. Testing
    // before the file is opened keeps an existing file from being truncated in those cases.
    if (bytes.empty()) {
        vlLog("Image: %s: nothing to save (empty image or encoder failure)", path.c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        vlLog("Image: %s: cannot write file", path.c_str());
        return false;
    }
    return true;
}

std::uint32_t Image::getPixelRgba(int x, int y) const {
    // Outside the image the result is 0, which is also the value of a transparent black pixel.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4u;
    // Red goes into the highest byte and alpha into the lowest, so opaque red is 0xFF0000FF. In an
    // image 4 pixels wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    return (static_cast<std::uint32_t>(m_rgba[i]) << 24) | (static_cast<std::uint32_t>(m_rgba[i + 1]) << 16) |
           (static_cast<std::uint32_t>(m_rgba[i + 2]) << 8) | m_rgba[i + 3];
}

}  // namespace vl
