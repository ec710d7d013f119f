#pragma once

#include "AnimationBuilder.h"
#include "CharacterArt.h"

namespace contentgen {

// Character animations that more than one screen uses: the home screens'
// visitors and the result screens' cheering friends.
class CharacterAnimations {
public:
    // Walks in from fromX away, idles ("standby"), acts ("trigger"), jumps
    // for joy ("trigger2") and walks out ("exitScene"); 420 x 460 stage with
    // the feet at (210, 0).
    [[nodiscard]] static AnimationBuilder visitor(Character who, double fromX);
    // "standby" and a cheer per star level ("oneStar", "twoStar",
    // "threeStar", "threeStar2") on a 2730 x 1536 stage, feet at (feetX, 70).
    [[nodiscard]] static AnimationBuilder cheering(Character who, double feetX);
};

}  // namespace contentgen
