#pragma once

#include "vl/actions/ActionInterval.h"
#include "vl/actions/StackedPosition.h"
#include "vl/math/Vec2.h"

namespace vl {

// Moves the target by a delta (design units) over a duration (seconds).
// Stackable: position changes made by others while it runs are kept.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    [[nodiscard]] MoveBy* clone() const override;
    // A move-by of the opposite delta.
    [[nodiscard]] MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    [[nodiscard]] const Vec2& getDelta() const { return m_delta; }

protected:
    MoveBy() = default;
    bool initWithDuration(float duration, const Vec2& delta);
    void setDelta(const Vec2& delta) { m_delta = delta; }

private:
    Vec2 m_delta;
    StackedPosition m_position;
};

}  // namespace vl
