#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct osmesa_context;

namespace vl {

struct GLFunctions;

// An OpenGL context with no window and no display (Mesa's OSMesa, software
// rasterised): headless renders for tests, benchmarks and `--headless` runs.
// RGBA colour, 24-bit depth, 8-bit stencil, compatibility profile.
//
// The picture lives in a framebuffer object of the context's own, bound when
// the context is made current: OSMesa would copy its own buffer into memory
// at every flush, which nothing here reads (captures read GL). A GLRenderer
// made on the context takes that framebuffer as its screen.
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

    // The framebuffer object holding the picture (0 when the context has no
    // framebuffer objects and draws into OSMesa's own buffer).
    [[nodiscard]] unsigned getFramebuffer() const { return m_framebuffer; }

private:
    OffscreenContext() = default;
    bool makeFramebuffer();
    void deleteFramebuffer();

    osmesa_context* m_context = nullptr;
    std::vector<std::uint32_t>
        m_buffer;                       // OSMesa's colour buffer (1 x 1 while the framebuffer object holds the picture)
    std::unique_ptr<GLFunctions> m_gl;  // loaded with the framebuffer object
    unsigned m_framebuffer = 0;
    unsigned m_colorBuffer = 0;
    unsigned m_depthStencil = 0;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace vl
