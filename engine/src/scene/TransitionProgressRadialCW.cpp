#include "vl/scene/TransitionProgressRadialCW.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "vl/media/Texture2D.h"
#include "vl/render/Renderer.h"

namespace vl {

TransitionProgressRadialCW* TransitionProgressRadialCW::create(float seconds, Scene* scene) {
    return finishCreate(new TransitionProgressRadialCW(), seconds, scene);
}

void TransitionProgressRadialCW::drawTransition(Renderer& renderer, float progress) {
    getInScene()->visit(renderer, AffineTransform::IDENTITY);
    Scene* out = getOutScene();
    if (out == nullptr || progress >= 1.f) return;
    RefPtr<Texture2D> picture = renderToTexture(renderer, *out);
    if (!picture) return;

    // The old scene keeps the sector from the hand (progress x 360 degrees,
    // clockwise from twelve o'clock) round to twelve o'clock again.
    const Rect r = visibleRect();
    const Vec2 c = r.center();
    const float hw = r.size.width * 0.5f;
    const float hh = r.size.height * 0.5f;
    const float corner = std::atan2(hw, hh) * 180.f / std::numbers::pi_v<float>;
    const float start = progress * 360.f;
    std::vector<float> angles{start};
    for (float a : {corner, 180.f - corner, 180.f + corner, 360.f - corner}) {
        if (a > start) angles.push_back(a);
    }
    angles.push_back(360.f);

    auto vertexAt = [&](float degrees) {
        const float rad = degrees * std::numbers::pi_v<float> / 180.f;
        const float dx = std::sin(rad);
        const float dy = std::cos(rad);
        const float sx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
        const float sy = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
        const float s = std::min(sx, sy);
        const Vec2 p{c.x + dx * s, c.y + dy * s};
        return Vertex{p, Color4B{255, 255, 255, 255}, (p.x - r.getMinX()) / r.size.width,
                      1.f - (p.y - r.getMinY()) / r.size.height};
    };
    std::vector<Vertex> vertices{Vertex{c, Color4B{255, 255, 255, 255}, 0.5f, 0.5f}};
    for (float a : angles) vertices.push_back(vertexAt(a));
    std::vector<std::uint16_t> indices;
    for (std::size_t i = 1; i + 1 < vertices.size(); ++i) {
        indices.insert(indices.end(), {0, static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i + 1)});
    }
    renderer.drawTriangles(picture.get(), vertices.data(), vertices.size(), indices.data(), indices.size(),
                           BlendFunc::alphaNonPremultiplied());
}

}  // namespace vl
