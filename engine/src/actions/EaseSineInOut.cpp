/*
 * Plays an inner interval action along half a cosine wave, slow at both ends.
 */
#include "vl/actions/EaseSineInOut.h"

#include <cmath>

#include "ActionFactory.h"

namespace vl {

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    auto* ease = new EaseSineInOut();
    return detail::finishCreate(ease, ease->initWithAction(action));
}

EaseSineInOut* EaseSineInOut::clone() const { return create(getInnerAction()->clone()); }

ActionEase* EaseSineInOut::reverse() const {
    ActionInterval* r = getInnerAction()->reverse();
    // The curve is symmetric about its middle, so the reverse keeps the same ease.
    return r ? EaseSineInOut::create(r) : nullptr;
}

float EaseSineInOut::ease(float t) const {
    constexpr float pi = 3.14159265358979f;
    // The cosine falls from 1 to -1, so the result rises from 0 to 1.
    return -0.5f * (std::cos(pi * t) - 1.f);
}

}  // namespace vl
