#pragma once

#include "AnimationBuilder.h"

namespace contentgen {

// The expression animation that sits on every element: idle ("daiji"),
// delight ("chenggong"), sulk ("shibai"), pulling a face ("guilian"), being
// dragged ("tuodong") and surprise ("jingya"). Stage 240 x 240 with the face
// centred; the actor files scale and shift it onto each shape.
class FaceArt {
public:
    static constexpr double kFrameRate = 24.0;
    [[nodiscard]] static AnimationBuilder build();
};

}  // namespace contentgen
