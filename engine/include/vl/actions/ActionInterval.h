#pragma once

#include "vl/actions/FiniteTimeAction.h"

namespace vl {

// An action spread over a duration. step(dt) accumulates frame time and calls
// update(t) with t = elapsed / duration clamped to [0, 1]; the action is done
// once t has reached 1.
//
// The first step after startWithTarget applies t = 0 and does not count its
// dt: the frame time it carries passed before the action existed. An action of
// duration d therefore shows its start on the frame it is first stepped and its
// end d seconds later. A duration of 0 jumps to t = 1 on the first step.
// Started from inside the manager's step, the start is that frame (see
// Action::startedInsideStep), so it ends d seconds after it too.
//
// Writing a custom interval action: derive, add a static create(...) that news
// the object, calls an init function that chains to initWithDuration, and
// autoreleases it (deleting it and returning null when init fails); then
// override startWithTarget (chain to the base first, then record the start
// state from getTarget()), update(t), clone() and reverse().
class ActionInterval : public FiniteTimeAction {
public:
    // Seconds of frame time stepped since the start (0 until the second step).
    [[nodiscard]] float getElapsed() const { return static_cast<float>(m_elapsed); }

    [[nodiscard]] ActionInterval* clone() const override = 0;
    // Null by default: override for kinds that can be reversed.
    [[nodiscard]] ActionInterval* reverse() const override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void startedInsideStep() override { m_firstTick = false; }
    [[nodiscard]] bool isDone() const override;

protected:
    ActionInterval() = default;
    // Sets the duration in seconds; false for a negative or non-finite value.
    bool initWithDuration(float seconds);

private:
    double m_elapsed = 0.0;  // double: a long run of float frame steps must not drift
    bool m_firstTick = true;
    bool m_done = false;
};

}  // namespace vl
