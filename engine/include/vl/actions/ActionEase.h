#pragma once

#include "vl/actions/ActionInterval.h"
#include "vl/base/RefPtr.h"

namespace vl {

// Wraps an interval action and reshapes its time: the inner action receives
// ease(t) instead of t. Same duration as the inner action. Every ease maps
// 0 to 0 and 1 to 1 exactly; in between some overshoot (back) or bounce.
class ActionEase : public ActionInterval {
public:
    [[nodiscard]] ActionEase* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    [[nodiscard]] ActionInterval* getInnerAction() const { return m_inner.get(); }
    // The eased time for a normalised time t.
    [[nodiscard]] virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;
    // Retains the action.
    bool initWithAction(ActionInterval* action);

private:
    RefPtr<ActionInterval> m_inner;
};

}  // namespace vl
