#pragma once

#include "vl/actions/ActionEase.h"

namespace vl {

// Shoots past the end (about 10% beyond it near t = 0.58), then settles back.
class EaseBackOut : public ActionEase {
public:
    // Retains the action.
    static EaseBackOut* create(ActionInterval* action);

    [[nodiscard]] EaseBackOut* clone() const override;
    // An EaseBackIn of the inner action's reverse; null when it has none.
    [[nodiscard]] ActionEase* reverse() const override;
    [[nodiscard]] float ease(float t) const override;

protected:
    EaseBackOut() = default;
};

}  // namespace vl
