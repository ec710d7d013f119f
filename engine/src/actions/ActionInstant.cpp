/*
 * Finishes on its first step, whatever time has passed: marked done, then updated once with 1.
 */
#include "vl/actions/ActionInstant.h"

namespace vl {

ActionInstant* ActionInstant::reverse() const { return nullptr; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    m_done = true;
    update(1.f);
}

}  // namespace vl
