#include "vl/actions/ActionEase.h"

#include <cassert>

namespace vl {

bool ActionEase::initWithAction(ActionInterval* action) {
    assert(action && "ease of a null action");
    if (!action || !ActionInterval::initWithDuration(action->getDuration())) return false;
    m_inner = action;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (m_inner->getTarget()) m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends are passed as they are: the curves' float arithmetic need not hit
    // 0 and 1 exactly, and the inner action must end exactly where it says.
    m_inner->update(t == 0.f || t == 1.f ? t : ease(t));
}

}  // namespace vl
