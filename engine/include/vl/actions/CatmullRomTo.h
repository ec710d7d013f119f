#pragma once

#include "vl/actions/CatmullRomBy.h"

namespace vl {

// Moves the target along a Catmull-Rom spline through absolute points (see
// CatmullRomBy). The path starts at the first point, so the target moves there
// on the first step.
class CatmullRomTo : public CatmullRomBy {
public:
    // Null for an empty list.
    static CatmullRomTo* create(float duration, std::vector<Vec2> points);

    [[nodiscard]] CatmullRomTo* clone() const override;
    // The same path through the points in reverse order.
    [[nodiscard]] CatmullRomTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    CatmullRomTo() = default;
    bool initWithDuration(float duration, std::vector<Vec2> points);

private:
    std::vector<Vec2> m_absolute;
};

}  // namespace vl
