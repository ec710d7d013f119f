#pragma once

#include "vl/actions/FadeTo.h"

namespace vl {

// Fades the target's opacity from where it is to 255 over a duration (seconds).
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    [[nodiscard]] FadeIn* clone() const override;
    // A fade-out of the same duration.
    [[nodiscard]] FadeTo* reverse() const override;

protected:
    FadeIn() = default;
};

}  // namespace vl
