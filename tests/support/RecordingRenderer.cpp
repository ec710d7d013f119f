/*
 * Turns renderer calls into data a test can read afterwards: a draw is stored with the mask and
 * off-screen depths current at that moment, and its place among the other calls is kept in one
 * ordered list of words. The push and pop methods move those depths. A new frame empties the draws
 * and the words but not the depths, so pushes and pops must balance for the next frame to start at
 * 0.
 */
#include "RecordingRenderer.h"

#include <cstdio>

#include "vl/media/Texture2D.h"

namespace vl::test {

void RecordingRenderer::beginFrame(const Color4F&) {
    m_draws.clear();
    m_calls.clear();
    m_calls.emplace_back("beginFrame");
}

void RecordingRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                                      const std::uint16_t* indices, std::size_t indexCount, const BlendFunc& blend) {
    Draw draw;
    draw.texture = texture;
    // Vertices and indices are copied, so the caller may reuse its buffers; the texture is only a
    // pointer and is not kept alive.
    draw.vertices.assign(vertices, vertices + vertexCount);
    draw.indices.assign(indices, indices + indexCount);
    draw.blend = blend;
    draw.maskDepth = m_maskDepth;
    draw.offscreenDepth = m_offscreenDepth;
    m_draws.push_back(std::move(draw));
    m_calls.emplace_back("draw");
}

void RecordingRenderer::pushMask(float alphaThreshold, bool inverted) {
    ++m_maskDepth;
    char text[64];
    // Two decimals: 0.5 with inverted set gives "pushMask 0.50 inverted".
    std::snprintf(text, sizeof text, "pushMask %.2f%s", static_cast<double>(alphaThreshold),
                  inverted ? " inverted" : "");
    m_calls.emplace_back(text);
}

void RecordingRenderer::beginMaskedContent() { m_calls.emplace_back("beginMaskedContent"); }

void RecordingRenderer::popMask() {
    --m_maskDepth;
    m_calls.emplace_back("popMask");
}

void RecordingRenderer::pushOffscreen(int widthPx, int heightPx, const Rect&, const Color4F&) {
    ++m_offscreenDepth;
    m_calls.emplace_back("pushOffscreen " + std::to_string(widthPx) + "x" + std::to_string(heightPx));
}

RefPtr<Texture2D> RecordingRenderer::popOffscreen(bool readBack) {
    --m_offscreenDepth;
    m_calls.emplace_back(readBack ? "popOffscreen readBack" : "popOffscreen");
    return RefPtr<Texture2D>(Texture2D::create(Image(1, 1), "offscreen"));
}

void RecordingRenderer::forgetTexture(const Texture2D& texture) { m_forgotten.push_back(&texture); }

}  // namespace vl::test
