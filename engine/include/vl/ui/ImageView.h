#pragma once

#include <string>

#include "vl/render/BlendFunc.h"
#include "vl/ui/SlicedImage.h"
#include "vl/ui/TextureResType.h"
#include "vl/ui/Widget.h"

namespace vl::ui {

// A widget showing one picture, from an image file or a sprite frame, drawn
// to fill its content size: stretched, or nine-sliced when scale9 is enabled.
// Anchor (0.5, 0.5); touch disabled by default.
//
// While content adapt is ignored (the default without scale9), loading a
// picture sets the content size to the picture's size; so does loading one
// into a view of zero size. Enabling scale9 turns content adapt off, so the
// size given with setContentSize is kept.
class ImageView : public Widget {
public:
    // An empty view (zero size, draws nothing).
    [[nodiscard]] static ImageView* create();
    // A view of the file or frame; a picture that cannot be loaded is logged
    // and leaves the view empty.
    [[nodiscard]] static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // Shows the file (through the texture cache) or the sprite frame. An
    // empty name clears the picture. A picture that cannot be found logs one
    // line and leaves the view empty; returns whether a picture is shown.
    bool loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    [[nodiscard]] bool hasTexture() const { return !m_image.empty(); }
    [[nodiscard]] const SlicedImage& getImage() const { return m_image; }
    // The name last loaded ("" when empty).
    [[nodiscard]] const std::string& getTextureName() const { return m_textureName; }

    void setScale9Enabled(bool enabled);
    [[nodiscard]] bool isScale9Enabled() const { return m_image.isScale9Enabled(); }
    void setCapInsets(const Rect& insets) { m_image.setCapInsets(insets); }
    [[nodiscard]] const Rect& getCapInsets() const { return m_image.getCapInsets(); }

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    [[nodiscard]] const BlendFunc& getBlendFunc() const { return m_blend; }

    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    ImageView() = default;

private:
    SlicedImage m_image;
    std::string m_textureName;
    BlendFunc m_blend = BlendFunc::alphaNonPremultiplied();
};

}  // namespace vl::ui
