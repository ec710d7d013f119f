/*
 * Zero-duration counterpart of Hide that switches its target's visibility on.
 */
#pragma once

#include "vl/actions/ActionInstant.h"

namespace vl {

// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();

    [[nodiscard]] Show* clone() const override;
    // The wider return type promises only some instant action, not necessarily a Show.
    [[nodiscard]] ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Show() = default;
};

}  // namespace vl
