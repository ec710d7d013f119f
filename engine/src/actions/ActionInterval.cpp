#include "vl/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

namespace vl {

namespace {
// Frame steps are sums of floats; an action counts as finished when it is
// within this many seconds of its duration, so 60 steps of 1/60 end a 1 s action
// whichever way the rounding went.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

ActionInterval* ActionInterval::reverse() const { return nullptr; }

bool ActionInterval::initWithDuration(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.f) return false;
    setDuration(seconds);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
    m_firstTick = true;
    m_done = false;
}

void ActionInterval::step(float dt) {
    if (m_firstTick) {
        m_firstTick = false;
    } else {
        m_elapsed += static_cast<double>(std::max(dt, 0.f));
    }
    const double duration = getDuration();
    float t = 1.f;
    if (m_elapsed + kTimeTolerance < duration) {
        t = std::clamp(static_cast<float>(m_elapsed / duration), 0.f, 1.f);
    } else {
        m_done = true;
    }
    update(t);
}

bool ActionInterval::isDone() const { return m_done; }

}  // namespace vl
