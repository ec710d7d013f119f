#pragma once

#include <string>

#include "vl/math/Color3B.h"
#include "vl/render/BlendFunc.h"
#include "vl/ui/SlicedImage.h"
#include "vl/ui/TextureResType.h"
#include "vl/ui/Widget.h"

namespace vl {
class Label;
}

namespace vl::ui {

// A push button: normal, pressed and disabled pictures (files or sprite
// frames, any of them may be empty), an optional title, a click callback.
// Anchor (0.5, 0.5); touch enabled and swallowing by default.
//
// Look: a dim (not bright, e.g. disabled) button shows its disabled picture;
// a highlighted one (finger down inside) its pressed picture, zoomed by the
// zoom scale about its centre when the pressed action is enabled; otherwise
// the normal picture. A missing pressed or disabled picture falls back to the
// normal one. The zoom only changes the drawing: node scale, hit area and
// actions on the button are untouched.
//
// While content adapt is ignored (the default without scale9), or while the
// button has no size yet, the content size follows the normal picture.
class Button : public Widget {
public:
    [[nodiscard]] static Button* create();
    // A picture that cannot be loaded is logged and left empty (see loadTextures).
    [[nodiscard]] static Button* create(const std::string& normal, const std::string& pressed = {},
                                        const std::string& disabled = {}, TextureResType type = TextureResType::LOCAL);
    ~Button() override;
    bool init() override;

    // Each returns whether its picture (when non-empty) was found; a missing
    // picture logs one line and leaves that state without one.
    bool loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    bool loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    [[nodiscard]] const SlicedImage& getNormalImage() const { return m_normal; }
    [[nodiscard]] const SlicedImage& getPressedImage() const { return m_pressed; }
    [[nodiscard]] const SlicedImage& getDisabledImage() const { return m_disabled; }
    // The picture the current state draws (after fallback).
    [[nodiscard]] const SlicedImage& getDisplayedImage() const;
    // Scale the current state draws at: 1, or 1 + zoom scale while pressed.
    [[nodiscard]] float getDisplayedZoom() const;

    void setScale9Enabled(bool enabled);
    [[nodiscard]] bool isScale9Enabled() const { return m_scale9; }
    void setCapInsets(const Rect& insets);
    [[nodiscard]] const Rect& getCapInsets() const { return m_capInsets; }

    // Zoom while pressed: on by default, by 0.1 (10 %).
    void setPressedActionEnabled(bool enabled) { m_pressedActionEnabled = enabled; }
    [[nodiscard]] bool isPressedActionEnabled() const { return m_pressedActionEnabled; }
    void setZoomScale(float scale) { m_zoomScale = scale; }
    [[nodiscard]] float getZoomScale() const { return m_zoomScale; }

    // Title: a system-font label centred on the button, made on first use.
    void setTitleText(const std::string& text);
    [[nodiscard]] std::string getTitleText() const;
    void setTitleFontName(const std::string& font);
    void setTitleFontSize(float size);
    [[nodiscard]] float getTitleFontSize() const { return m_titleFontSize; }
    void setTitleColor(const Color3B& color);
    [[nodiscard]] const Color3B& getTitleColor() const { return m_titleColor; }
    // Null until a title is set.
    [[nodiscard]] Label* getTitleRenderer() const;

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    void setContentSize(const Size& size) override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Button() = default;

private:
    bool loadInto(SlicedImage& image, const std::string& name, TextureResType type);
    void ensureTitle();
    void placeTitle();

    SlicedImage m_normal;
    SlicedImage m_pressed;
    SlicedImage m_disabled;
    bool m_scale9 = false;
    Rect m_capInsets;
    bool m_pressedActionEnabled = true;
    float m_zoomScale = 0.1f;
    BlendFunc m_blend = BlendFunc::alphaNonPremultiplied();

    RefPtr<Label> m_title;  // also a child
    std::string m_titleFontName;
    float m_titleFontSize = 24.f;
    Color3B m_titleColor = Color3B::WHITE;
};

}  // namespace vl::ui
