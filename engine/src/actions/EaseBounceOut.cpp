/*
 * Plays an inner interval action so that it reaches its end early and bounces there; EaseBounceIn
 * shares the same static curve.
 */
#include "vl/actions/EaseBounceOut.h"

#include "ActionFactory.h"
#include "vl/actions/EaseBounceIn.h"

namespace vl {

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    auto* ease = new EaseBounceOut();
    return detail::finishCreate(ease, ease->initWithAction(action));
}

EaseBounceOut* EaseBounceOut::clone() const { return create(getInnerAction()->clone()); }

ActionEase* EaseBounceOut::reverse() const {
    ActionInterval* r = getInnerAction()->reverse();
    return r ? EaseBounceIn::create(r) : nullptr;
}

float EaseBounceOut::ease(float t) const { return curve(t); }

float EaseBounceOut::curve(float t) {
    // Four parabolas of decreasing height, each touching 1 where the next begins.
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return k * t * t;
    if (t < 2.f / d) {
        // The vertex lies midway between 1/2.75 and 2/2.75, where the value dips to 0.75. At
        // either edge u is 0.5/2.75 in size, so k * u * u adds back 0.25.
        const float u = t - 1.5f / d;
        return k * u * u + 0.75f;
    }
    if (t < 2.5f / d) {
        const float u = t - 2.25f / d;
        return k * u * u + 0.9375f;
    }
    const float u = t - 2.625f / d;
    return k * u * u + 0.984375f;
}

}  // namespace vl
