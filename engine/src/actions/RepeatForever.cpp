/*
 * Restarts an interval action each time it ends, until it is stopped. It derives from the time
 * passed how far the inner action is, and drives it through update rather than step. Time left
 * over at the end of a round counts toward the next, so the loop keeps its pace at uneven frame
 * rates.
 */
#include "vl/actions/RepeatForever.h"

#include <algorithm>
#include <cassert>

#include "ActionFactory.h"

namespace vl {

namespace {
// Allows for float frame steps (see ActionInterval).
constexpr double kTimeTolerance = 1e-5;
}  // namespace

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    return detail::finishCreate(repeat, repeat->initWithAction(action));
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    assert(action && "repeat of a null action");
    if (!action) return false;
    m_inner = action;
    return true;
}

RepeatForever* RepeatForever::clone() const { return create(m_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0;
    m_firstTick = true;
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (m_inner->getTarget()) m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!getTarget()) return;
    // Like an interval action, the first step shows the start and ignores the
    // time that passed before the action existed.
    if (m_firstTick) {
        m_firstTick = false;
    } else {
        // A negative step counts as zero, so time does not run backwards.
        m_elapsed += static_cast<double>(std::max(dt, 0.f));
    }
    const double duration = m_inner->getDuration();
    // Without a duration one round is played per step; the loop below would not end, since
    // subtracting zero makes no progress.
    if (duration <= 0.0) {
        m_inner->update(1.f);
        if (!getTarget()) return;
        if (m_inner->getTarget()) m_inner->stop();
        m_inner->startWithTarget(getTarget());
        return;
    }
    while (m_elapsed + kTimeTolerance >= duration) {
        m_inner->update(1.f);
        if (!getTarget()) return;  // stopped from inside
        if (m_inner->getTarget()) m_inner->stop();
        // With a duration of 0.5 and 1.2 elapsed, two rounds end and 0.2 remains, so the inner
        // action gets 0.4. The tolerance can end a round slightly early, hence the floor at zero.
        m_elapsed = std::max(0.0, m_elapsed - duration);
        m_inner->startWithTarget(getTarget());
    }
    m_inner->update(static_cast<float>(m_elapsed / duration));
}

}  // namespace vl
