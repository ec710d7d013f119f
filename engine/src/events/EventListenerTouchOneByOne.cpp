/*
 * Creates autoreleased touch listeners, copies them with their handlers, and tells whether a
 * listener holds a given touch.
 */
#include "vl/events/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace vl {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

// The claimed touches are not copied, so a clone made in the middle of a touch holds no claim on
// it.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    EventListenerTouchOneByOne* copy = create();
    copy->copySettingsFrom(*this);
    copy->m_swallowTouches = m_swallowTouches;
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    return copy;
}

// Compares by object identity, not by touch id.
bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::any_of(m_claimedTouches.begin(), m_claimedTouches.end(),
                       [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
}

}  // namespace vl
