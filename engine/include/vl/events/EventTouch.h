#pragma once

#include <vector>

#include "vl/events/Event.h"

namespace vl {

class Touch;

// A touch phase for one or more fingers.
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), m_code(code), m_touches(std::move(touches)) {}

    [[nodiscard]] EventCode getEventCode() const { return m_code; }
    // The touches of this phase (not owned).
    [[nodiscard]] const std::vector<Touch*>& getTouches() const { return m_touches; }

private:
    EventCode m_code;
    std::vector<Touch*> m_touches;
};

}  // namespace vl
