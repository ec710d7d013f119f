/*
 * Turns a node by a relative angle in degrees, measured from its rotation at the start; the
 * reverse negates the angle.
 */
#include "vl/actions/RotateBy.h"

#include "ActionFactory.h"
#include "vl/scene/Node.h"

namespace vl {

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* action = new RotateBy();
    return detail::finishCreate(action, action->initWithDuration(duration, deltaDegrees));
}

bool RotateBy::initWithDuration(float duration, float deltaDegrees) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    m_delta = deltaDegrees;
    return true;
}

RotateBy* RotateBy::clone() const { return create(getDuration(), m_delta); }

RotateBy* RotateBy::reverse() const { return create(getDuration(), -m_delta); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    // Set from the stored start, so rounding does not build up over the steps. A rotation set
    // elsewhere during the run is overwritten, unlike positions in MoveBy.
    if (Node* target = getTarget()) target->setRotation(m_start + m_delta * t);
}

}  // namespace vl
