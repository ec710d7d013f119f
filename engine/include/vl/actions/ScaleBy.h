#pragma once

#include "vl/actions/ScaleTo.h"

namespace vl {

// Multiplies the target's x/y scale by factors over a duration (seconds).
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    [[nodiscard]] ScaleBy* clone() const override;
    // A scale-by of the inverse factors; null when a factor is 0.
    [[nodiscard]] ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;
    bool initWithFactors(float duration, float factorX, float factorY);

private:
    float m_factorX = 1.f, m_factorY = 1.f;
};

}  // namespace vl
