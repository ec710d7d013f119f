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
    // The stages' backgrounds go on this far beyond each side of the design
    // width, so a screen up to 21:9 (3584 x 1536) is covered without scaling
    // the picture up and cutting off its top.
    static constexpr int kStageBleed = 427;

    // `bleed` widens the picture on both sides; what is drawn inside the
    // design width stays where it is.
    [[nodiscard]] static Canvas meadow(int bleed = 0);
    [[nodiscard]] static Canvas nightSky(int bleed = 0);
    [[nodiscard]] static Canvas kitchen(int bleed = 0);
    [[nodiscard]] static Canvas mapBackground();
    [[nodiscard]] static Canvas celebration();
    [[nodiscard]] static Canvas chooseSky();
    [[nodiscard]] static Canvas cloud(int width, int height);
};

}  // namespace contentgen
