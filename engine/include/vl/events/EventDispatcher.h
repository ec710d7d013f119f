#pragma once

#include <memory>
#include <vector>

#include "vl/events/EventTouch.h"
#include "vl/events/KeyCode.h"

namespace vl {

class EventListener;
class Node;
class Touch;

// Delivers touch and keyboard events to listeners. The director owns one.
//
// Order of asking: fixed-priority listeners with a negative priority (lowest
// first), then scene-graph listeners in visual order of their nodes (the node
// drawn on top first: the running scene's tree is walked as it is drawn,
// children with a negative z-order, the node, the other children; several
// listeners of one node in order of registration), then fixed-priority
// listeners with a positive priority. Listeners that are disabled, paused or
// whose node is not running are skipped.
//
// Listeners added during a dispatch are first asked by the next event; a
// listener removed during a dispatch receives nothing more, and its
// bookkeeping goes when the dispatch ends. A node whose listener is being
// called is kept alive until the handler returns.
class EventDispatcher {
public:
    EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    // Listener asked in visual order of `node` (topmost first). The dispatcher
    // retains the listener; `node` must remove its listeners before it dies.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority < 0: before all scene-graph listeners; > 0: after them. 0 is invalid.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    // Listeners of `target` (and of its whole subtree when recursive).
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();

    // While disabled (a scene transition runs) nothing is delivered; touches
    // that end meanwhile are still forgotten by the listeners that claimed them.
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const;

    // Entry points for the input side (InputRouter). Each touch is handled on
    // its own: began asks listeners until a swallowing one claims it; moved,
    // ended and cancelled go to the listeners that claimed it.
    void dispatchTouchEvent(EventTouch::EventCode code, const std::vector<Touch*>& touches);
    void dispatchKeyEvent(KeyCode code, bool pressed);

    // Registered listeners whose scene-graph node is `target`, in order of registration.
    [[nodiscard]] std::vector<EventListener*> getListenersForTarget(const Node* target) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace vl
