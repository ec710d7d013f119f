#pragma once

namespace vl {

// One-time set-up of what drawing animations needs from the renderer.
//
// Animation parts are drawn as ordinary textured, coloured triangles through
// the Renderer, so there is nothing to compile; the call is kept so that game
// code has one place to prepare animation drawing, and it records that it ran.
class GafShaderManager {
public:
    // Safe to call more than once; with reinitialize false later calls do nothing.
    static void initialize(bool reinitialize);
    [[nodiscard]] static bool isInitialized();
};

}  // namespace vl
