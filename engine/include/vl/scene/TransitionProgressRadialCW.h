#pragma once

#include "vl/scene/TransitionScene.h"

namespace vl {

// The old scene is wiped away clockwise from twelve o'clock, like a clock hand,
// revealing the new scene.
class TransitionProgressRadialCW : public TransitionScene {
public:
    [[nodiscard]] static TransitionProgressRadialCW* create(float seconds, Scene* scene);

protected:
    TransitionProgressRadialCW() = default;
    void drawTransition(Renderer& renderer, float progress) override;
};

}  // namespace vl
