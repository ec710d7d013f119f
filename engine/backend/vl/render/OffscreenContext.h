#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct osmesa_context;

namespace vl {

// An OpenGL context with no window and no display (Mesa's OSMesa, software
// rasterised): headless renders for tests, benchmarks and `--headless` runs.
// RGBA colour, 24-bit depth, 8-bit stencil, compatibility profile.
//
// The context is current on the creating thread after create(); GLRenderer
// objects made on it must be destroyed before it.
class OffscreenContext {
public:
    // Null, with one log line, when Mesa cannot make the context.
    [[nodiscard]] static std::unique_ptr<OffscreenContext> create(int widthPx, int heightPx);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Makes the context current on this thread again.
    [[nodiscard]] bool makeCurrent();
    // New surface size (pixels are lost); makes the context current.
    [[nodiscard]] bool resize(int widthPx, int heightPx);
    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }

    // GL entry points of OSMesa contexts; matches GLRenderer::ProcLoader.
    [[nodiscard]] static void* getProcAddress(const char* name);

private:
    OffscreenContext() = default;

    osmesa_context* m_context = nullptr;
    std::vector<std::uint32_t> m_buffer;  // the colour buffer OSMesa draws into
    int m_width = 0;
    int m_height = 0;
};

}  // namespace vl
