/*
 * Fades a node down to opacity 0 by giving FadeTo a fixed end; its reverse is a FadeIn of equal
 * duration.
 */
#include "vl/actions/FadeOut.h"

#include "ActionFactory.h"
#include "vl/actions/FadeIn.h"

namespace vl {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    return detail::finishCreate(action, action->initWithDuration(duration, 0));
}

FadeOut* FadeOut::clone() const { return create(getDuration()); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

}  // namespace vl
