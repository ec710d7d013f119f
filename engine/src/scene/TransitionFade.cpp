#include "vl/scene/TransitionFade.h"

#include <cmath>

#include "vl/render/Renderer.h"

namespace vl {

TransitionFade* TransitionFade::create(float seconds, Scene* scene, const Color3B& color) {
    TransitionFade* t = finishCreate(new TransitionFade(), seconds, scene);
    if (t != nullptr) t->m_color = color;
    return t;
}

void TransitionFade::drawTransition(Renderer& renderer, float progress) {
    // First half: the old scene under a thickening veil; second half: the new
    // scene under a thinning one.
    float veil = 0.f;
    Scene* shown = getInScene();
    if (progress < 0.5f && getOutScene() != nullptr) {
        shown = getOutScene();
        veil = progress * 2.f;
    } else {
        veil = std::max(0.f, (1.f - progress) * 2.f);
    }
    shown->visit(renderer, AffineTransform::IDENTITY);
    veil = std::min(veil, 1.f);
    if (veil <= 0.f) return;
    drawQuad(renderer, nullptr, visibleRect(), Color4B{m_color, static_cast<std::uint8_t>(std::lround(255.f * veil))});
}

}  // namespace vl
