/*
 * Decodes TIFF bytes held in memory by letting libtiff read them through a set of client
 * callbacks. decode checks the signature, opens a handle over a Memory cursor on its own stack,
 * checks the dimensions before allocating, and lets libtiff fill a raster that is then unpacked
 * into straight-alpha bytes. The callbacks and the error handler all receive that same Memory, so
 * the read position and the last message belong to one call. Without libtiff, decode only reports
 * that it cannot read the format, while the signature check still works.
 */
#include "media/TiffDecoder.h"

#if VL_HAVE_TIFF
#include <tiffio.h>
#endif

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vl {
#if VL_HAVE_TIFF
namespace {

// The same pixel budget as PNG files (128 MiB of RGBA).
constexpr std::size_t MAX_PIXELS = 32u * 1024u * 1024u;

// Reads from the caller's bytes; libtiff never writes through these.
struct Memory {
    // Borrowed from the caller, so the bytes must stay valid until the TIFF handle is closed.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    toff_t offset = 0;
    std::string error;  // libtiff's last complaint about this file
};

// Copies at most what is left: with size 10 and offset 8, a request for 4 bytes returns 2 and
// moves the offset to 10. At or past the end it returns 0.
tsize_t readProc(thandle_t handle, tdata_t buffer, tsize_t length) {
    auto* m = static_cast<Memory*>(handle);
    if (length <= 0 || m->offset >= m->size) return 0;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), m->size - m->offset);
    std::memcpy(buffer, m->data + m->offset, n);
    m->offset += n;
    return static_cast<tsize_t>(n);
}

tsize_t writeProc(thandle_t, tdata_t, tsize_t) { return -1; }

// The result is not clamped to the data; readProc answers 0 for an offset past the end, so no
// bytes outside the buffer are touched.
toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    auto* m = static_cast<Memory*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = m->offset;
    else if (whence == SEEK_END)
        base = m->size;
    m->offset = base + offset;
    return m->offset;
}

int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t handle) { return static_cast<Memory*>(handle)->size; }
// Returning 0 says there is no mapping, which leaves readProc as the way to the data.
int mapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapProc(thandle_t, tdata_t, toff_t) {}

// Per-file error handler (libtiff 4.5): the message goes to that file's
// Memory, so decodes on different threads do not mix their reasons.
int onError(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* m = static_cast<Memory*>(user);
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    // Each message replaces the one before, cut to 255 characters before the module name is added.
    // The return value 1 keeps libtiff from also calling its global handler.
    m->error = module != nullptr && *module != '\0' ? std::string(module) + ": " + text : std::string(text);
    return 1;
}

int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }  // the image may still read

}  // namespace
#endif

bool TiffDecoder::looksLikeTiff(const std::uint8_t* data, std::size_t size) {
    return data != nullptr && size >= 4 &&
           ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
            (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42));
}

#if VL_HAVE_TIFF
std::optional<Image> TiffDecoder::decode(const std::uint8_t* data, std::size_t size, std::string& error) {
    if (!looksLikeTiff(data, size)) {
        error = "not a TIFF file (bad signature)";
        return std::nullopt;
    }
    Memory memory{data, size, 0, {}};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    // The handlers go in through the options because opening the file can already fail, and that
    // message is wanted in the error text.
    TIFFOpenOptionsSetErrorHandlerExtR(options, onError, &memory);
    TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, &memory);
    TIFF* tif = TIFFClientOpenExt("embedded.tiff", "rm", &memory, readProc, writeProc, seekProc, closeProc, sizeProc,
                                  mapProc, unmapProc, options);
    TIFFOpenOptionsFree(options);
    if (tif == nullptr) {
        error = "malformed TIFF (" + (memory.error.empty() ? std::string("cannot open") : memory.error) + ")";
        return std::nullopt;
    }
    // Zero stays in place if a tag is absent, so the range check below rejects such a file.
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    // Runs before the raster is allocated, so a header cannot demand unbounded memory. The product
    // is widened first; 8192x4096 is exactly the pixel budget and passes that part.
    if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(Image::MAX_DIMENSION) ||
        height > static_cast<std::uint32_t>(Image::MAX_DIMENSION) ||
        static_cast<std::size_t>(width) * height > MAX_PIXELS) {
        TIFFClose(tif);
        error = "image size " + std::to_string(width) + "x" + std::to_string(height) + " out of range";
        return std::nullopt;
    }
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    // Top-left orientation puts the top row first, the order Image is given below.
    const int ok = TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0);
    TIFFClose(tif);
    if (!ok) {
        error = "truncated or corrupt TIFF data (" + (memory.error.empty() ? std::string("unreadable") : memory.error) +
                ")";
        return std::nullopt;
    }
    // libtiff hands out premultiplied colour (it multiplies unassociated
    // alpha in); images here are straight.
    std::vector<std::uint8_t> rgba(raster.size() * 4);
    for (std::size_t i = 0; i < raster.size(); ++i) {
        const std::uint32_t p = raster[i];
        const unsigned a = TIFFGetA(p);
        unsigned c[3] = {TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)};
        if (a != 0 && a != 255) {
            // Divides by alpha with rounding: v 64 at alpha 128 gives (16320 + 64) / 128 = 128.
            // Alpha 0 would divide by zero and 255 changes nothing, so both skip this; the cap
            // covers colour greater than its alpha.
            for (unsigned& v : c) v = std::min(255u, (v * 255u + a / 2u) / a);
        }
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(c[0]);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(c[1]);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(c[2]);
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(a);
    }
    return Image(static_cast<int>(width), static_cast<int>(height), std::move(rgba));
}

#else
std::optional<Image> TiffDecoder::decode(const std::uint8_t* /*data*/, std::size_t /*size*/, std::string& error) {
    error = "this build reads no TIFF (built without libtiff)";
    return std::nullopt;
}
#endif

}  // namespace vl
