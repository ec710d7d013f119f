#pragma once

#include "vl/math/Vec2.h"

namespace vl {

class Node;

// Position bookkeeping for relative movements that stack.
//
// A relative action moves its target to start + offset(t). Before each move it
// folds in whatever moved the node since its own previous move (another action,
// game code, physics), so those changes are kept and carried along instead of
// being overwritten. Two move-bys on one node therefore add up.
class StackedPosition {
public:
    // Starts tracking from the node's current position.
    void reset(const Vec2& position);
    // Moves the node to start + offset after folding in outside changes.
    void apply(Node& target, const Vec2& offset);
    // Where the movement started, shifted by the outside changes seen so far.
    [[nodiscard]] const Vec2& getStart() const { return m_start; }

private:
    Vec2 m_start;
    Vec2 m_previous;
};

}  // namespace vl
