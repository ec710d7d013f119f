/*
 * Holds one key code and its direction, both set only at construction.
 */
#pragma once

#include "vl/events/Event.h"
#include "vl/events/KeyCode.h"

namespace vl {

// A key going down or up.
class EventKeyboard : public Event {
public:
    // The KEYBOARD tag lets holders of a plain Event recognise this type through getType().
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), m_code(code), m_pressed(pressed) {}

    [[nodiscard]] KeyCode getKeyCode() const { return m_code; }
    [[nodiscard]] bool isPressed() const { return m_pressed; }

private:
    KeyCode m_code;
    bool m_pressed;
};

}  // namespace vl
