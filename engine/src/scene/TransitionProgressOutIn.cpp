#include "vl/scene/TransitionProgressOutIn.h"

#include "vl/media/Texture2D.h"
#include "vl/render/Renderer.h"

namespace vl {

TransitionProgressOutIn* TransitionProgressOutIn::create(float seconds, Scene* scene) {
    auto* t = new TransitionProgressOutIn();
    if (!t->initWithDuration(seconds, scene)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

void TransitionProgressOutIn::drawTransition(Renderer& renderer, float progress) {
    Scene* out = getOutScene();
    if (out == nullptr || progress >= 1.f) {
        getInScene()->visit(renderer, AffineTransform::IDENTITY);
        return;
    }
    out->visit(renderer, AffineTransform::IDENTITY);
    if (progress <= 0.f) return;
    RefPtr<Texture2D> picture = renderToTexture(renderer, *getInScene());
    if (!picture) return;
    // A window on the new scene, in place, growing from the centre.
    const Rect r = visibleRect();
    const float u0 = 0.5f - progress * 0.5f;
    const float u1 = 0.5f + progress * 0.5f;
    auto at = [&](float u, float v) {
        return Vertex{Vec2{r.getMinX() + u * r.size.width, r.getMinY() + (1.f - v) * r.size.height},
                      Color4B{255, 255, 255, 255}, u, v};
    };
    const Vertex vertices[4] = {at(u0, u1), at(u1, u1), at(u1, u0), at(u0, u0)};
    static constexpr std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(picture.get(), vertices, 4, indices, 6, BlendFunc::alphaNonPremultiplied());
}

}  // namespace vl
