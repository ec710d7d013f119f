/*
 * Changes a node's scale in a straight line from the values found at the start to a fixed end,
 * with each axis on its own.
 */
#include "vl/actions/ScaleTo.h"

#include "ActionFactory.h"
#include "vl/scene/Node.h"

namespace vl {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    return detail::finishCreate(action, action->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    setEndScale(scaleX, scaleY);
    return true;
}

// Also called by ScaleBy after the start, when its end becomes known; update reads the end afresh
// on each call.
void ScaleTo::setEndScale(float scaleX, float scaleY) {
    m_endX = scaleX;
    m_endY = scaleY;
}

ScaleTo* ScaleTo::clone() const { return create(getDuration(), m_endX, m_endY); }

// The scale before the run is unknown here, so no reverse can be built.
ScaleTo* ScaleTo::reverse() const { return nullptr; }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (Node* target = getTarget()) {
        target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
    }
}

}  // namespace vl
