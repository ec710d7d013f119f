/*
 * Takes its target out of its parent on update.
 */
#include "vl/actions/RemoveSelf.h"

#include "ActionFactory.h"
#include "vl/scene/Node.h"

namespace vl {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->m_cleanup = cleanup;
    return detail::finishCreate(action, true);
}

RemoveSelf* RemoveSelf::clone() const { return create(m_cleanup); }

RemoveSelf* RemoveSelf::reverse() const { return nullptr; }

void RemoveSelf::update(float) {
    // Removal can stop the running action from inside, so the composite actions test their target
    // again after updating a child.
    if (Node* target = getTarget()) target->removeFromParentAndCleanup(m_cleanup);
}

}  // namespace vl
