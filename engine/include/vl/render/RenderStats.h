#pragma once

namespace vl {

// What one frame cost the renderer.
struct RenderStats {
    unsigned drawCalls = 0;       // draw calls after batching
    unsigned triangles = 0;
    unsigned submissions = 0;     // drawTriangles calls before batching
    unsigned textureUploads = 0;  // images sent to the GPU this frame
    unsigned offscreenPasses = 0;
};

}  // namespace vl
