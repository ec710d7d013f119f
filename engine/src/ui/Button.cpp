/*
 * Draws a push button from up to three pictures, for the normal, pressed and disabled states, with
 * an optional text label on top. The loaders fill the pictures, and draw picks one from the bright
 * and highlighted flags at each call, so a state change needs no reloading. Scale9 and cap inset
 * settings are kept on the button and copied to the pictures, while title font, size and colour
 * are kept until a label exists. Size changes pass through setContentSize, which also re-centres
 * the label.
 */
#include "vl/ui/Button.h"

#include "WidgetImages.h"
#include "vl/media/Label.h"

namespace vl::ui {

Button::~Button() = default;

Button* Button::create() {
    auto* button = new Button();
    if (!button->init()) {
        // The button is not yet in the autorelease pool here, so a failed init has to delete it
        // directly.
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* button = create();
    // A missing picture is logged and leaves the button without it: a screen
    // with one asset missing still works.
    if (button) (void)button->loadTextures(normal, pressed, disabled, type);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // While this is set, loadTextureNormal resizes the button to the normal picture at each load.
    m_ignoreContentAdapt = true;
    setTouchEnabled(true);
    return true;
}

bool Button::loadInto(SlicedImage& image, const std::string& name, TextureResType type) {
    const bool ok = loadWidgetImage(image, name, type, "Button");
    // Settings made before a picture was loaded reach it here, so the order of loading and
    // configuring doesn't matter.
    image.setScale9Enabled(m_scale9);
    image.setCapInsets(m_capInsets);
    return ok;
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    // Three separate results rather than one && chain: a failed normal picture must not keep the
    // other two from loading.
    const bool a = loadTextureNormal(normal, type);
    const bool b = loadTexturePressed(pressed, type);
    const bool c = loadTextureDisabled(disabled, type);
    return a && b && c;
}

bool Button::loadTextureNormal(const std::string& name, TextureResType type) {
    const bool ok = loadInto(m_normal, name, type);
    // A button that has no size yet takes the picture's, also with scale9 on.
    if (m_ignoreContentAdapt || getContentSize() == Size::ZERO) setContentSize(m_normal.getOriginalSize());
    return ok;
}

bool Button::loadTexturePressed(const std::string& name, TextureResType type) {
    return loadInto(m_pressed, name, type);
}

bool Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    return loadInto(m_disabled, name, type);
}

const SlicedImage& Button::getDisplayedImage() const {
    // Disabled is tested before highlighted, so it wins when both hold. An empty state picture
    // falls back to the normal one.
    if (!isBright()) return m_disabled.empty() ? m_normal : m_disabled;
    if (isHighlighted()) return m_pressed.empty() ? m_normal : m_pressed;
    return m_normal;
}

float Button::getDisplayedZoom() const {
    // m_zoomScale is an increment: 0.1 gives a zoom of 1.1.
    return isBright() && isHighlighted() && m_pressedActionEnabled ? 1.f + m_zoomScale : 1.f;
}

void Button::setScale9Enabled(bool enabled) {
    m_scale9 = enabled;
    for (SlicedImage* image : {&m_normal, &m_pressed, &m_disabled}) image->setScale9Enabled(enabled);
    // Scale9 stretches to a chosen size, so following the picture's size ends here; turning scale9
    // off does not bring it back.
    if (enabled) ignoreContentAdaptWithSize(false);
}

void Button::setCapInsets(const Rect& insets) {
    m_capInsets = insets;
    for (SlicedImage* image : {&m_normal, &m_pressed, &m_disabled}) image->setCapInsets(insets);
}

void Button::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    placeTitle();
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    if (ignore && !m_normal.empty()) setContentSize(m_normal.getOriginalSize());
}

void Button::ensureTitle() {
    if (m_title) return;
    // Created on first use with the stored font, size and colour, so title setters called earlier
    // still take effect.
    m_title = Label::createWithSystemFont("", m_titleFontName, m_titleFontSize);
    m_title->setColor(m_titleColor);
    addChild(m_title.get(), 1);
    placeTitle();
}

void Button::placeTitle() {
    if (m_title) m_title->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
}

void Button::setTitleText(const std::string& text) {
    // Clearing a title that was never set creates no label; clearing an existing one keeps the
    // label with an empty string.
    if (text.empty() && !m_title) return;
    ensureTitle();
    m_title->setString(text);
}

std::string Button::getTitleText() const { return m_title ? m_title->getString() : std::string(); }

void Button::setTitleFontName(const std::string& font) {
    m_titleFontName = font;
    if (m_title) m_title->setSystemFontName(font);
}

void Button::setTitleFontSize(float size) {
    m_titleFontSize = size;
    if (m_title) m_title->setSystemFontSize(size);
}

void Button::setTitleColor(const Color3B& color) {
    m_titleColor = color;
    if (m_title) m_title->setColor(color);
}

Label* Button::getTitleRenderer() const { return m_title.get(); }

void Button::draw(Renderer& renderer, const AffineTransform& transform) {
    const SlicedImage& image = getDisplayedImage();
    const Size& size = getContentSize();
    const float zoom = getDisplayedZoom();
    AffineTransform t = transform;
    if (zoom != 1.f) {
        const float cx = size.width * 0.5f;
        const float cy = size.height * 0.5f;
        // Scales about the centre instead of the origin: for a 100 by 40 button at zoom 1.1,
        // corner (0, 0) lands on (-5, -2). Only the picture gets this transform.
        t = transform * AffineTransform::translation(cx, cy) * AffineTransform::scaling(zoom, zoom) *
            AffineTransform::translation(-cx, -cy);
    }
    image.draw(renderer, t, Rect{Vec2::ZERO, size}, Color4B{getDisplayedColor(), getDisplayedOpacity()}, m_blend);
}

}  // namespace vl::ui
