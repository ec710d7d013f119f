#pragma once

#include "vl/scene/Node.h"

namespace vl {

// A full-screen container: covers the visible area and ignores its anchor for
// position, like a scene.
class Layer : public Node {
public:
    [[nodiscard]] static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace vl
