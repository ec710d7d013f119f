#pragma once

#include "widgets/ReSizeBy.h"

// Animates a node's content size to a given size over a duration in seconds.
// The delta is taken from the node's size at every start, so a clone or a
// restarted action begins from the size at that moment.
class ReSizeTo : public ReSizeBy {
public:
    static ReSizeTo* create(float duration, const vl::Vec2& size);
    bool initWithDuration(float duration, const vl::Vec2& size);

    [[nodiscard]] ReSizeTo* clone() const override;
    // Always null: an absolute resize has no reverse.
    [[nodiscard]] ReSizeTo* reverse() const override;
    void startWithTarget(vl::Node* target) override;

    [[nodiscard]] const vl::Vec2& getEndSize() const { return m_endSize; }

protected:
    ReSizeTo() = default;

private:
    vl::Vec2 m_endSize;
};
