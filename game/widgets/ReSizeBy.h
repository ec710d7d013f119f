#pragma once

#include "vl/actions/ActionInterval.h"
#include "vl/math/Vec2.h"

// Animates a node's content size by a delta (x = width, y = height) over a
// duration in seconds. Stackable like the engine's move-by: a size change
// that something else makes while it runs is kept and carried along.
class ReSizeBy : public vl::ActionInterval {
public:
    // Null when the duration is refused (negative or not finite).
    static ReSizeBy* create(float duration, const vl::Vec2& deltaSize);
    bool initWithDuration(float duration, const vl::Vec2& deltaSize);

    [[nodiscard]] ReSizeBy* clone() const override;
    // A resize by the negated delta, same duration.
    [[nodiscard]] ReSizeBy* reverse() const override;
    void startWithTarget(vl::Node* target) override;
    void update(float t) override;

    [[nodiscard]] const vl::Vec2& getSizeDelta() const { return m_sizeDelta; }

protected:
    ReSizeBy() = default;

    vl::Vec2 m_sizeDelta;
    vl::Vec2 m_startSize;
    vl::Vec2 m_previousSize;
};
