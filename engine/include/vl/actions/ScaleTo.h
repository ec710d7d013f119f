#pragma once

#include "vl/actions/ActionInterval.h"

namespace vl {

// Scales the target to the given x/y scale over a duration (seconds).
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    [[nodiscard]] ScaleTo* clone() const override;
    // Null: an absolute scale has no reverse.
    [[nodiscard]] ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    bool initWithDuration(float duration, float scaleX, float scaleY);
    [[nodiscard]] float getStartScaleX() const { return m_startX; }
    [[nodiscard]] float getStartScaleY() const { return m_startY; }
    void setEndScale(float scaleX, float scaleY);

private:
    float m_startX = 1.f, m_startY = 1.f;
    float m_endX = 1.f, m_endY = 1.f;
};

}  // namespace vl
