/*
 * Draws the node's content rectangle in one flat colour. The create overloads funnel into the
 * three-argument one, and the colour's alpha is stored as node opacity, so cascading ancestors can
 * fade it.
 */
#include "vl/scene/LayerColor.h"

#include "vl/render/Renderer.h"
#include "vl/scene/Director.h"

namespace vl {

// Alpha 0 means nothing is drawn until the opacity is raised; setting a colour alone is not
// enough.
LayerColor* LayerColor::create() { return create(Color4B{0, 0, 0, 0}); }

LayerColor* LayerColor::create(const Color4B& color) {
    const Size size = Director::getInstance()->getVisibleSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    // Must follow Layer::init(), which sets the visible size.
    setContentSize(Size{width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    const Color3B c = getDisplayedColor();
    const Color4B color{c.r, c.g, c.b, getDisplayedOpacity()};
    // Cascading rounds down: opacity 128 under a parent at 1 gives 128 * 1 / 255 = 0.
    if (color.a == 0) return;
    const Size& s = getContentSize();
    const Vertex vertices[4] = {
        {transform.apply(Vec2{0.f, 0.f}), color, 0.f, 1.f},
        {transform.apply(Vec2{s.width, 0.f}), color, 1.f, 1.f},
        {transform.apply(Vec2{s.width, s.height}), color, 1.f, 0.f},
        {transform.apply(Vec2{0.f, s.height}), color, 0.f, 0.f},
    };
    // Both triangles share the diagonal from corner 0 to corner 2.
    static constexpr std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(nullptr, vertices, 4, indices, 6, m_blend);
}

}  // namespace vl
