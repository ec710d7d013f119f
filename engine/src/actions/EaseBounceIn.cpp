/*
 * Mirrors the bounce-out curve in time and value, so the bounces come at the start of the inner
 * action, and reversing it wraps the reversed inner action in EaseBounceOut.
 */
#include "vl/actions/EaseBounceIn.h"

#include "ActionFactory.h"
#include "vl/actions/EaseBounceOut.h"

namespace vl {

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    auto* ease = new EaseBounceIn();
    return detail::finishCreate(ease, ease->initWithAction(action));
}

EaseBounceIn* EaseBounceIn::clone() const { return create(getInnerAction()->clone()); }

ActionEase* EaseBounceIn::reverse() const {
    ActionInterval* r = getInnerAction()->reverse();
    return r ? EaseBounceOut::create(r) : nullptr;
}

float EaseBounceIn::ease(float t) const { return 1.f - EaseBounceOut::curve(1.f - t); }

}  // namespace vl
