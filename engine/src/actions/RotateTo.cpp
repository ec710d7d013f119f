/*
 * Turns a node to an absolute angle in degrees by the shorter way round, which is chosen anew on
 * each start.
 */
#include "vl/actions/RotateTo.h"

#include <cmath>

#include "ActionFactory.h"
#include "vl/scene/Node.h"

namespace vl {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    return detail::finishCreate(action, action->initWithDuration(duration, degrees));
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    m_end = degrees;
    return true;
}

RotateTo* RotateTo::clone() const { return create(getDuration(), m_end); }

RotateTo* RotateTo::reverse() const { return nullptr; }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    // The start stays as it is (no visible snap); only the turn is folded into
    // (-180, 180].
    float delta = std::fmod(m_end - m_start, 360.f);
    // The fmod result keeps the sign of its input, so both ends need a correction. From 350 to 10
    // the difference is -340, which becomes 20; the node ends at 370, the same direction as 10.
    if (delta > 180.f) delta -= 360.f;
    if (delta <= -180.f) delta += 360.f;
    m_delta = delta;
}

void RotateTo::update(float t) {
    if (Node* target = getTarget()) target->setRotation(m_start + m_delta * t);
}

}  // namespace vl
