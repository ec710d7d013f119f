#pragma once

#include "vl/actions/ActionInterval.h"
#include "vl/base/RefPtr.h"

namespace vl {

// Runs an action a number of times in a row; the duration is times x its
// duration. The action is started afresh for each round, so relative actions
// continue from where the previous round ended.
class Repeat : public ActionInterval {
public:
    // Retains the action; null for times 0.
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    [[nodiscard]] Repeat* clone() const override;
    // A repeat of the reverse; null when the action has no reverse.
    [[nodiscard]] Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    [[nodiscard]] FiniteTimeAction* getInnerAction() const { return m_inner.get(); }
    [[nodiscard]] unsigned getTimes() const { return m_times; }

protected:
    Repeat() = default;
    bool initWithAction(FiniteTimeAction* action, unsigned times);

private:
    // Finishes the running round and starts the next one if there is one.
    // False when the repeat was stopped from inside.
    bool finishRound();

    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times = 1;
    unsigned m_completed = 0;
};

}  // namespace vl
