#pragma once

#include "vl/actions/BezierBy.h"

namespace vl {

// Moves the target along a cubic Bézier curve whose control and end points are
// absolute positions (the curve starts where the target is).
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);

    [[nodiscard]] BezierTo* clone() const override;
    // Null: an absolute curve has no reverse.
    [[nodiscard]] BezierTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    BezierTo() = default;
    bool initWithDuration(float duration, const BezierConfig& config);

private:
    BezierConfig m_absolute;
};

}  // namespace vl
