/*
 * A panel that can paint a flat background and clip what is inside it. drawRect serves both jobs:
 * draw uses it for the coloured background, and visit uses it for the mask around the whole
 * subtree.
 */
#include "vl/ui/Layout.h"

#include <cstdint>

#include "vl/render/Renderer.h"
#include "vl/render/Vertex.h"

namespace vl::ui {

Layout* Layout::create() {
    auto* layout = new Layout();
    if (!layout->init()) {
        delete layout;
        return nullptr;
    }
    layout->autorelease();
    return layout;
}

bool Layout::init() { return Widget::init(); }

void Layout::drawRect(Renderer& renderer, const AffineTransform& transform, const Color4B& color) const {
    const Size& s = getContentSize();
    const Vertex v[4] = {
        {transform.apply(Vec2{0.f, 0.f}), color, 0.f, 0.f},
        {transform.apply(Vec2{s.width, 0.f}), color, 0.f, 0.f},
        {transform.apply(Vec2{0.f, s.height}), color, 0.f, 0.f},
        {transform.apply(Vec2{s.width, s.height}), color, 0.f, 0.f},
    };
    // Corners run bottom left, bottom right, top left, top right; the two triangles share the
    // diagonal from 1 to 2.
    const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(nullptr, v, 4, indices, 6, BlendFunc::alphaNonPremultiplied());
}

void Layout::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!m_backgroundEnabled) return;
    // Multiplied as unsigned before dividing, so nothing overflows: 128 * 128 / 255 gives 64, and
    // 255 leaves the other factor unchanged.
    const unsigned alpha = m_backgroundColor.a * unsigned{getDisplayedOpacity()} / 255u;
    const Color3B tint = getDisplayedColor();
    const Color4B color{static_cast<std::uint8_t>(m_backgroundColor.r * unsigned{tint.r} / 255u),
                        static_cast<std::uint8_t>(m_backgroundColor.g * unsigned{tint.g} / 255u),
                        static_cast<std::uint8_t>(m_backgroundColor.b * unsigned{tint.b} / 255u),
                        static_cast<std::uint8_t>(alpha)};
    drawRect(renderer, transform, color);
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!m_clipping || !isVisible()) {
        Widget::visit(renderer, parentTransform);
        return;
    }
    // The panel's own rectangle is the mask; its geometry alone counts.
    renderer.pushMask(1.f, false);
    // The mask needs this node's own transform, so it is worked out here, while Widget::visit
    // takes the parent's. Mask shape, then content, then popMask: the order matters, and each push
    // needs its pop.
    drawRect(renderer, parentTransform * getNodeToParentTransform(), Color4B{255, 255, 255, 255});
    renderer.beginMaskedContent();
    Widget::visit(renderer, parentTransform);
    renderer.popMask();
}

}  // namespace vl::ui
