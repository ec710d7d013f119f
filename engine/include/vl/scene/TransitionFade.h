#pragma once

#include "vl/math/Color3B.h"
#include "vl/scene/TransitionScene.h"

namespace vl {

// The old scene fades into a colour during the first half, then the colour
// fades away to reveal the new scene.
class TransitionFade : public TransitionScene {
public:
    [[nodiscard]] static TransitionFade* create(float seconds, Scene* scene, const Color3B& color = Color3B::BLACK);
    [[nodiscard]] const Color3B& getFadeColor() const { return m_color; }

protected:
    TransitionFade() = default;
    void drawTransition(Renderer& renderer, float progress) override;

private:
    Color3B m_color = Color3B::BLACK;
};

}  // namespace vl
