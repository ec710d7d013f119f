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
    // The widest screen the backgrounds are made for, in design units: 2560 x
    // 1080 shown 1536 high. A background goes on this far beyond each side of
    // the design width, so such a screen is covered without scaling the
    // picture up and cutting off its top and bottom.
    static constexpr int kWidestScreen = 3642;
    static constexpr int kSideBleed = (kWidestScreen - kWidth) / 2;
    // What a 4:3 screen (2048 x 1536) shows of the design width: the things a
    // child should see whole (sun, moon, window) stay inside it.
    static constexpr int kNarrowLeft = (kWidth - 2048) / 2;
    static constexpr int kNarrowRight = kWidth - kNarrowLeft;

    // `bleed` widens the picture on both sides; what is drawn inside the
    // design width stays where it is.
    // `sunX`: the sun's centre; the home's peeks out from behind its big cloud.
    static constexpr double kHomeSunX = 650;
    [[nodiscard]] static Canvas meadow(int bleed = 0, double sunX = kHomeSunX);
    [[nodiscard]] static Canvas nightSky(int bleed = 0);
    [[nodiscard]] static Canvas kitchen(int bleed = 0);
    [[nodiscard]] static Canvas mapBackground(int bleed = 0);
    [[nodiscard]] static Canvas celebration(int bleed = 0);
    [[nodiscard]] static Canvas chooseSky(int bleed = 0);
    [[nodiscard]] static Canvas cloud(int width, int height);
};

}  // namespace contentgen
