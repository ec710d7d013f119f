/*
 * Base behaviour of actions: stopping clears the current target but keeps the original one, by
 * which ActionManager::removeAction finds the entry.
 */
#include "vl/actions/Action.h"

#include <cassert>

namespace vl {

Action::~Action() = default;

Action* Action::reverse() const { return nullptr; }

void Action::startWithTarget(Node* target) {
    assert(target && "an action needs a target");
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() { m_target = nullptr; }

void Action::update(float) {}

}  // namespace vl
