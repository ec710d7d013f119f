#pragma once

namespace vl {

class Node;

// What a listener handler receives besides its payload. Events live on the
// dispatcher's stack for the duration of one dispatch; do not keep them.
class Event {
public:
    enum class Type { TOUCH, KEYBOARD };

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event() = default;

    [[nodiscard]] Type getType() const { return m_type; }
    // The node whose listener is being called (null for fixed-priority listeners).
    [[nodiscard]] Node* getCurrentTarget() const { return m_currentTarget; }
    // Stops delivery to the listeners after the current one.
    void stopPropagation() { m_stopped = true; }
    [[nodiscard]] bool isStopped() const { return m_stopped; }

    // Dispatcher side.
    void setCurrentTarget(Node* target) { m_currentTarget = target; }

protected:
    explicit Event(Type type) : m_type(type) {}

private:
    Type m_type;
    Node* m_currentTarget = nullptr;  // not owned
    bool m_stopped = false;
};

}  // namespace vl
