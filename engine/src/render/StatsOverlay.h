#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vl/math/Vec2.h"
#include "vl/render/Vertex.h"

namespace vl {

// The frame-rate readout: a 3x5 block font drawn as flat quads, so it needs
// neither a font file nor a texture.
class StatsOverlay {
public:
    // "59.9 FPS  12 DC": frames per second and draw calls of the last frame.
    [[nodiscard]] static std::string formatLine(float framesPerSecond, unsigned drawCalls);
    // Appends a dark backing box and the glyphs of `text`, lower-left corner at
    // `origin`, one font cell `pixel` units wide. Unknown characters leave a gap.
    static void appendText(const std::string& text, const Vec2& origin, float pixel, std::vector<Vertex>& vertices,
                           std::vector<std::uint16_t>& indices);
};

}  // namespace vl
