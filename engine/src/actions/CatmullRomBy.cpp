#include "vl/actions/CatmullRomBy.h"

#include <algorithm>
#include <cmath>

#include "ActionFactory.h"
#include "vl/scene/Node.h"

namespace vl {

namespace {
constexpr float kTension = 0.5f;

// Cardinal spline segment from p1 (s = 0) to p2 (s = 1), with p0 and p3 as the
// neighbours that shape the tangents.
Vec2 cardinal(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float s) {
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float a = kTension;
    const float w0 = -a * s3 + 2.f * a * s2 - a * s;
    const float w1 = (2.f - a) * s3 + (a - 3.f) * s2 + 1.f;
    const float w2 = (a - 2.f) * s3 + (3.f - 2.f * a) * s2 + a * s;
    const float w3 = a * s3 - a * s2;
    return p0 * w0 + p1 * w1 + p2 * w2 + p3 * w3;
}

Vec2 splineAt(const std::vector<Vec2>& points, float t) {
    const std::size_t n = points.size();
    if (n == 1) return points[0];
    const auto segments = static_cast<float>(n - 1);
    std::size_t index = 0;
    float s = 0.f;
    if (t >= 1.f) {
        index = n - 2;
        s = 1.f;
    } else if (t > 0.f) {
        const float position = t * segments;
        index = std::min(static_cast<std::size_t>(std::floor(position)), n - 2);
        s = position - static_cast<float>(index);
    } else {
        s = t * segments;  // an ease reaching below 0 extends the first segment
    }
    // End points repeat themselves as their missing neighbours.
    const Vec2& p0 = points[index == 0 ? 0 : index - 1];
    const Vec2& p1 = points[index];
    const Vec2& p2 = points[index + 1];
    const Vec2& p3 = points[std::min(index + 2, n - 1)];
    return cardinal(p0, p1, p2, p3, s);
}
}  // namespace

CatmullRomBy* CatmullRomBy::create(float duration, std::vector<Vec2> points) {
    auto* action = new CatmullRomBy();
    return detail::finishCreate(action, action->initWithDuration(duration, std::move(points)));
}

bool CatmullRomBy::initWithDuration(float duration, std::vector<Vec2> points) {
    if (points.empty() || !ActionInterval::initWithDuration(duration)) return false;
    m_points = std::move(points);
    return true;
}

CatmullRomBy* CatmullRomBy::clone() const { return create(getDuration(), m_points); }

CatmullRomBy* CatmullRomBy::reverse() const {
    // Reversed, the path must still start where the target is: re-anchor the
    // points on the last one.
    std::vector<Vec2> back(m_points.rbegin(), m_points.rend());
    const Vec2 last = m_points.back();
    for (Vec2& p : back) p -= last;
    return create(getDuration(), std::move(back));
}

void CatmullRomBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_position.reset(target->getPosition());
}

void CatmullRomBy::update(float t) {
    if (Node* target = getTarget()) m_position.apply(*target, splineAt(m_points, t));
}

}  // namespace vl
