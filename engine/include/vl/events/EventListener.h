#pragma once

#include <cstdint>

#include "vl/base/Ref.h"

namespace vl {

class EventDispatcher;
class Node;

// Base of the listeners the EventDispatcher calls.
//
// A listener is registered either with the scene-graph priority of a node
// (asked in visual order, the node drawn on top first, and only while that
// node is running) or with a fixed priority. The dispatcher retains it while
// it is registered; the node is not retained (a destroyed node removes its
// listeners). A listener can be registered once; clone() makes another one
// with the same handlers for another node.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD };

    [[nodiscard]] Type getType() const { return m_type; }

    // A new, unregistered, autoreleased listener with the same handlers and
    // settings (not its state: claimed touches, pause, registration).
    [[nodiscard]] virtual EventListener* clone() const = 0;

    // A disabled listener receives nothing (true by default).
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    // Paused through EventDispatcher::pause/resumeEventListenersForTarget.
    [[nodiscard]] bool isPaused() const { return m_paused; }
    [[nodiscard]] bool isRegistered() const { return m_registered; }
    // The node giving the scene-graph priority; null for fixed priority or
    // when unregistered.
    [[nodiscard]] Node* getSceneGraphPriority() const { return m_node; }
    // 0 for a scene-graph listener.
    [[nodiscard]] int getFixedPriority() const { return m_fixedPriority; }

protected:
    explicit EventListener(Type type) : m_type(type) {}
    // Copies the settings a clone keeps.
    void copySettingsFrom(const EventListener& other) { m_enabled = other.m_enabled; }

private:
    friend class EventDispatcher;

    Type m_type;
    bool m_enabled = true;
    bool m_paused = false;
    bool m_registered = false;
    Node* m_node = nullptr;  // not owned
    int m_fixedPriority = 0;
    std::uint64_t m_order = 0;  // order of registration, breaks ties
};

}  // namespace vl
