#pragma once

#include "vl/actions/ActionEase.h"

namespace vl {

// Mirror image of EaseBounceOut: bounces off the start, growing, then leaves for the end.
class EaseBounceIn : public ActionEase {
public:
    // Retains the action.
    static EaseBounceIn* create(ActionInterval* action);

    [[nodiscard]] EaseBounceIn* clone() const override;
    // An EaseBounceOut of the inner action's reverse; null when it has none.
    [[nodiscard]] ActionEase* reverse() const override;
    [[nodiscard]] float ease(float t) const override;

protected:
    EaseBounceIn() = default;
};

}  // namespace vl
