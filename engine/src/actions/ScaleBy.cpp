/*
 * Multiplies a node's scale by a factor for each axis, leaving the interpolation to ScaleTo.
 */
#include "vl/actions/ScaleBy.h"

#include "ActionFactory.h"
#include "vl/scene/Node.h"

namespace vl {

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    return detail::finishCreate(action, action->initWithFactors(duration, factorX, factorY));
}

bool ScaleBy::initWithFactors(float duration, float factorX, float factorY) {
    // The end scale of 1 is a placeholder until the start scale is known.
    if (!ScaleTo::initWithDuration(duration, 1.f, 1.f)) return false;
    m_factorX = factorX;
    m_factorY = factorY;
    return true;
}

ScaleBy* ScaleBy::clone() const { return create(getDuration(), m_factorX, m_factorY); }

ScaleBy* ScaleBy::reverse() const {
    // Scaling by zero loses the size it came from.
    if (m_factorX == 0.f || m_factorY == 0.f) return nullptr;
    // A factor of 2 is undone by 0.5.
    return create(getDuration(), 1.f / m_factorX, 1.f / m_factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The base start must run first, since it reads the start scale multiplied here; a start of 3
    // and a factor of 2 end at 6.
    setEndScale(getStartScaleX() * m_factorX, getStartScaleY() * m_factorY);
}

}  // namespace vl
