#pragma once

#include "vl/actions/JumpBy.h"

namespace vl {

// Jumps the target to a position (see JumpBy); the delta is taken at start.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    [[nodiscard]] JumpTo* clone() const override;
    // Null: an absolute jump has no reverse.
    [[nodiscard]] JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    JumpTo() = default;
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

private:
    Vec2 m_end;
};

}  // namespace vl
