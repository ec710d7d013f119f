#include "vl/actions/StackedPosition.h"

#include "vl/scene/Node.h"

namespace vl {

void StackedPosition::reset(const Vec2& position) {
    m_start = position;
    m_previous = position;
}

void StackedPosition::apply(Node& target, const Vec2& offset) {
    m_start += target.getPosition() - m_previous;
    target.setPosition(m_start + offset);
    // Read back rather than remember what was asked: a node that adjusts its
    // position (clamping, physics) must not make the start drift.
    m_previous = target.getPosition();
}

}  // namespace vl
