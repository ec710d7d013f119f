/*
 * Draws the old scene in full and lays the new one over it through a centred window that grows to
 * the whole visible area. At progress 1, or without an old scene, the new scene is drawn directly.
 */
#include "vl/scene/TransitionProgressOutIn.h"

#include "vl/media/Texture2D.h"
#include "vl/render/Renderer.h"

namespace vl {

TransitionProgressOutIn* TransitionProgressOutIn::create(float seconds, Scene* scene) {
    return finishCreate(new TransitionProgressOutIn(), seconds, scene);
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
    // At progress 0.5, lo is 0.25: the window covers the middle half of each axis and samples 0.25
    // to 0.75, so the picture is uncovered, not scaled.
    const float lo = 0.5f - progress * 0.5f;
    const Rect window{r.getMinX() + lo * r.size.width, r.getMinY() + lo * r.size.height, progress * r.size.width,
                      progress * r.size.height};
    drawQuad(renderer, picture.get(), window, Color4B{255, 255, 255, 255}, lo, lo, 1.f - lo, 1.f - lo);
}

}  // namespace vl
