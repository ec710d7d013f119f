#pragma once

#include <vector>

#include "vl/actions/ActionInterval.h"
#include "vl/base/RefPtr.h"

namespace vl {

// Runs actions one after another. The duration is the sum of theirs and each
// gets its own share of the time. Each action is started when its turn comes
// (so a MoveTo reads the position it starts from at that moment) and instant
// actions fire exactly then, in order, also when one long step passes over
// several of them.
//
// Time only moves forwards inside a sequence: actions whose share is over are
// finished for good. The last action (if it has a duration) keeps receiving its
// time until the sequence ends, so an overshooting ease around the sequence
// still shows on it.
class Sequence : public ActionInterval {
public:
    // Retains the actions (at least one, none null).
    static Sequence* createWithActions(const std::vector<FiniteTimeAction*>& actions);
    template <class... Actions>
    static Sequence* create(Actions*... actions) {
        return createWithActions({static_cast<FiniteTimeAction*>(actions)...});
    }

    // Clones every action.
    [[nodiscard]] Sequence* clone() const override;
    // The reverses in reverse order; null when one of them has no reverse.
    [[nodiscard]] Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    [[nodiscard]] std::size_t getActionCount() const { return m_actions.size(); }

protected:
    Sequence() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<float> m_ends;  // seconds from the start at which each action's share ends
    std::size_t m_current = 0;  // the action whose share is running
    bool m_currentStarted = false;
};

}  // namespace vl
