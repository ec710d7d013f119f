#pragma once

#include "vl/actions/ActionInterval.h"

namespace vl {

// Turns the target to an angle (degrees, positive clockwise) over a duration
// (seconds), the short way round: the turn is at most 180 degrees either way,
// so the final rotation equals the target angle modulo 360.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    [[nodiscard]] RotateTo* clone() const override;
    // Null: an absolute rotation has no reverse.
    [[nodiscard]] RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;
    bool initWithDuration(float duration, float degrees);

private:
    float m_end = 0.f;
    float m_start = 0.f;
    float m_delta = 0.f;
};

}  // namespace vl
