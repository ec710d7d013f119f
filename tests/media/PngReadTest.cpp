// PNG files written byte by byte (chunks, zlib data, Adam7 passes), so each
// case holds exactly the feature it checks.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vl/media/Image.h"

namespace vl {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(Bytes& png, const char* type, const Bytes& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(png, static_cast<std::uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

struct PngSpec {
    int width = 0;
    int height = 0;
    int depth = 8;   // bits per sample: 8 or 16 here
    int colour = 0;  // 0 grey, 6 RGBA
    bool interlaced = false;
    std::uint32_t gamma = 0;        // gAMA value x 100000; 0 = no chunk
    std::vector<unsigned> samples;  // row by row, channels interleaved
};

Bytes encode(const PngSpec& s) {
    const int channels = s.colour == 6 ? 4 : 1;
    const int bytesPerSample = s.depth / 8;
    // (x0, y0, dx, dy) of the seven Adam7 passes; one pass for the whole image otherwise.
    const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const int whole[1][4] = {{0, 0, 1, 1}};
    Bytes raw;
    for (int p = 0; p < (s.interlaced ? 7 : 1); ++p) {
        const int* pass = s.interlaced ? passes[p] : whole[0];
        for (int y = pass[1]; y < s.height; y += pass[3]) {
            if (pass[0] >= s.width) break;  // an empty pass has no rows at all
            raw.push_back(0);               // filter: none
            for (int x = pass[0]; x < s.width; x += pass[2]) {
                for (int c = 0; c < channels; ++c) {
                    const unsigned v = s.samples[(static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) +
                                                  static_cast<std::size_t>(x)) *
                                                     static_cast<std::size_t>(channels) +
                                                 static_cast<std::size_t>(c)];
                    if (bytesPerSample == 2) raw.push_back(static_cast<std::uint8_t>(v >> 8));
                    raw.push_back(static_cast<std::uint8_t>(v));
                }
            }
        }
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    put32(ihdr, static_cast<std::uint32_t>(s.width));
    put32(ihdr, static_cast<std::uint32_t>(s.height));
    ihdr.push_back(static_cast<std::uint8_t>(s.depth));
    ihdr.push_back(static_cast<std::uint8_t>(s.colour));
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(s.interlaced ? 1 : 0);
    chunk(png, "IHDR", ihdr);
    if (s.gamma != 0) {
        Bytes g;
        put32(g, s.gamma);
        chunk(png, "gAMA", g);
    }
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

TEST(PngReadTest, GammaChunksDoNotChangeTheStoredValues) {
    // A linear (1.0) and a 2.2 file gamma: a texture keeps what was saved.
    for (const std::uint32_t gamma : {100000u, 45455u, 0u}) {
        SCOPED_TRACE(gamma);
        PngSpec s{4, 1, 8, 0, false, gamma, {0, 64, 128, 255}};
        const Bytes png = encode(s);
        std::string error;
        const auto image = Image::decodePng(png.data(), png.size(), error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->getData(),
                  (std::vector<std::uint8_t>{0, 0, 0, 255, 64, 64, 64, 255, 128, 128, 128, 255, 255, 255, 255, 255}));
    }
}

TEST(PngReadTest, InterlacedSixteenBitImagesComeOutWhole) {
    // 11 x 9 touches every Adam7 pass, including partial blocks at the edges.
    PngSpec s{11, 9, 16, 6, true, 0, {}};
    for (int i = 0; i < s.width * s.height; ++i) {
        const auto v = static_cast<unsigned>(i);
        s.samples.insert(s.samples.end(), {v * 601u + 7u, 65535u - v * 331u, ((v * 97u) << 4) & 0xffffu, 40000u + v});
    }
    for (const bool interlaced : {true, false}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        s.interlaced = interlaced;
        const Bytes png = encode(s);
        int w = 0, h = 0;
        std::string error;
        const auto deep = Image::decodePng16(png.data(), png.size(), w, h, error);
        ASSERT_TRUE(deep) << error;
        EXPECT_EQ(w, 11);
        EXPECT_EQ(h, 9);
        EXPECT_EQ(std::vector<unsigned>(deep->begin(), deep->end()), s.samples);

        const auto image = Image::decodePng(png.data(), png.size(), error);
        ASSERT_TRUE(image) << error;
        std::vector<std::uint8_t> high;
        for (unsigned v : s.samples) high.push_back(static_cast<std::uint8_t>(v >> 8));
        EXPECT_EQ(image->getData(), high) << "8-bit samples keep the high byte";
    }
}

TEST(PngReadTest, CorruptChunksAreRefusedWithTheirReason) {
    const Bytes good = encode(PngSpec{2, 2, 8, 0, false, 0, {1, 2, 3, 4}});
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    Bytes badCrc = good;
    badCrc[good.size() - 13] ^= 0xff;  // the IDAT checksum
    Bytes noData = good;
    noData.resize(33);  // signature and IHDR only
    // A chunk claiming 1.6 GB in a file of a hundred bytes (found by the fuzzer:
    // libpng sized a buffer by the claim before finding the file short).
    Bytes bigClaim(good.begin(), good.begin() + 33);
    put32(bigClaim, 1604333827u);
    bigClaim.insert(bigClaim.end(), {'s', 'P', 'L', 'T', 0, 1, 2, 3});
    const Case cases[] = {
        {"checksum", badCrc, "CRC error"},
        {"no image data", noData, "truncated file"},
        {"chunk longer than the file", bigClaim, "chunk of 1604333827 bytes past the end of the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Image::decodePng(c.bytes.data(), c.bytes.size(), error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace vl
