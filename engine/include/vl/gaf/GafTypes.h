#pragma once

#include <cstdint>
#include <string>

#include "vl/math/AffineTransform.h"
#include "vl/math/Rect.h"
#include "vl/math/Vec2.h"

namespace vl {

// Plain data of a timeline animation, shared by the writer, the asset and the
// player. The file layout is described in docs/formats/gaf.md.

// A named rectangle of an atlas.
struct GafRegion {
    std::string name;
    std::uint32_t atlas = 0;
    // Pixels, origin at the atlas image's top-left corner.
    int x = 0, y = 0, width = 0, height = 0;
    // The point a part's transform places, in region pixels from the region's
    // lower-left corner.
    Vec2 pivot;
};

// A named range of frames, both ends included, frames numbered from 0.
struct GafSequence {
    std::string name;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

// One picture placed on one frame.
struct GafPart {
    std::uint32_t region = 0;
    // Region pivot space -> stage space (design units, y up).
    AffineTransform transform;
    // 0..1, multiplied with the object's displayed opacity.
    float alpha = 1.f;
};

}  // namespace vl
