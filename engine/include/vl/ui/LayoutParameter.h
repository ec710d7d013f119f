#pragma once

#include <optional>

#include "vl/math/Vec2.h"

namespace vl::ui {

// Relative placement of a widget inside its parent, re-applied by
// Helper::doLayout after the parent's content size changes.
//
// Each axis is handled on its own, size first, then position:
// - size: a percent size sets that dimension to parent size x fraction; an axis
//   with both edge margins set is stretched to fill the parent between them
//   (this wins over a percent size on that axis);
// - position: a percent position puts the node's position (its anchor point)
//   at parent size x fraction; one edge margin puts the node's near edge that
//   far from the parent's edge (wins over a percent position on that axis).
// Margins are design units measured to the node's unrotated, scaled content
// rectangle; top and bottom count from the parent's top and bottom edges.
// A parameter with nothing set leaves the node alone.
struct LayoutParameter {
    // Fractions of the parent's content size (0.5 = middle).
    std::optional<float> percentX;
    std::optional<float> percentY;
    std::optional<float> percentWidth;
    std::optional<float> percentHeight;
    // Edge distances in design units.
    std::optional<float> marginLeft;
    std::optional<float> marginRight;
    std::optional<float> marginTop;
    std::optional<float> marginBottom;

    [[nodiscard]] bool empty() const {
        return !percentX && !percentY && !percentWidth && !percentHeight && !marginLeft && !marginRight && !marginTop &&
               !marginBottom;
    }
    bool operator==(const LayoutParameter& o) const = default;
};

}  // namespace vl::ui
