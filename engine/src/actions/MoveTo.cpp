/*
 * Moves a node to an absolute position by turning it into a MoveBy offset at the start.
 */
#include "vl/actions/MoveTo.h"

#include "ActionFactory.h"
#include "vl/scene/Node.h"

namespace vl {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    return detail::finishCreate(action, action->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    // The offset stays zero until startWithTarget knows where the node is.
    if (!MoveBy::initWithDuration(duration, Vec2::ZERO)) return false;
    m_end = position;
    return true;
}

// Copies the destination, not the offset, which belongs to one run.
MoveTo* MoveTo::clone() const { return create(getDuration(), m_end); }

MoveTo* MoveTo::reverse() const { return nullptr; }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    setDelta(m_end - target->getPosition());
}

}  // namespace vl
