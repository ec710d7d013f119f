#pragma once

#include <cstdint>

#include "vl/actions/ActionInterval.h"

namespace vl {

// Changes the target's opacity (0-255) to a value over a duration (seconds).
// Eased values beyond the range are clamped to 0-255.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);

    [[nodiscard]] FadeTo* clone() const override;
    // Null: an absolute fade has no reverse.
    [[nodiscard]] FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    bool initWithDuration(float duration, std::uint8_t opacity);

private:
    std::uint8_t m_end = 255;
    std::uint8_t m_start = 255;
};

}  // namespace vl
