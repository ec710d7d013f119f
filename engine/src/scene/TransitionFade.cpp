#include "vl/scene/TransitionFade.h"

#include <cmath>

#include "vl/render/Renderer.h"

namespace vl {

TransitionFade* TransitionFade::create(float seconds, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    if (!t->initWithDuration(seconds, scene)) {
        delete t;
        return nullptr;
    }
    t->m_color = color;
    t->autorelease();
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
    const Rect r = visibleRect();
    const Color4B color{m_color, static_cast<std::uint8_t>(std::lround(255.f * veil))};
    const Vertex vertices[4] = {
        {Vec2{r.getMinX(), r.getMinY()}, color},
        {Vec2{r.getMaxX(), r.getMinY()}, color},
        {Vec2{r.getMaxX(), r.getMaxY()}, color},
        {Vec2{r.getMinX(), r.getMaxY()}, color},
    };
    static constexpr std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(nullptr, vertices, 4, indices, 6, BlendFunc::alphaNonPremultiplied());
}

}  // namespace vl
