#pragma once

#include "vl/actions/Action.h"
#include "vl/actions/ActionInterval.h"
#include "vl/base/RefPtr.h"

namespace vl {

// Runs an interval action over and over until stopped; never done. Time left
// over when a round ends is carried into the next round, so a long frame does
// not make the loop drift. Each round starts the action afresh (relative
// actions continue from where the previous round ended). An action of
// duration 0 runs one round per frame.
class RepeatForever : public Action {
public:
    // Retains the action.
    static RepeatForever* create(ActionInterval* action);

    [[nodiscard]] RepeatForever* clone() const override;
    // A repeat-forever of the reverse; null when the action has no reverse.
    [[nodiscard]] RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void startedInsideStep() override { m_firstTick = false; }
    [[nodiscard]] bool isDone() const final { return false; }

    [[nodiscard]] ActionInterval* getInnerAction() const { return m_inner.get(); }

protected:
    RepeatForever() : Action(true) {}
    bool initWithAction(ActionInterval* action);

private:
    RefPtr<ActionInterval> m_inner;
    double m_elapsed = 0.0;  // seconds into the current round
    bool m_firstTick = true;
};

}  // namespace vl
