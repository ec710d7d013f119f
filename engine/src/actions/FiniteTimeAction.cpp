/*
 * Supplies the default reverse, where null means there is none.
 */
#include "vl/actions/FiniteTimeAction.h"

namespace vl {

FiniteTimeAction* FiniteTimeAction::reverse() const { return nullptr; }

}  // namespace vl
