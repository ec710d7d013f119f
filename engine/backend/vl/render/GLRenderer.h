#pragma once

#include <memory>
#include <string>

#include "vl/media/Image.h"
#include "vl/render/RenderStats.h"
#include "vl/render/Renderer.h"

namespace vl {

// The OpenGL backend of Renderer (GL 2.1 shaders plus framebuffer objects; see
// docs/rendering.md for why).
//
// Lifetime: made on a thread whose GL context is current (a window's through
// SDL, or an OffscreenContext); that context must stay current while the
// renderer is used and outlive it. Detach it from the director
// (Director::setRenderer(nullptr)) before destroying it; textures destroyed
// afterwards simply have nothing left to forget.
//
// Batching: consecutive drawTriangles calls that share the texture, the blend
// function and the mask state go out as one draw call. Any state change,
// mask or target change, and endFrame flush the batch.
//
// Masks use one stencil bit per nesting level (8 levels with an 8-bit
// stencil); off-screen targets carry their own stencil, so a mask started
// outside a target does not clip what is drawn into it.
class GLRenderer final : public Renderer {
public:
    // Looks up a GL entry point by name in the current context.
    using ProcLoader = void* (*)(const char* name);

    // Null, with one log line, when the context lacks an entry point or the
    // shaders do not build. The framebuffer bound at this call is the screen
    // from then on (an OffscreenContext binds its own).
    [[nodiscard]] static std::unique_ptr<GLRenderer> create(ProcLoader loader);
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // Pixels of the screen's framebuffer (window drawable or off-screen buffer).
    void setSurfaceSize(int widthPx, int heightPx);
    [[nodiscard]] int getSurfaceWidth() const;
    [[nodiscard]] int getSurfaceHeight() const;

    // Part of the surface the picture goes to, in pixels from the top-left
    // corner (a window resized to another shape shows the picture letterboxed
    // or pillarboxed); the rest is cleared to black. By default the picture
    // fills the surface.
    void setScreenViewport(int x, int y, int widthPx, int heightPx);
    void clearScreenViewport();

    // Design rectangle that the screen shows. By default each beginFrame takes
    // the director's view (GLView::getViewportInDesign); setting one here
    // overrides that until clearScreenRect().
    void setScreenRect(const Rect& worldRect);
    void clearScreenRect();

    void beginFrame(const Color4F& clear) override;
    void endFrame() override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                       const std::uint16_t* indices, std::size_t indexCount, const BlendFunc& blend) override;
    void pushMask(float alphaThreshold, bool inverted) override;
    void beginMaskedContent() override;
    void popMask() override;
    // The result draws like any straight-alpha texture: the pass keeps colour
    // premultiplied on the GPU (what blending into a transparent target
    // leaves) and draws of it with a SRC_ALPHA blend are adjusted to match.
    // The read-back image is converted to straight alpha. A pass may also run
    // between frames (a render texture drawn from a timer).
    void pushOffscreen(int widthPx, int heightPx, const Rect& worldRect, const Color4F& clear) override;
    RefPtr<Texture2D> popOffscreen(bool readBack) override;
    void forgetTexture(const Texture2D& texture) override;
    void prepareTexture(const Texture2D& texture) override;
    [[nodiscard]] float getWorldUnitsPerPixel() const override;

    // Counts of the last finished frame (set by endFrame).
    [[nodiscard]] const RenderStats& getLastFrameStats() const;
    // Counts since beginFrame, flushing the pending batch first.
    [[nodiscard]] const RenderStats& getCurrentFrameStats();

    // The screen as drawn, rows top to bottom. Call after endFrame and before
    // swapping buffers.
    [[nodiscard]] Image captureScreen();

    // Waits until everything submitted has been drawn (benchmarks).
    void finish();

    // Version, renderer and stencil depth of the context, for the log.
    [[nodiscard]] std::string describeContext() const;

    // GPU textures held right now for Texture2Ds (uploaded images and off-screen results).
    [[nodiscard]] std::size_t getTextureCount() const;
    // Every GL object the renderer holds right now, its own included (the
    // white texel, the stream buffers, off-screen passes kept for reuse).
    [[nodiscard]] GpuMemoryStats getMemoryStats() const;

private:
    class Impl;
    explicit GLRenderer(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace vl
