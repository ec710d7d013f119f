/*
 * Hops to an absolute position by working out, at the start, the offset that JumpBy then plays.
 */
#include "vl/actions/JumpTo.h"

#include "ActionFactory.h"
#include "vl/scene/Node.h"

namespace vl {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    return detail::finishCreate(action, action->initWithDuration(duration, position, height, jumps));
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    // The zero offset is a placeholder until startWithTarget sets the real one.
    if (!JumpBy::initWithDuration(duration, Vec2::ZERO, height, jumps)) return false;
    m_end = position;
    return true;
}

JumpTo* JumpTo::clone() const { return create(getDuration(), m_end, getHeight(), getJumps()); }

JumpTo* JumpTo::reverse() const { return nullptr; }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Computed on each start, so a repeated run measures from wherever the node is then.
    setDelta(m_end - target->getPosition());
}

}  // namespace vl
