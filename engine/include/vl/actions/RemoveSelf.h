#pragma once

#include "vl/actions/ActionInstant.h"

namespace vl {

// Removes the target from its parent when reached, with clean-up by default
// (which stops the target's actions, this one's sequence included). The node
// stays alive until the action manager's step returns.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    [[nodiscard]] RemoveSelf* clone() const override;
    // Null: a removal cannot be undone.
    [[nodiscard]] RemoveSelf* reverse() const override;
    void update(float t) override;

protected:
    RemoveSelf() = default;

private:
    bool m_cleanup = true;
};

}  // namespace vl
