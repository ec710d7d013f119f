#pragma once

#include "vl/actions/FadeTo.h"

namespace vl {

// Fades the target's opacity from where it is to 0 over a duration (seconds).
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    [[nodiscard]] FadeOut* clone() const override;
    // A fade-in of the same duration.
    [[nodiscard]] FadeTo* reverse() const override;

protected:
    FadeOut() = default;
};

}  // namespace vl
