#pragma once

#include "vl/scene/TransitionScene.h"

namespace vl {

// The new scene grows from the centre of the screen outwards over the old one.
class TransitionProgressOutIn : public TransitionScene {
public:
    [[nodiscard]] static TransitionProgressOutIn* create(float seconds, Scene* scene);

protected:
    TransitionProgressOutIn() = default;
    void drawTransition(Renderer& renderer, float progress) override;
};

}  // namespace vl
