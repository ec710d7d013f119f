#pragma once

#include "vl/actions/ActionEase.h"

namespace vl {

// Pulls back first (about 10% below the start near t = 0.42), then accelerates to the end.
class EaseBackIn : public ActionEase {
public:
    // Retains the action.
    static EaseBackIn* create(ActionInterval* action);

    [[nodiscard]] EaseBackIn* clone() const override;
    // An EaseBackOut of the inner action's reverse; null when it has none.
    [[nodiscard]] ActionEase* reverse() const override;
    [[nodiscard]] float ease(float t) const override;

protected:
    EaseBackIn() = default;
};

}  // namespace vl
