/*
 * Moves a node by a relative offset, which can be negated for the reverse.
 */
#include "vl/actions/MoveBy.h"

#include "ActionFactory.h"
#include "vl/scene/Node.h"

namespace vl {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    return detail::finishCreate(action, action->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    m_delta = delta;
    return true;
}

MoveBy* MoveBy::clone() const { return create(getDuration(), m_delta); }

MoveBy* MoveBy::reverse() const { return create(getDuration(), -m_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Must happen on each start, because apply measures outside moves from the position stored
    // here.
    m_position.reset(target->getPosition());
}

void MoveBy::update(float t) {
    // The offset counts from the start, not from the last step, so steps do not add up.
    if (Node* target = getTarget()) m_position.apply(*target, m_delta * t);
}

}  // namespace vl
