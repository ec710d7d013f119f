#pragma once

#include "vl/math/Color4B.h"
#include "vl/ui/Widget.h"

namespace vl::ui {

// A panel: a container widget with an optional flat background colour and
// optional clipping of its children to its content rectangle (drawing and
// touches: a widget inside a clipping panel cannot be touched where the panel
// cuts it away). Anchor (0, 0); touch disabled by default.
class Layout : public Widget {
public:
    [[nodiscard]] static Layout* create();
    bool init() override;

    // The background fills the content rectangle; off by default.
    void setBackgroundColor(const Color4B& color) { m_backgroundColor = color; }
    [[nodiscard]] const Color4B& getBackgroundColor() const { return m_backgroundColor; }
    void setBackgroundColorEnabled(bool enabled) { m_backgroundEnabled = enabled; }
    [[nodiscard]] bool isBackgroundColorEnabled() const { return m_backgroundEnabled; }

    void setClippingEnabled(bool enabled) { m_clipping = enabled; }
    [[nodiscard]] bool isClippingEnabled() const { return m_clipping; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    Layout() = default;

private:
    void drawRect(Renderer& renderer, const AffineTransform& transform, const Color4B& color) const;

    Color4B m_backgroundColor{0, 0, 0, 0};
    bool m_backgroundEnabled = false;
    bool m_clipping = false;
};

}  // namespace vl::ui
