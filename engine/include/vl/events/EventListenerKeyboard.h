#pragma once

#include <functional>

#include "vl/events/EventListener.h"
#include "vl/events/KeyCode.h"

namespace vl {

class Event;

// Key presses and releases. Every available keyboard listener hears every
// key, in dispatch order, until one calls Event::stopPropagation().
class EventListenerKeyboard : public EventListener {
public:
    using KeyCallback = std::function<void(KeyCode, Event*)>;

    // Autoreleased.
    [[nodiscard]] static EventListenerKeyboard* create();
    [[nodiscard]] EventListenerKeyboard* clone() const override;

    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;

protected:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

}  // namespace vl
