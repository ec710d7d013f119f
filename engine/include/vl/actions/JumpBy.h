#pragma once

#include "vl/actions/ActionInterval.h"
#include "vl/actions/StackedPosition.h"
#include "vl/math/Vec2.h"

namespace vl {

// Moves the target by a delta in a number of parabolic hops of the given
// height (design units) over a duration (seconds). Each hop peaks `height`
// above the straight line from start to end. Stackable like MoveBy.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);

    [[nodiscard]] JumpBy* clone() const override;
    // A jump-by of the opposite delta with the same height and hops.
    [[nodiscard]] JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;
    // False also for fewer than one jump.
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);
    void setDelta(const Vec2& delta) { m_delta = delta; }
    [[nodiscard]] float getHeight() const { return m_height; }
    [[nodiscard]] int getJumps() const { return m_jumps; }

private:
    Vec2 m_delta;
    float m_height = 0.f;
    int m_jumps = 1;
    StackedPosition m_position;
};

}  // namespace vl
