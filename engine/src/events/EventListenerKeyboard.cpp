/*
 * Creates keyboard listeners that are handed to autorelease at once, and copies of them carrying
 * the shared settings and both key handlers.
 */
#include "vl/events/EventListenerKeyboard.h"

namespace vl {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    EventListenerKeyboard* copy = create();
    copy->copySettingsFrom(*this);
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

}  // namespace vl
