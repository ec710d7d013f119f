#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

class OutputTree;

// An RGBA picture owned by a Cairo image surface (y down, origin top-left,
// premultiplied in memory, straight alpha once encoded as PNG). Move-only.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    [[nodiscard]] cairo_surface_t* surface() const { return m_surface; }

    // Draws another canvas onto this one with its top-left corner at (x, y).
    void draw(const Canvas& source, double x, double y, double scale = 1.0);
    // A copy scaled by factor (rounded size, at least 1 x 1).
    [[nodiscard]] Canvas scaled(double factor) const;
    // Premultiplied alpha of a pixel, 0..255.
    [[nodiscard]] int alphaAt(int x, int y) const;

    [[nodiscard]] std::vector<std::uint8_t> encodePng() const;
    void save(OutputTree& out, const std::string& relative) const;

private:
    cairo_surface_t* m_surface = nullptr;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace contentgen
