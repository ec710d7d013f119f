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

    // Decoding fails with one log line naming the file and the reason.
    [[nodiscard]] static std::optional<Image> fromPngFile(const std::string& path);
    [[nodiscard]] static std::optional<Image> fromPngData(const std::uint8_t* data, std::size_t size,
                                                          const std::string& nameForLog);
    [[nodiscard]] bool savePng(const std::string& path) const;
    [[nodiscard]] std::vector<std::uint8_t> encodePng() const;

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
