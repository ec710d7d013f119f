/*
 * Lets its duration pass without touching the target, so the reverse is simply a new delay of
 * equal length.
 */
#include "vl/actions/DelayTime.h"

#include "ActionFactory.h"

namespace vl {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    return detail::finishCreate(action, action->initWithDuration(duration));
}

DelayTime* DelayTime::clone() const { return create(getDuration()); }

DelayTime* DelayTime::reverse() const { return create(getDuration()); }

void DelayTime::update(float) {}

}  // namespace vl
