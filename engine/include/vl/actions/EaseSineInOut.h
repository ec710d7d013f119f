#pragma once

#include "vl/actions/ActionEase.h"

namespace vl {

// Starts and ends slowly along half a cosine wave; halfway in time is halfway in value.
class EaseSineInOut : public ActionEase {
public:
    // Retains the action.
    static EaseSineInOut* create(ActionInterval* action);

    [[nodiscard]] EaseSineInOut* clone() const override;
    // An EaseSineInOut of the inner action's reverse; null when it has none.
    [[nodiscard]] ActionEase* reverse() const override;
    [[nodiscard]] float ease(float t) const override;

protected:
    EaseSineInOut() = default;
};

}  // namespace vl
