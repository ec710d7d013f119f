#pragma once

#include "Canvas.h"

namespace contentgen {

// Full-screen backgrounds (2730 x 1536): a sunny meadow, a starry night for
// joining the dots, a kitchen shelf for the bottles, the map, the result
// stage and the mode choice sky; plus loose clouds.
class SceneArt {
public:
    static constexpr int kWidth = 2730;
    static constexpr int kHeight = 1536;

    [[nodiscard]] static Canvas meadow();
    [[nodiscard]] static Canvas nightSky();
    [[nodiscard]] static Canvas kitchen();
    [[nodiscard]] static Canvas mapBackground();
    [[nodiscard]] static Canvas celebration();
    [[nodiscard]] static Canvas chooseSky();
    [[nodiscard]] static Canvas cloud(int width, int height);
};

}  // namespace contentgen
