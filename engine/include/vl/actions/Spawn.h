#pragma once

#include <vector>

#include "vl/actions/ActionInterval.h"
#include "vl/base/RefPtr.h"

namespace vl {

// Runs actions at the same time. The duration is the longest of theirs; the
// shorter ones finish early and then wait (as if padded with a delay). All are
// started together when the spawn starts; instant actions fire on the first step.
// Actions as long as the spawn receive its time unchanged, so an overshooting
// ease around the spawn shows on them.
class Spawn : public ActionInterval {
public:
    // Retains the actions (at least one, none null).
    static Spawn* createWithActions(const std::vector<FiniteTimeAction*>& actions);
    template <class... Actions>
    static Spawn* create(Actions*... actions) {
        return createWithActions({static_cast<FiniteTimeAction*>(actions)...});
    }

    // Clones every action.
    [[nodiscard]] Spawn* clone() const override;
    // A spawn of the reverses; null when one of them has no reverse.
    [[nodiscard]] Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<bool> m_finished;
};

}  // namespace vl
