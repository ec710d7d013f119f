#pragma once

#include <vector>

#include "vl/actions/ActionInterval.h"
#include "vl/actions/StackedPosition.h"
#include "vl/math/Vec2.h"

namespace vl {

// Moves the target along a Catmull-Rom spline (tension 0.5) through a list of
// points relative to the start position, over a duration (seconds). The spline
// passes through every point; each segment between two neighbouring points
// takes an equal share of the time. Stackable like MoveBy.
class CatmullRomBy : public ActionInterval {
public:
    // Null for an empty list.
    static CatmullRomBy* create(float duration, std::vector<Vec2> points);

    [[nodiscard]] CatmullRomBy* clone() const override;
    // The same path travelled backwards, back to the start.
    [[nodiscard]] CatmullRomBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    [[nodiscard]] const std::vector<Vec2>& getPoints() const { return m_points; }

protected:
    CatmullRomBy() = default;
    bool initWithDuration(float duration, std::vector<Vec2> points);
    void setPoints(std::vector<Vec2> points) { m_points = std::move(points); }

private:
    std::vector<Vec2> m_points;
    StackedPosition m_position;
};

}  // namespace vl
