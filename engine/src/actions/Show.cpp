/*
 * Makes its target visible on update, whatever the time value, and reverses to a Hide; without a
 * target it does nothing.
 */
#include "vl/actions/Show.h"

#include "ActionFactory.h"
#include "vl/actions/Hide.h"
#include "vl/scene/Node.h"

namespace vl {

Show* Show::create() { return detail::finishCreate(new Show(), true); }

Show* Show::clone() const { return create(); }

ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float) {
    if (Node* target = getTarget()) target->setVisible(true);
}

}  // namespace vl
