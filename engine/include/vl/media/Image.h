#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vl {

// Decoded pixels: RGBA, 8 bits per channel, straight alpha, rows top to bottom.
// A plain value; safe to make and move on any thread.
class Image {
public:
    Image() = default;
    Image(int width, int height);  // transparent black
    Image(int width, int height, std::vector<std::uint8_t> rgba);

    // Largest width or height accepted when decoding, in pixels; bigger images
    // are refused as malformed rather than allocated.
    static constexpr int MAX_DIMENSION = 16384;

    // Decoding fails with one log line naming the file and the reason.
    [[nodiscard]] static std::optional<Image> fromPngFile(const std::string& path);
    [[nodiscard]] static std::optional<Image> fromPngData(const std::uint8_t* data, std::size_t size,
                                                          const std::string& nameForLog);
    // The same without logging: the reason goes to `error`. Safe on any thread
    // (worker threads hand the reason to the main thread, which logs it).
    // Any PNG (every colour type and depth, interlaced or not) comes out as
    // RGBA 8; 16-bit samples keep their high byte. Values stay as stored: a
    // gAMA or colour-profile chunk is not applied.
    [[nodiscard]] static std::optional<Image> decodePng(const std::uint8_t* data, std::size_t size, std::string& error);
    // A PNG or a TIFF (told apart by their first bytes), for texture files
    // that tools write in either format.
    [[nodiscard]] static std::optional<Image> decodeImage(const std::uint8_t* data, std::size_t size,
                                                          std::string& error);
    // The same at full precision: RGBA with 16 bits per sample (lower depths
    // scaled so their largest value is 65535), for checks and tools.
    [[nodiscard]] static std::optional<std::vector<std::uint16_t>> decodePng16(const std::uint8_t* data,
                                                                               std::size_t size, int& width,
                                                                               int& height, std::string& error);
    // Writes an RGBA PNG; false with one log line on failure.
    [[nodiscard]] bool savePng(const std::string& path) const;
    // RGBA PNG bytes; empty for an empty image. Does not log; any thread.
    [[nodiscard]] std::vector<std::uint8_t> encodePng() const;

    // The pixel at (x, y), y counted from the top row; (0,0,0,0) outside.
    [[nodiscard]] std::uint32_t getPixelRgba(int x, int y) const;

    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }
    [[nodiscard]] bool empty() const { return m_width == 0 || m_height == 0; }
    [[nodiscard]] const std::vector<std::uint8_t>& getData() const { return m_rgba; }
    [[nodiscard]] std::vector<std::uint8_t>& getData() { return m_rgba; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_rgba;
};

}  // namespace vl
