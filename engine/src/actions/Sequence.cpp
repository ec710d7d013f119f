#include "vl/actions/Sequence.h"

#include <cassert>

#include "ActionFactory.h"

namespace vl {

namespace {
// t arrives as a float fraction of the duration; allow for its rounding so an
// action whose share ends exactly at this step is finished now, not a frame late.
constexpr float kTimeTolerance = 1e-5f;
}  // namespace

Sequence* Sequence::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new Sequence();
    return detail::finishCreate(action, action->initWithActions(actions));
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    assert(!actions.empty() && "a sequence needs at least one action");
    if (actions.empty()) return false;
    float total = 0.f;
    m_actions.reserve(actions.size());
    m_ends.reserve(actions.size());
    for (FiniteTimeAction* a : actions) {
        assert(a && "null action in a sequence");
        if (!a) return false;
        m_actions.emplace_back(a);
        total += a->getDuration();
        m_ends.push_back(total);
    }
    return ActionInterval::initWithDuration(total);
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(m_actions.size());
    for (const auto& a : m_actions) copies.push_back(a->clone());
    return createWithActions(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(m_actions.size());
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;  // the reverses made so far are autoreleased
        reversed.push_back(r);
    }
    return createWithActions(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    if (m_current < m_actions.size() && m_currentStarted && m_actions[m_current]->getTarget()) {
        m_actions[m_current]->stop();
    }
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    const float now = t * getDuration();
    const std::size_t last = m_actions.size() - 1;
    while (m_current < m_actions.size()) {
        FiniteTimeAction* action = m_actions[m_current].get();
        if (!m_currentStarted) {
            m_currentStarted = true;
            action->startWithTarget(target);
        }
        const float begin = m_current == 0 ? 0.f : m_ends[m_current - 1];
        const float share = action->getDuration();
        const bool keepsTime = m_current == last && share > 0.f;
        if (!keepsTime && (t >= 1.f || now + kTimeTolerance >= m_ends[m_current])) {
            // Its share is over: finish it and move on to the next one.
            action->update(1.f);
            if (!getTarget()) return;  // stopped from inside (a call removed it)
            if (action->getTarget()) action->stop();
            m_currentStarted = false;
            ++m_current;
            continue;
        }
        // An instant action whose moment has not come waits (an ease can send t
        // below 0). t == 1 exactly is the end; (now - begin) / share might round
        // just below it.
        if (share > 0.f) action->update(t == 1.f ? 1.f : (now - begin) / share);
        return;
    }
}

}  // namespace vl
