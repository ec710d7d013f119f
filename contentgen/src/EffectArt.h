#pragma once

#include "AnimationBuilder.h"

namespace contentgen {

// Effect animations: the element explosion ("bomp", then "move" while it
// flies to the gauge), the sparkle left behind, the demonstration hand and
// finger, and the star sparkle. Each is built around a given stage point so
// that it lands where the scene that plays it expects it.
class EffectArt {
public:
    [[nodiscard]] static AnimationBuilder explosion(int colour);
    [[nodiscard]] static AnimationBuilder sparkle(double cx, double cy, bool looped);
    // The pointing hand, its fingertip at (tipX, tipY), tapping once.
    [[nodiscard]] static AnimationBuilder tapHand(double tipX, double tipY);
    // The finger of the dots and sorting games: "chuxian" appears, "statetwo"
    // presses and drags, "xiaoshi" fades away; tip at (tipX, tipY).
    [[nodiscard]] static AnimationBuilder finger(double tipX, double tipY);
    // A burst of confetti and stars around (cx, cy), looped.
    [[nodiscard]] static AnimationBuilder burst(double cx, double cy, int variant);
    [[nodiscard]] static Canvas particleTexture(bool starShaped);
};

}  // namespace contentgen
