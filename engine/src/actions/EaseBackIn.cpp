/*
 * Warps the inner action's time so that it first backs away from its start, then speeds to its
 * end.
 */
#include "vl/actions/EaseBackIn.h"

#include "ActionFactory.h"
#include "vl/actions/EaseBackOut.h"

namespace vl {

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    auto* ease = new EaseBackIn();
    return detail::finishCreate(ease, ease->initWithAction(action));
}

EaseBackIn* EaseBackIn::clone() const { return create(getInnerAction()->clone()); }

ActionEase* EaseBackIn::reverse() const {
    ActionInterval* r = getInnerAction()->reverse();
    return r ? EaseBackOut::create(r) : nullptr;
}

float EaseBackIn::ease(float t) const {
    constexpr float overshoot = 1.70158f;
    // Negative until t reaches about 0.63: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
    return t * t * ((overshoot + 1.f) * t - overshoot);
}

}  // namespace vl
