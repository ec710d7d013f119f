#pragma once

#include "vl/math/Color4B.h"
#include "vl/render/BlendFunc.h"
#include "vl/scene/Layer.h"

namespace vl {

// A layer filled with one colour; its opacity comes from the colour's alpha.
class LayerColor : public Layer {
public:
    [[nodiscard]] static LayerColor* create();
    // Covers the visible area.
    [[nodiscard]] static LayerColor* create(const Color4B& color);
    [[nodiscard]] static LayerColor* create(const Color4B& color, float width, float height);

    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& transform) override;

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    [[nodiscard]] const BlendFunc& getBlendFunc() const { return m_blend; }

protected:
    LayerColor() = default;

private:
    BlendFunc m_blend = BlendFunc::alphaNonPremultiplied();
};

}  // namespace vl
