/*
 * Wraps a label in a widget, so that text has a size and can be touched like other widgets. The
 * label is the only store for string, font, size and colour, and the getters read straight from
 * it. Setters that can change the text's extent end in updateSize, which copies the label's size
 * onto the widget. The methods use m_label unchecked, so init must have succeeded first, as create
 * ensures.
 */
#include "vl/ui/Text.h"

#include "vl/media/Label.h"

namespace vl::ui {

Text::~Text() = default;

Text* Text::create() {
    auto* text = new Text();
    if (!text->init()) {
        delete text;
        return nullptr;
    }
    text->autorelease();
    return text;
}

Text* Text::create(const std::string& text, const std::string& font, float fontSize) {
    Text* widget = create();
    if (!widget) return nullptr;
    widget->m_label->setSystemFontName(font);
    widget->m_label->setSystemFontSize(fontSize);
    // Goes last: font and size are set on the label directly, so updateSize runs once, with all
    // three values in place.
    widget->setString(text);
    return widget;
}

bool Text::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_label = Label::create();
    if (!m_label) return false;
    m_label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addChild(m_label.get());
    return true;
}

void Text::updateSize() {
    (void)m_label->getTexture();  // renders now, so the label's size is current
    const Size size = m_label->getContentSize();
    setContentSize(size);
    // The label is anchored at its middle, so a 120 x 30 label placed at (60, 15) exactly covers
    // the widget's box.
    m_label->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void Text::setString(const std::string& text) {
    m_label->setString(text);
    updateSize();
}

const std::string& Text::getString() const { return m_label->getString(); }

void Text::setFontName(const std::string& font) {
    m_label->setSystemFontName(font);
    updateSize();
}

const std::string& Text::getFontName() const { return m_label->getSystemFontName(); }

void Text::setFontSize(float size) {
    m_label->setSystemFontSize(size);
    updateSize();
}

float Text::getFontSize() const { return m_label->getSystemFontSize(); }

void Text::setTextColor(const Color4B& color) { m_label->setTextColor(color); }

const Color4B& Text::getTextColor() const { return m_label->getTextColor(); }

}  // namespace vl::ui
