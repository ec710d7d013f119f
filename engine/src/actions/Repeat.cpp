/*
 * Plays a finite action a fixed number of times within one interval. The update turns t into a
 * count of rounds, finishes each round that is due, and then passes the remaining fraction to the
 * inner action. The number of finished rounds is kept between updates and reset on each start.
 */
#include "vl/actions/Repeat.h"

#include <cassert>

#include "ActionFactory.h"

namespace vl {

namespace {
// Allows for the rounding of t (see Sequence).
constexpr float kRoundTolerance = 1e-5f;
}  // namespace

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new Repeat();
    return detail::finishCreate(repeat, repeat->initWithAction(action, times));
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    assert(action && "repeat of a null action");
    if (!action || times == 0) return false;
    m_inner = action;
    m_times = times;
    return ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const { return create(m_inner->clone(), m_times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = m_inner->reverse();
    return r ? create(r, m_times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_inner->startWithTarget(target);
}

void Repeat::stop() {
    // The inner action may have stopped already, so it is stopped only while it has a target.
    if (m_inner->getTarget()) m_inner->stop();
    ActionInterval::stop();
}

// Returns false if the final update stopped the whole repeat, in which case the caller must touch
// nothing more.
bool Repeat::finishRound() {
    m_inner->update(1.f);
    if (!getTarget()) return false;
    if (m_inner->getTarget()) m_inner->stop();
    ++m_completed;
    if (m_completed < m_times) m_inner->startWithTarget(getTarget());
    return true;
}

void Repeat::update(float t) {
    if (!getTarget()) return;
    if (m_inner->getDuration() <= 0.f) {
        // Rounds without duration all happen at once.
        while (m_completed < m_times) {
            if (!finishRound()) return;
        }
        return;
    }
    const float rounds = t * static_cast<float>(m_times);
    // With 3 rounds, t = 0.7 gives 2.1: two rounds are finished and the inner action gets 0.1.
    // Testing t >= 1 makes sure rounding cannot leave the last round open.
    while (m_completed < m_times && (t >= 1.f || rounds + kRoundTolerance >= static_cast<float>(m_completed + 1))) {
        if (!finishRound()) return;
    }
    if (m_completed < m_times) m_inner->update(rounds - static_cast<float>(m_completed));
}

}  // namespace vl
