/*
 * Wraps a Cairo ARGB32 image surface as a movable picture that can be composited, rescaled, probed
 * for alpha and encoded as PNG. Each draw opens a short-lived context on the target surface,
 * scaling is such a draw into a new canvas, and saving hands the encoded bytes to the output tree.
 * A moved-from canvas has no surface, so only destroy it or assign to it.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "OutputTree.h"

namespace contentgen {

// Stores the same clamped size it gives Cairo, so bounds checks on the members match the pixel
// buffer.
Canvas::Canvas(int width, int height)
    : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1))),
      m_width(std::max(width, 1)),
      m_height(std::max(height, 1)) {}

Canvas::~Canvas() {
    if (m_surface != nullptr) {
        cairo_surface_destroy(m_surface);
    }
}

Canvas::Canvas(Canvas&& other) noexcept
    : m_surface(std::exchange(other.m_surface, nullptr)), m_width(other.m_width), m_height(other.m_height) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        if (m_surface != nullptr) {
            cairo_surface_destroy(m_surface);
        }
        m_surface = std::exchange(other.m_surface, nullptr);
        m_width = other.m_width;
        m_height = other.m_height;
    }
    return *this;
}

void Canvas::draw(const Canvas& source, double x, double y, double scale) {
    cairo_t* cr = cairo_create(m_surface);
    // Translating before scaling keeps (x, y) in target pixels: at scale 0.5 a corner asked for at
    // (100, 40) lands there, not at (50, 20).
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, source.surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

Canvas Canvas::scaled(double factor) const {
    Canvas out(static_cast<int>(std::lround(m_width * factor)), static_cast<int>(std::lround(m_height * factor)));
    out.draw(*this, 0, 0, factor);
    return out;
}

int Canvas::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return 0;
    }
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    std::uint32_t pixel = 0;
    // ARGB32 pixels are native-endian 32-bit words, so reading the four bytes as one integer puts
    // alpha in the top 8 bits on any machine.
    std::copy_n(data + y * stride + x * 4, 4, reinterpret_cast<unsigned char*>(&pixel));
    return static_cast<int>(pixel >> 24);
}

namespace {
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::vector<std::uint8_t> Canvas::encodePng() const {
    std::vector<std::uint8_t> bytes;
    cairo_surface_flush(m_surface);
    cairo_surface_write_to_png_stream(m_surface, appendBytes, &bytes);
    return bytes;
}

void Canvas::save(OutputTree& out, const std::string& relative) const { out.writeBytes(relative, encodePng()); }

}  // namespace contentgen
