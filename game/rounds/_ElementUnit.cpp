/*
 * Two figures are equal when colour, shape and decoration match exactly and scales nearly do.
 */
#include "rounds/_ElementUnit.h"

#include <cmath>

bool _ElementUnit::Equal(const _ElementUnit* other) const {
    if (other == nullptr) return false;
    return getColor() == other->getColor() && getShape() == other->getShape() &&
           std::fabs(getScale() - other->getScale()) < 0.0001f && getDecotate() == other->getDecotate();
}
