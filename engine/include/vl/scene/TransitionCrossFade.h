#pragma once

#include "vl/scene/TransitionScene.h"

namespace vl {

// The new scene shows through as the old one fades out on top of it.
class TransitionCrossFade : public TransitionScene {
public:
    [[nodiscard]] static TransitionCrossFade* create(float seconds, Scene* scene);

protected:
    TransitionCrossFade() = default;
    void drawTransition(Renderer& renderer, float progress) override;
};

}  // namespace vl
