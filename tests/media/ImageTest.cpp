/*
 * Checks that images survive encoding to PNG and back, and that unusable input yields no image and
 * exactly one log line. Most bad inputs are made by damaging a PNG that the project's own encoder
 * has just written, so no sample files are needed.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "LogCapture.h"
#include "vl/media/Image.h"

namespace vl {
namespace {

Image gradient(int w, int h) {
    Image image(w, h);
    auto& d = image.getData();
    // Neighbouring bytes differ, so swapped channels show up. The first pixel is 3, 10, 17, 24,
    // and values repeat only after 256 bytes, so the 60 bytes of a 5 x 3 image are all different.
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return image;
}

TEST(ImageTest, PngRoundTripKeepsEveryChannelAndRowOrder) {
    const Image original = gradient(5, 3);
    const std::vector<std::uint8_t> png = original.encodePng();
    ASSERT_FALSE(png.empty());
    std::string error;
    const auto decoded = Image::decodePng(png.data(), png.size(), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->getWidth(), 5);
    EXPECT_EQ(decoded->getHeight(), 3);
    EXPECT_EQ(decoded->getData(), original.getData());
    // Row 0 is the top row.
    EXPECT_EQ(decoded->getPixelRgba(0, 0), 0x030a1118u);
    // Column 9 is outside the 5-pixel width and reads as 0.
    EXPECT_EQ(decoded->getPixelRgba(9, 0), 0u);
}

// A 1x1 PNG whose header claims another size (with a valid checksum).
std::vector<std::uint8_t> withClaimedSize(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> png = gradient(1, 1).encodePng();
    // Signature (8), chunk length (4), "IHDR" (4), then width and height.
    auto put = [&](std::size_t at, std::uint32_t v) {
        // PNG stores numbers with the high byte first: 100000 becomes 00 01 86 a0.
        png[at] = static_cast<std::uint8_t>(v >> 24);
        png[at + 1] = static_cast<std::uint8_t>(v >> 16);
        png[at + 2] = static_cast<std::uint8_t>(v >> 8);
        png[at + 3] = static_cast<std::uint8_t>(v);
    };
    put(16, w);
    put(20, h);
    // The checksum covers the chunk type (4 bytes) and the header data (13), hence 17 bytes from
    // offset 12, and is stored right after them at 29. With a stale checksum the decoder could
    // reject the file before looking at its size.
    const uLong crc = crc32(0, png.data() + 12, 17);
    put(29, static_cast<std::uint32_t>(crc));
    return png;
}

struct BadPng {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // Text that must occur somewhere in the log line, with matching case.
    const char* reason;
};

class ImageBadInputTest : public ::testing::TestWithParam<BadPng> {};

TEST_P(ImageBadInputTest, LogsOneLineAndGivesNothing) {
    test::LogCapture log;
    const BadPng& c = GetParam();
    EXPECT_FALSE(Image::fromPngData(c.bytes.data(), c.bytes.size(), "bad.png"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("bad.png"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
}

std::vector<std::uint8_t> truncatedPng() {
    std::vector<std::uint8_t> png = gradient(64, 64).encodePng();
    png.resize(png.size() / 2);
    return png;
}

std::vector<std::uint8_t> corruptedPng() {
    std::vector<std::uint8_t> png = gradient(16, 16).encodePng();
    // Starts beyond the header chunk, which ends at offset 33, and spares the 12-byte end chunk,
    // so the damage lies in between.
    for (std::size_t i = 40; i < png.size() - 12; i += 3) png[i] ^= 0x5a;
    return png;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImageBadInputTest,
    ::testing::Values(BadPng{"empty", {}, "empty"},
                      BadPng{"notPng", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "not a PNG"},
                      BadPng{"signatureOnly", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, "malformed"},
                      BadPng{"truncated", truncatedPng(), "truncated"}, BadPng{"corrupted", corruptedPng(), "PNG"},
                      BadPng{"tooWide", withClaimedSize(100000, 1), "out of range"},
                      BadPng{"tooManyPixels", withClaimedSize(16000, 16000), "out of range"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ImageTest, MissingFileLogsItsPath) {
    test::LogCapture log;
    EXPECT_FALSE(Image::fromPngFile("/nonexistent/dir/x.png"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("/nonexistent/dir/x.png"), std::string::npos);
}

}  // namespace
}  // namespace vl
