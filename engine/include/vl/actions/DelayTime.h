#pragma once

#include "vl/actions/ActionInterval.h"

namespace vl {

// Does nothing for a duration (seconds); a pause inside a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    [[nodiscard]] DelayTime* clone() const override;
    // A delay of the same duration.
    [[nodiscard]] DelayTime* reverse() const override;
    void update(float t) override;

protected:
    DelayTime() = default;
};

}  // namespace vl
