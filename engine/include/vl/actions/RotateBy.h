#pragma once

#include "vl/actions/ActionInterval.h"

namespace vl {

// Turns the target by an angle (degrees, positive clockwise) over a duration (seconds).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);

    [[nodiscard]] RotateBy* clone() const override;
    // A rotate-by of the opposite angle.
    [[nodiscard]] RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;
    bool initWithDuration(float duration, float deltaDegrees);

private:
    float m_delta = 0.f;
    float m_start = 0.f;
};

}  // namespace vl
