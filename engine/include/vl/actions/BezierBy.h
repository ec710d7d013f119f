#pragma once

#include "vl/actions/ActionInterval.h"
#include "vl/actions/StackedPosition.h"
#include "vl/math/Vec2.h"

namespace vl {

// A cubic Bézier curve: two control points and an end point. Relative to the
// start position for BezierBy, absolute for BezierTo.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Moves the target along a cubic Bézier curve from where it is, with points
// relative to the start, over a duration (seconds). Stackable like MoveBy.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);

    [[nodiscard]] BezierBy* clone() const override;
    // The same curve travelled backwards, back to the start.
    [[nodiscard]] BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    [[nodiscard]] const BezierConfig& getConfig() const { return m_config; }

protected:
    BezierBy() = default;
    bool initWithDuration(float duration, const BezierConfig& config);
    void setConfig(const BezierConfig& config) { m_config = config; }

private:
    BezierConfig m_config;
    StackedPosition m_position;
};

}  // namespace vl
