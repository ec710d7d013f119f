/*
 * Tracks one touch: each move saves the old location as previous; the start stays put.
 */
#include "vl/events/Touch.h"

namespace vl {

Touch::Touch(int id, const Vec2& location)
    : m_id(id), m_location(location), m_previousLocation(location), m_startLocation(location) {}

void Touch::moveTo(const Vec2& location) {
    m_previousLocation = m_location;
    m_location = location;
}

}  // namespace vl
