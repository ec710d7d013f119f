#include "vl/actions/CatmullRomTo.h"

#include "ActionFactory.h"
#include "vl/scene/Node.h"

namespace vl {

CatmullRomTo* CatmullRomTo::create(float duration, std::vector<Vec2> points) {
    auto* action = new CatmullRomTo();
    return detail::finishCreate(action, action->initWithDuration(duration, std::move(points)));
}

bool CatmullRomTo::initWithDuration(float duration, std::vector<Vec2> points) {
    if (!CatmullRomBy::initWithDuration(duration, points)) return false;
    m_absolute = std::move(points);
    return true;
}

CatmullRomTo* CatmullRomTo::clone() const { return create(getDuration(), m_absolute); }

CatmullRomTo* CatmullRomTo::reverse() const {
    return create(getDuration(), std::vector<Vec2>(m_absolute.rbegin(), m_absolute.rend()));
}

void CatmullRomTo::startWithTarget(Node* target) {
    CatmullRomBy::startWithTarget(target);
    // The spline's weights sum to one, so shifting every point by the start
    // shifts the curve: the relative form draws the same absolute path.
    const Vec2 start = target->getPosition();
    std::vector<Vec2> relative = m_absolute;
    for (Vec2& p : relative) p -= start;
    setPoints(std::move(relative));
}

}  // namespace vl
