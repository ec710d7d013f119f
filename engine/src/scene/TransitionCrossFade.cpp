#include "vl/scene/TransitionCrossFade.h"

#include <cmath>

#include "vl/media/Texture2D.h"
#include "vl/render/Renderer.h"

namespace vl {

TransitionCrossFade* TransitionCrossFade::create(float seconds, Scene* scene) {
    auto* t = new TransitionCrossFade();
    if (!t->initWithDuration(seconds, scene)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

void TransitionCrossFade::drawTransition(Renderer& renderer, float progress) {
    getInScene()->visit(renderer, AffineTransform::IDENTITY);
    Scene* out = getOutScene();
    if (out == nullptr || progress >= 1.f) return;
    // The old scene is composed off screen first so that its overlapping parts
    // fade as one picture.
    RefPtr<Texture2D> picture = renderToTexture(renderer, *out);
    if (!picture) return;
    const Rect r = visibleRect();
    const auto alpha = static_cast<std::uint8_t>(std::lround(255.f * (1.f - progress)));
    const Color4B color{255, 255, 255, alpha};
    const Vertex vertices[4] = {
        {Vec2{r.getMinX(), r.getMinY()}, color, 0.f, 1.f},
        {Vec2{r.getMaxX(), r.getMinY()}, color, 1.f, 1.f},
        {Vec2{r.getMaxX(), r.getMaxY()}, color, 1.f, 0.f},
        {Vec2{r.getMinX(), r.getMaxY()}, color, 0.f, 0.f},
    };
    static constexpr std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(picture.get(), vertices, 4, indices, 6, BlendFunc::alphaNonPremultiplied());
}

}  // namespace vl
