/*
 * Holds a picture, either a whole texture or a frame from a sheet, and turns it into quads that
 * fill a target rectangle. draw calls computeQuads, which makes one quad for a plain picture and
 * up to nine for a sliced one, each built by piece with texture coordinates from uvAt. Picture
 * pixels count down from the top while node space counts up, and piece is where the two meet.
 */
#include "vl/ui/SlicedImage.h"

#include <algorithm>
#include <cstdint>

#include "vl/media/SpriteFrame.h"
#include "vl/media/Texture2D.h"
#include "vl/render/Renderer.h"
#include "vl/render/Vertex.h"

namespace vl::ui {

void SlicedImage::setTexture(Texture2D* texture) {
    m_texture = texture;
    // An earlier frame may have left this set, and a whole texture is not rotated.
    m_rotated = false;
    if (!texture) {
        clear();
        return;
    }
    const Size size = texture->getContentSize();
    m_rect = Rect{Vec2::ZERO, size};
    m_originalSize = size;
    m_trimmedInNode = Rect{Vec2::ZERO, size};
}

void SlicedImage::setSpriteFrame(const SpriteFrame* frame) {
    // A frame without a texture counts as no frame at all.
    if (!frame || !frame->getTexture()) {
        clear();
        return;
    }
    m_texture = frame->getTexture();
    m_rect = frame->getRect();
    m_rotated = frame->isRotated();
    m_originalSize = frame->getOriginalSize();
    m_trimmedInNode = frame->getTrimmedRectInNode();
}

// Forgets the picture only; the scale9 switch and the cap insets survive for the next one.
void SlicedImage::clear() {
    m_texture = nullptr;
    m_rect = Rect::ZERO;
    m_rotated = false;
    m_originalSize = Size::ZERO;
    m_trimmedInNode = Rect::ZERO;
}

Rect SlicedImage::getEffectiveCapInsets() const {
    const float w = m_rect.size.width;
    const float h = m_rect.size.height;
    // A zero rectangle means no insets were chosen, and the picture is cut into thirds.
    if (m_capInsets == Rect::ZERO) return {w / 3.f, h / 3.f, w / 3.f, h / 3.f};
    const float x = std::clamp(m_capInsets.origin.x, 0.f, w);
    const float y = std::clamp(m_capInsets.origin.y, 0.f, h);
    // Clamped against what is left after x and y, so the cuts stay inside the picture: with w 30
    // and x 40, x becomes 30 and the width 0.
    return {x, y, std::clamp(m_capInsets.size.width, 0.f, w - x), std::clamp(m_capInsets.size.height, 0.f, h - y)};
}

Vec2 SlicedImage::uvAt(float x, float y) const {
    const float tw = static_cast<float>(m_texture->getPixelsWide());
    const float th = static_cast<float>(m_texture->getPixelsHigh());
    // Avoids dividing by zero.
    if (tw <= 0.f || th <= 0.f) return {};
    // A rotated picture is stored turned 90 degrees clockwise: its top-left
    // corner sits at the stored block's top-right.
    const float tx = m_rotated ? m_rect.origin.x + (m_rect.size.height - y) : m_rect.origin.x + x;
    const float ty = m_rotated ? m_rect.origin.y + x : m_rect.origin.y + y;
    return {tx / tw, ty / th};
}

SlicedImage::Quad SlicedImage::piece(const Rect& nodeRect, float x0, float y0, float x1, float y1) const {
    // (x0, y0)-(x1, y1): picture pixels, y down; nodeRect: y up.
    Quad q;
    q.position = {Vec2{nodeRect.getMinX(), nodeRect.getMinY()}, Vec2{nodeRect.getMaxX(), nodeRect.getMinY()},
                  Vec2{nodeRect.getMinX(), nodeRect.getMaxY()}, Vec2{nodeRect.getMaxX(), nodeRect.getMaxY()}};
    // Same corner order as the positions. The lower corners take y1, the larger pixel row, because
    // the picture counts downwards.
    q.uv = {uvAt(x0, y1), uvAt(x1, y1), uvAt(x0, y0), uvAt(x1, y0)};
    return q;
}

namespace {

// Splits `length` into three spans for a picture cut at a and b (the near cap
// a, the far cap total - b): caps keep their size while they fit, and shrink
// in proportion when they do not.
std::array<float, 3> spans(float capNear, float capFar, float length) {
    const float caps = capNear + capFar;
    if (length >= caps) return {capNear, length - caps, capFar};
    // Caps of 10 and 20 in a length of 15 give k = 0.5 and spans of 5, 0 and 10; in a length of
    // 100 they give 10, 70 and 20.
    const float k = caps > 0.f ? length / caps : 0.f;
    return {capNear * k, 0.f, capFar * k};
}

}  // namespace

std::vector<SlicedImage::Quad> SlicedImage::computeQuads(const Rect& target) const {
    QuadList pieces;
    computeQuads(target, pieces);
    return {pieces.begin(), pieces.end()};
}

void SlicedImage::computeQuads(const Rect& target, QuadList& quads) const {
    quads.clear();
    if (empty()) return;
    const float w = m_rect.size.width;
    const float h = m_rect.size.height;

    if (!m_scale9) {
        if (m_originalSize.width <= 0.f || m_originalSize.height <= 0.f) return;
        // Scaled against the untrimmed size, so the trimmed border stays blank. With an original
        // width of 100 and a target of 200, a trimmed part at 10 that is 50 wide lands at 20 and
        // is 100 wide.
        const float sx = target.size.width / m_originalSize.width;
        const float sy = target.size.height / m_originalSize.height;
        const Rect r{target.origin.x + m_trimmedInNode.origin.x * sx, target.origin.y + m_trimmedInNode.origin.y * sy,
                     m_trimmedInNode.size.width * sx, m_trimmedInNode.size.height * sy};
        if (r.size.width > 0.f && r.size.height > 0.f) quads.push_back(piece(r, 0.f, 0.f, w, h));
        return;
    }

    const Rect insets = getEffectiveCapInsets();
    // Picture cuts (y down from the top) and node spans (columns left to right,
    // rows top to bottom).
    const float px[4] = {0.f, insets.getMinX(), insets.getMaxX(), w};
    const float py[4] = {0.f, insets.getMinY(), insets.getMaxY(), h};
    // A 30 pixel wide picture cut in thirds and drawn 100 wide gives columns of 10, 80 and 10. The
    // trimmed offset is not used here; the slices fill the whole target.
    const auto cols = spans(px[1], w - px[2], target.size.width);
    const auto rows = spans(py[1], h - py[2], target.size.height);

    // Rows are laid from the top edge downwards to match the picture's rows.
    float top = target.getMaxY();
    for (int r = 0; r < 3; ++r) {
        float left = target.getMinX();
        for (int c = 0; c < 3; ++c) {
            const Rect nodeRect{left, top - rows[r], cols[c], rows[r]};
            // A piece with no area on either side is dropped, yet left still moves on by its
            // width.
            if (cols[c] > 0.f && rows[r] > 0.f && px[c + 1] > px[c] && py[r + 1] > py[r])
                quads.push_back(piece(nodeRect, px[c], py[r], px[c + 1], py[r + 1]));
            left += cols[c];
        }
        top -= rows[r];
    }
}

void SlicedImage::draw(Renderer& renderer, const AffineTransform& transform, const Rect& target, const Color4B& color,
                       const BlendFunc& blend) const {
    QuadList quads;
    computeQuads(target, quads);
    if (quads.empty()) return;
    // Room for nine quads, the most computeQuads can produce, so everything goes out in one draw
    // call.
    std::array<Vertex, 9 * 4> vertices{};
    std::array<std::uint16_t, 9 * 6> indices{};
    std::size_t vertexCount = 0;
    std::size_t indexCount = 0;
    for (const Quad& q : quads) {
        const auto base = static_cast<std::uint16_t>(vertexCount);
        for (int i = 0; i < 4; ++i) {
            vertices[vertexCount++] = Vertex{transform.apply(q.position[static_cast<std::size_t>(i)]), color,
                                             q.uv[static_cast<std::size_t>(i)].x, q.uv[static_cast<std::size_t>(i)].y};
        }
        // Indices are relative to the quad's first vertex: the second quad, with base 4, gets 4,
        // 5, 6, 6, 5, 7.
        for (int i : {0, 1, 2, 2, 1, 3}) indices[indexCount++] = static_cast<std::uint16_t>(base + i);
    }
    renderer.drawTriangles(m_texture.get(), vertices.data(), vertexCount, indices.data(), indexCount, blend);
}

}  // namespace vl::ui
