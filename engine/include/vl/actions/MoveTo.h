#pragma once

#include "vl/actions/MoveBy.h"

namespace vl {

// Moves the target to a position over a duration (seconds). The delta is taken
// at start; like MoveBy, outside changes during the move are carried along.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);

    [[nodiscard]] MoveTo* clone() const override;
    // Null: an absolute move has no reverse.
    [[nodiscard]] MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    MoveTo() = default;
    bool initWithDuration(float duration, const Vec2& position);

private:
    Vec2 m_end;
};

}  // namespace vl
