#pragma once

#include "vl/base/Ref.h"

namespace vl {

class Node;

// Something that changes a node over time, run by the ActionManager.
//
// Life cycle: startWithTarget(node) attaches the action and records whatever it
// interpolates from; step(dt) is called once per frame by the manager; when
// isDone() turns true the manager calls stop(), which detaches the action
// (getTarget() becomes null) and releases it. Composite actions (sequences,
// repeats, eases) drive their inner actions through update(t) directly.
//
// Ownership: the target is not owned by the action (the manager keeps the node
// alive while it has actions). clone() and reverse() return new autoreleased
// actions; reverse() returns null for a kind that has no reverse.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    ~Action() override;

    // A fresh copy with the same parameters, not started.
    [[nodiscard]] virtual Action* clone() const = 0;
    // The action that undoes this one, or null when the kind has no reverse.
    [[nodiscard]] virtual Action* reverse() const;

    virtual void startWithTarget(Node* target);
    // Detaches from the target. Called by the manager when the action finishes
    // or is removed; composite actions call it on their inner actions.
    virtual void stop();
    // Advances by dt seconds of frame time.
    virtual void step(float dt) = 0;
    // Tells an action started while the manager steps (from a call inside
    // another action) that its start already lies in this frame: its next step
    // counts its dt instead of showing the start again. A chain that restarts
    // itself from its last call then keeps its period. Does nothing for kinds
    // without a duration.
    virtual void startedInsideStep() {}
    // Applies the state at normalised time t (0 = start, 1 = end). Eases may pass
    // values slightly outside [0, 1].
    virtual void update(float t);
    [[nodiscard]] virtual bool isDone() const = 0;
    // True for a kind whose isDone() is always false, so the manager needn't ask.
    [[nodiscard]] bool isEndless() const { return m_endless; }

    // The node the action is running on; null when it is not running.
    [[nodiscard]] Node* getTarget() const { return m_target; }
    // The node the action was last started on (kept after stop).
    [[nodiscard]] Node* getOriginalTarget() const { return m_originalTarget; }

    // Tags identify actions for getActionByTag / stopActionByTag; default INVALID_TAG.
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }

protected:
    Action() = default;
    explicit Action(bool endless) : m_endless(endless) {}

private:
    Node* m_target = nullptr;          // not owned
    Node* m_originalTarget = nullptr;  // not owned
    int m_tag = INVALID_TAG;
    bool m_endless = false;
};

}  // namespace vl
