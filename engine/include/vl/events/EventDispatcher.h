#pragma once

// Interface used by Node; the events module completes it.
#include <memory>
#include <vector>

namespace vl {

class EventListener;
class Node;
class Touch;
class EventKeyboard;

// Delivers touch and keyboard events to listeners. See docs/architecture.md.
class EventDispatcher {
public:
    EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    // Listener asked in visual order of `node` (topmost first). The dispatcher
    // retains the listener.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority < 0: before all scene-graph listeners; > 0: after them. 0 is invalid.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();

    // While disabled (a scene transition runs) nothing is delivered.
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace vl
