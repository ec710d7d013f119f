/*
 * Draws the new scene in full, then covers it with a triangle fan textured with the old scene's
 * picture. The fan begins at an angle that grows with progress and ends at twelve o'clock, so the
 * old scene is swept away clockwise.
 */
#include "vl/scene/TransitionProgressRadialCW.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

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
    // Angle from twelve o'clock to the top right corner; the other three follow by symmetry. For
    // 1920 by 1080 it is about 60.6 degrees, which puts the corners at 60.6, 119.4, 240.6 and
    // 299.4.
    const float corner = std::atan2(hw, hh) * 180.f / std::numbers::pi_v<float>;
    const float start = progress * 360.f;
    // At most the start, four corners and twelve o'clock: fixed arrays, no heap.
    std::array<float, 6> angles{};
    std::size_t angleCount = 0;
    angles[angleCount++] = start;
    for (float a : {corner, 180.f - corner, 180.f + corner, 360.f - corner}) {
        // Corners the hand has passed drop out, and the rest stay in ascending order as the fan
        // needs. At progress 0.5 the 1920 by 1080 case keeps 180, 240.6, 299.4 and 360.
        if (a > start) angles[angleCount++] = a;
    }
    angles[angleCount++] = 360.f;

    auto vertexAt = [&](float degrees) {
        const float rad = degrees * std::numbers::pi_v<float> / 180.f;
        const float dx = std::sin(rad);
        const float dy = std::cos(rad);
        // Distances along the ray to a side edge and to the top or bottom edge; the shorter one is
        // where it leaves the rectangle. A component near zero gets a huge distance, so min picks
        // the other.
        const float sx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
        const float sy = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
        const float s = std::min(sx, sy);
        const Vec2 p{c.x + dx * s, c.y + dy * s};
        return Vertex{p, Color4B{255, 255, 255, 255}, (p.x - r.getMinX()) / r.size.width,
                      1.f - (p.y - r.getMinY()) / r.size.height};
    };
    std::array<Vertex, 7> vertices{};
    std::size_t vertexCount = 0;
    vertices[vertexCount++] = Vertex{c, Color4B{255, 255, 255, 255}, 0.5f, 0.5f};
    for (std::size_t k = 0; k < angleCount; ++k) vertices[vertexCount++] = vertexAt(angles[k]);
    std::array<std::uint16_t, 18> indices{};
    std::size_t indexCount = 0;
    for (std::size_t i = 1; i + 1 < vertexCount; ++i) {
        indices[indexCount++] = 0;
        indices[indexCount++] = static_cast<std::uint16_t>(i);
        indices[indexCount++] = static_cast<std::uint16_t>(i + 1);
    }
    renderer.drawTriangles(picture.get(), vertices.data(), vertexCount, indices.data(), indexCount,
                           BlendFunc::alphaNonPremultiplied());
}

}  // namespace vl
