#pragma once

#include <vl/math/Vec2.h>

#include <cstdint>
#include <vector>

// The bot's one finger: taps and drags posted to the director's input router
// in design points, one event a frame, as a child's finger would move.
class BotFinger {
public:
    // The touch identifier the finger posts (a second finger needs its own).
    explicit BotFinger(std::intptr_t id = 1) : m_id(id) {}

    // Down and up at the point in the same frame.
    void tap(const vl::Vec2& point);
    // Down at the first point, `framesPerLeg` moves along each leg to the
    // next point, up at the last. Needs at least one point.
    void drag(const std::vector<vl::Vec2>& points, int framesPerLeg);
    // Posts this frame's event of the gesture under way, if any.
    void update();
    // Lifts a finger that is down (cancelled) and forgets the gesture.
    void cancel();
    [[nodiscard]] bool isBusy() const { return !m_path.empty(); }
    [[nodiscard]] int getGestureCount() const { return m_gestures; }

private:
    std::vector<vl::Vec2> m_path;  // the points still to visit, the first is next
    std::size_t m_next = 0;
    bool m_down = false;
    int m_gestures = 0;
    std::intptr_t m_id = 1;
};
