#pragma once

#include <cstddef>
#include <cstdint>

#include "vl/base/RefPtr.h"
#include "vl/math/Color4F.h"
#include "vl/math/Rect.h"
#include "vl/render/BlendFunc.h"
#include "vl/render/Vertex.h"

namespace vl {

class Texture2D;

// What nodes draw through. Nodes compute world-space vertices in draw() and hand
// them over; the backend batches consecutive calls that share a texture, blend
// function and mask state. The engine ships an OpenGL backend (windowed or
// off-screen); logic tests run with no renderer attached at all.
//
// Coordinates are design units; the backend maps the current target's world
// rectangle (the visible area for the screen) onto its pixels.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame on the screen target, cleared to `clear`.
    virtual void beginFrame(const Color4F& clear) = 0;
    virtual void endFrame() = 0;

    // Indexed triangles. texture may be null for flat colour.
    virtual void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                               const std::uint16_t* indices, std::size_t indexCount, const BlendFunc& blend) = 0;

    // Masking (clipping nodes). pushMask starts drawing the mask shape: texels
    // whose alpha is above alphaThreshold mark the mask (1 = only the shape's
    // geometry counts). beginMaskedContent switches to drawing the clipped
    // content, which shows inside the mask, or outside it when inverted.
    // popMask restores the previous mask. Masks nest.
    virtual void pushMask(float alphaThreshold, bool inverted) = 0;
    virtual void beginMaskedContent() = 0;
    virtual void popMask() = 0;

    // Off-screen targets (render textures, transitions). Draws until the
    // matching pop go to a widthPx x heightPx image showing `worldRect`.
    // popOffscreen returns it as a texture; with readBack its pixels are also
    // copied into the texture's CPU image (for saving to a file).
    virtual void pushOffscreen(int widthPx, int heightPx, const Rect& worldRect, const Color4F& clear) = 0;
    virtual RefPtr<Texture2D> popOffscreen(bool readBack) = 0;

    // A texture is about to be destroyed: drop whatever the backend keeps for it.
    virtual void forgetTexture(const Texture2D& texture) = 0;
    // Makes the texture ready to draw now rather than at its first draw, so
    // that a loading screen can take the cost over its frames. Call it
    // outside a frame's draw.
    virtual void prepareTexture(const Texture2D& /*texture*/) {}

    // Design units that one pixel of the current target spans (the larger of
    // its two axes), so that hairlines can be kept a pixel wide. 1 when the
    // backend has no pixels.
    [[nodiscard]] virtual float getWorldUnitsPerPixel() const { return 1.f; }
};

}  // namespace vl
