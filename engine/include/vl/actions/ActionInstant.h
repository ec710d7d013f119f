#pragma once

#include "vl/actions/FiniteTimeAction.h"

namespace vl {

// An action that happens at one moment: its first step calls update(1) and it
// is done. Inside a sequence it fires when its turn comes.
class ActionInstant : public FiniteTimeAction {
public:
    [[nodiscard]] ActionInstant* clone() const override = 0;
    [[nodiscard]] ActionInstant* reverse() const override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return m_done; }

protected:
    ActionInstant() = default;

private:
    bool m_done = false;
};

}  // namespace vl
