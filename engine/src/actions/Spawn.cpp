/*
 * Runs several actions side by side on one target, lasting as long as the longest. Starting the
 * spawn starts every child, and update turns the spawn's fraction into seconds and then into each
 * child's own fraction. A child that ends early gets its final update once and is stopped, while
 * m_finished keeps later updates away from it.
 */
#include "vl/actions/Spawn.h"

#include <algorithm>
#include <cassert>

#include "ActionFactory.h"

namespace vl {

namespace {
// Allows for the rounding of t (see Sequence).
constexpr float kTimeTolerance = 1e-5f;
}  // namespace

Spawn* Spawn::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new Spawn();
    return detail::finishCreate(action, action->initWithActions(actions));
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    assert(!actions.empty() && "a spawn needs at least one action");
    if (actions.empty()) return false;
    float longest = 0.f;
    m_actions.reserve(actions.size());
    for (FiniteTimeAction* a : actions) {
        assert(a && "null action in a spawn");
        if (!a) return false;
        m_actions.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    m_finished.assign(m_actions.size(), false);
    return ActionInterval::initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(m_actions.size());
    for (const auto& a : m_actions) copies.push_back(a->clone());
    return createWithActions(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(m_actions.size());
    for (const auto& a : m_actions) {
        FiniteTimeAction* r = a->reverse();
        // One child without a reverse makes the whole spawn irreversible.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return createWithActions(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_finished.assign(m_actions.size(), false);
    for (const auto& a : m_actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (const auto& a : m_actions) {
        if (a->getTarget()) a->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!getTarget()) return;
    const float duration = getDuration();
    const float now = t * duration;
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* action = m_actions[i].get();
        const float share = action->getDuration();
        // Asking for share > 0 sends instant actions to the next branch, even in a spawn of length
        // 0, so they fire once.
        if (share >= duration && share > 0.f) {
            // As long as the spawn: same clock, stopped with the spawn.
            action->update(t);
        } else if (t >= 1.f || now + kTimeTolerance >= share) {
            action->update(1.f);
            // In a 2 s spawn, a 0.5 s child gets 0.4 at t = 0.1 and finishes at t = 0.25. The flag
            // holds even if an ease later lowers t.
            m_finished[i] = true;
            // The update may have stopped the spawn, and with it this child.
            if (getTarget() && action->getTarget()) action->stop();
        } else if (share > 0.f) {
            action->update(now / share);
        }                          // else an instant action before t = 0 (an ease pulling back) waits
        if (!getTarget()) return;  // stopped from inside
    }
}

}  // namespace vl
