#include "vl/actions/BezierBy.h"

#include "ActionFactory.h"
#include "vl/scene/Node.h"

namespace vl {

namespace {
// Cubic Bézier from the origin through control points c1, c2 to e.
Vec2 bezierAt(const BezierConfig& c, float t) {
    const float u = 1.f - t;
    const float b1 = 3.f * u * u * t;
    const float b2 = 3.f * u * t * t;
    const float b3 = t * t * t;
    return c.controlPoint1 * b1 + c.controlPoint2 * b2 + c.endPosition * b3;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new BezierBy();
    return detail::finishCreate(action, action->initWithDuration(duration, config));
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    m_config = config;
    return true;
}

BezierBy* BezierBy::clone() const { return create(getDuration(), m_config); }

BezierBy* BezierBy::reverse() const {
    // Seen from the end point, the curve back has the control points swapped.
    const BezierConfig back{m_config.controlPoint2 - m_config.endPosition,
                            m_config.controlPoint1 - m_config.endPosition, -m_config.endPosition};
    return create(getDuration(), back);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_position.reset(target->getPosition());
}

void BezierBy::update(float t) {
    if (Node* target = getTarget()) m_position.apply(*target, bezierAt(m_config, t));
}

}  // namespace vl
