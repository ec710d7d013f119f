/*
 * Fades a node up to opacity 255 by giving FadeTo a fixed end; its reverse is a FadeOut of equal
 * duration.
 */
#include "vl/actions/FadeIn.h"

#include "ActionFactory.h"
#include "vl/actions/FadeOut.h"

namespace vl {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    return detail::finishCreate(action, action->initWithDuration(duration, 255));
}

FadeIn* FadeIn::clone() const { return create(getDuration()); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

}  // namespace vl
