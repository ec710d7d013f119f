#include "vl/scene/TransitionCrossFade.h"

#include <cmath>

#include "vl/media/Texture2D.h"
#include "vl/render/Renderer.h"

namespace vl {

TransitionCrossFade* TransitionCrossFade::create(float seconds, Scene* scene) {
    return finishCreate(new TransitionCrossFade(), seconds, scene);
}

void TransitionCrossFade::drawTransition(Renderer& renderer, float progress) {
    getInScene()->visit(renderer, AffineTransform::IDENTITY);
    Scene* out = getOutScene();
    if (out == nullptr || progress >= 1.f) return;
    // The old scene is composed off screen first so that its overlapping parts
    // fade as one picture.
    RefPtr<Texture2D> picture = renderToTexture(renderer, *out);
    if (!picture) return;
    const auto alpha = static_cast<std::uint8_t>(std::lround(255.f * (1.f - progress)));
    drawQuad(renderer, picture.get(), visibleRect(), Color4B{255, 255, 255, alpha});
}

}  // namespace vl
