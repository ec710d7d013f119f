#pragma once

#include "vl/math/Color4B.h"
#include "vl/math/Vec2.h"

namespace vl {

// One vertex handed to the renderer: world (design-unit) position, colour
// multiplied with the texel, texture coordinates in 0..1 (v = 0 at the top row).
struct Vertex {
    Vec2 position;
    Color4B color;
    float u = 0.f;
    float v = 0.f;
};

}  // namespace vl
