#pragma once

#include "vl/actions/Action.h"

namespace vl {

// An action with a known duration in seconds: interval actions and instant
// actions (duration 0). Sequences, spawns and repeats are built from these.
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return m_duration; }

    [[nodiscard]] FiniteTimeAction* clone() const override = 0;
    [[nodiscard]] FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;
    void setDuration(float seconds) { m_duration = seconds; }

private:
    float m_duration = 0.f;
};

}  // namespace vl
