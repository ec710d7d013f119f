#pragma once

#include "vl/actions/ActionEase.h"

namespace vl {

// Arrives at the end (first at t = 1/2.75) and bounces back from it three times, each lower.
class EaseBounceOut : public ActionEase {
public:
    // Retains the action.
    static EaseBounceOut* create(ActionInterval* action);

    [[nodiscard]] EaseBounceOut* clone() const override;
    // An EaseBounceIn of the inner action's reverse; null when it has none.
    [[nodiscard]] ActionEase* reverse() const override;
    [[nodiscard]] float ease(float t) const override;
    // The curve itself, for eases built on it.
    [[nodiscard]] static float curve(float t);

protected:
    EaseBounceOut() = default;
};

}  // namespace vl
