#pragma once

#include <cstddef>
#include <memory>

namespace vl {

class Action;
class Node;

// Runs actions on nodes. The director owns one and advances it once per frame,
// after the timers.
//
// Ownership: a target node is retained while it has actions and each action
// while it runs; a finished action is stopped and released. A node removed and
// released to zero from inside one of its own actions is therefore destroyed
// only after that step has returned.
//
// Order: targets are stepped in the order they got their first action (again
// at the back once they have had none), and each target's actions in the order
// they were added. An action added while the manager is stepping is first
// stepped in the next frame. Adding and removing actions, including the
// running one or all of the target's, is safe from inside a step.
class ActionManager {
public:
    ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Starts the action on the target (startWithTarget runs now). `paused` sets
    // the target's paused state when it has no actions yet; otherwise the
    // target keeps the state it has. An action runs on one target at a time.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    // Stops and releases the action; nothing happens for one that isn't running.
    void removeAction(Action* action);
    // First action of the target with that tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // First running action of the target with that tag, or null.
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // Pauses only the actions of the target (not its timers or listeners).
    // A target without actions has no state to pause: see addAction.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    [[nodiscard]] bool isTargetPaused(const Node* target) const;

    // Steps every running action of every target that is not paused by dt seconds.
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace vl
