/*
 * Makes its target invisible on update, whatever the time value, and reverses to a Show; without a
 * target it does nothing.
 */
#include "vl/actions/Hide.h"

#include "ActionFactory.h"
#include "vl/actions/Show.h"
#include "vl/scene/Node.h"

namespace vl {

Hide* Hide::create() { return detail::finishCreate(new Hide(), true); }

Hide* Hide::clone() const { return create(); }

ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float) {
    if (Node* target = getTarget()) target->setVisible(false);
}

}  // namespace vl
