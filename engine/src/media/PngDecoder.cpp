#include "media/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace vl {
namespace {

constexpr std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Text and other ancillary chunks may not ask for more than this.
constexpr png_alloc_size_t MAX_CHUNK_BYTES = 8u * 1024u * 1024u;

// Everything the libpng callbacks and the jump target touch lives here, in
// memory owned by the caller, so nothing depends on locals across longjmp.
struct Context {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
    char message[256] = {};
    // What was being read when libpng gave up, for the message.
    const char* phase = "malformed PNG header";
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;
    std::vector<std::uint8_t> raw;  // rows as libpng writes them
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
};

void onError(png_structp png, png_const_charp text) {
    auto* ctx = static_cast<Context*>(png_get_error_ptr(png));
    std::snprintf(ctx->message, sizeof ctx->message, "%s (%s)", ctx->phase, text != nullptr ? text : "libpng error");
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}  // ancillary trouble: the image still decodes

void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* ctx = static_cast<Context*>(png_get_io_ptr(png));
    if (ctx->size - ctx->offset < length) png_error(png, "truncated file");
    std::memcpy(out, ctx->data + ctx->offset, length);
    ctx->offset += length;
}

// The libpng part, kept in its own frame: after a longjmp only `ctx` (behind
// a reference that never changes) is looked at.
bool run(Context& ctx, bool sixteenBit, const PngDecoder::Limits& limits) {
    if (setjmp(png_jmpbuf(ctx.png))) return false;
    png_set_read_fn(ctx.png, &ctx, readBytes);
    // The format's own limit; ours is checked below with a clearer message.
    png_set_user_limits(ctx.png, 0x7fffffffu, 0x7fffffffu);
    png_set_chunk_malloc_max(ctx.png, MAX_CHUNK_BYTES);
    png_read_info(ctx.png, ctx.info);
    ctx.phase = "truncated or corrupt PNG data";

    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(ctx.png, ctx.info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (width == 0 || height == 0 || width > limits.maxDimension || height > limits.maxDimension ||
        static_cast<std::size_t>(width) * height > limits.maxPixels) {
        std::snprintf(ctx.message, sizeof ctx.message, "image size %ux%u out of range", width, height);
        return false;
    }
    // Expand everything to RGBA at 8 or 16 bits; no gamma handling is set up,
    // so samples keep their stored values.
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(ctx.png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(ctx.png);
    if (png_get_valid(ctx.png, ctx.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(ctx.png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(ctx.png);
    if (depth == 16 && !sixteenBit) png_set_strip_16(ctx.png);
    if (depth < 16 && sixteenBit) png_set_expand_16(ctx.png);
    const bool hasAlpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(ctx.png, ctx.info, PNG_INFO_tRNS);
    if (!hasAlpha) png_set_add_alpha(ctx.png, sixteenBit ? 0xffff : 0xff, PNG_FILLER_AFTER);
    if (sixteenBit) png_set_swap(ctx.png);  // little-endian hosts read samples as std::uint16_t
    // Interlaced images come in seven passes; libpng puts each pass's pixels
    // in place when it is given the whole image at once.
    (void)png_set_interlace_handling(ctx.png);
    png_read_update_info(ctx.png, ctx.info);

    const std::size_t rowBytes = png_get_rowbytes(ctx.png, ctx.info);
    const std::size_t expected = static_cast<std::size_t>(width) * (sixteenBit ? 8u : 4u);
    if (rowBytes != expected) {
        std::snprintf(ctx.message, sizeof ctx.message, "unexpected row size %zu", rowBytes);
        return false;
    }
    ctx.raw.assign(rowBytes * height, 0);
    ctx.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) ctx.rows[y] = ctx.raw.data() + rowBytes * y;
    png_read_image(ctx.png, ctx.rows.data());
    png_read_end(ctx.png, nullptr);
    ctx.width = width;
    ctx.height = height;
    ctx.depth = depth;
    return true;
}

}  // namespace

PngDecoder::Result PngDecoder::decode(const std::uint8_t* data, std::size_t size, bool sixteenBit,
                                      const Limits& limits) {
    Result result;
    if (data == nullptr || size == 0) {
        result.error = "empty file";
        return result;
    }
    if (size < sizeof PNG_SIGNATURE || std::memcmp(data, PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0) {
        result.error = "not a PNG file (bad signature)";
        return result;
    }
    // Every chunk must fit in the file: libpng sizes some buffers by the
    // length a chunk claims, so a 100-byte file claiming a 1.5 GB chunk would
    // cost that much memory before it is found short.
    for (std::size_t at = sizeof PNG_SIGNATURE; at + 8 <= size;) {
        const std::uint32_t length = (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
                                     (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
        const std::string type(reinterpret_cast<const char*>(data + at + 4), 4);
        if (length > 0x7fffffffu || size - at - 8 < std::size_t{length} + 4) {
            result.error = "truncated or corrupt PNG data (chunk of " + std::to_string(length) +
                           " bytes past the end of the file)";
            return result;
        }
        if (type == "IEND") break;
        at += std::size_t{length} + 12;
    }
    Context ctx;
    ctx.data = data;
    ctx.size = size;
    ctx.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, onError, onWarning);
    if (ctx.png != nullptr) ctx.info = png_create_info_struct(ctx.png);
    if (ctx.png == nullptr || ctx.info == nullptr) {
        png_destroy_read_struct(&ctx.png, &ctx.info, nullptr);
        result.error = "out of memory";
        return result;
    }
    const bool ok = run(ctx, sixteenBit, limits);
    png_destroy_read_struct(&ctx.png, &ctx.info, nullptr);
    if (!ok) {
        result.error = ctx.message[0] != '\0' ? ctx.message : "corrupt PNG data";
        return result;
    }
    result.ok = true;
    result.width = static_cast<int>(ctx.width);
    result.height = static_cast<int>(ctx.height);
    if (sixteenBit) {
        result.pixels16.resize(ctx.raw.size() / 2);
        std::memcpy(result.pixels16.data(), ctx.raw.data(), ctx.raw.size());
    } else {
        result.pixels8 = std::move(ctx.raw);
    }
    return result;
}

}  // namespace vl
