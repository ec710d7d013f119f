/*
 * Warps the inner action's time so that it runs past its end, then settles back onto it.
 */
#include "vl/actions/EaseBackOut.h"

#include "ActionFactory.h"
#include "vl/actions/EaseBackIn.h"

namespace vl {

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* ease = new EaseBackOut();
    return detail::finishCreate(ease, ease->initWithAction(action));
}

EaseBackOut* EaseBackOut::clone() const { return create(getInnerAction()->clone()); }

ActionEase* EaseBackOut::reverse() const {
    ActionInterval* r = getInnerAction()->reverse();
    return r ? EaseBackIn::create(r) : nullptr;
}

float EaseBackOut::ease(float t) const {
    constexpr float overshoot = 1.70158f;
    const float u = t - 1.f;
    // EaseBackIn's curve turned half round, 1 - in(1 - t): t = 0.5 gives about 1.088.
    return u * u * ((overshoot + 1.f) * u + overshoot) + 1.f;
}

}  // namespace vl
