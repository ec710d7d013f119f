#pragma once

#include <cstddef>

namespace vl {

// What one frame cost the renderer.
struct RenderStats {
    unsigned drawCalls = 0;  // draw calls after batching
    unsigned triangles = 0;
    unsigned submissions = 0;     // drawTriangles calls before batching
    unsigned textureUploads = 0;  // images sent to the GPU this frame
    unsigned offscreenPasses = 0;
};

// GL objects a renderer holds right now, and the bytes of their storage
// (what the driver keeps for them: 4 bytes a texel for colour and for
// depth-stencil).
struct GpuMemoryStats {
    std::size_t textures = 0;
    std::size_t textureBytes = 0;
    std::size_t framebuffers = 0;
    std::size_t renderbuffers = 0;
    std::size_t renderbufferBytes = 0;
    std::size_t buffers = 0;

    [[nodiscard]] std::size_t totalBytes() const { return textureBytes + renderbufferBytes; }
    bool operator==(const GpuMemoryStats&) const = default;
};

}  // namespace vl
