/*
 * Zero-duration action that switches its target's visibility off, for use alone or inside
 * sequences.
 */
#pragma once

#include "vl/actions/ActionInstant.h"

namespace vl {

// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();

    [[nodiscard]] Hide* clone() const override;
    // Typed as ActionInstant, so callers must not count on getting a Hide.
    [[nodiscard]] ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Hide() = default;
};

}  // namespace vl
