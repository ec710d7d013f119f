/*
 * Follows a curve given in absolute positions by converting it, at each start, to the relative
 * form that BezierBy runs.
 */
#include "vl/actions/BezierTo.h"

#include "ActionFactory.h"
#include "vl/scene/Node.h"

namespace vl {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new BezierTo();
    return detail::finishCreate(action, action->initWithDuration(duration, config));
}

bool BezierTo::initWithDuration(float duration, const BezierConfig& config) {
    // Only the duration counts here; startWithTarget replaces the empty config.
    if (!BezierBy::initWithDuration(duration, BezierConfig{})) return false;
    m_absolute = config;
    return true;
}

BezierTo* BezierTo::clone() const { return create(getDuration(), m_absolute); }

BezierTo* BezierTo::reverse() const { return nullptr; }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    const Vec2 start = target->getPosition();
    // Started at (10, 0), an absolute end of (30, 5) becomes the offset (20, 5).
    setConfig(BezierConfig{m_absolute.controlPoint1 - start, m_absolute.controlPoint2 - start,
                           m_absolute.endPosition - start});
}

}  // namespace vl
