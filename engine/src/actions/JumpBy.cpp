/*
 * Moves a node by a relative offset while it hops a given number of times, adding the hops to the
 * vertical part of the path.
 */
#include "vl/actions/JumpBy.h"

#include <cmath>

#include "ActionFactory.h"
#include "vl/scene/Node.h"

namespace vl {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    return detail::finishCreate(action, action->initWithDuration(duration, delta, height, jumps));
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    // Zero hops would leave no arc to follow, so that is refused.
    if (jumps < 1 || !ActionInterval::initWithDuration(duration)) return false;
    m_delta = delta;
    m_height = height;
    m_jumps = jumps;
    return true;
}

JumpBy* JumpBy::clone() const { return create(getDuration(), m_delta, m_height, m_jumps); }

// Only the offset is negated; the height keeps its sign so the way back arcs in the same
// direction.
JumpBy* JumpBy::reverse() const { return create(getDuration(), -m_delta, m_height, m_jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_position.reset(target->getPosition());
}

void JumpBy::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    // Phase within the current hop; each hop is the parabola 4h * f * (1 - f).
    const float hops = t * static_cast<float>(m_jumps);
    // With 2 jumps, t = 0.25 gives f = 0.5 and the full height; t = 1 gives f = 0, so the node
    // lands exactly on the offset.
    const float f = hops - std::floor(hops);
    const float lift = m_height * 4.f * f * (1.f - f);
    m_position.apply(*target, Vec2{m_delta.x * t, m_delta.y * t + lift});
}

}  // namespace vl
