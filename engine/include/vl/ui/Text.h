#pragma once

#include <string>

#include "vl/base/RefPtr.h"
#include "vl/math/Color4B.h"
#include "vl/ui/Widget.h"

namespace vl {
class Label;
}

namespace vl::ui {

// A text widget: a system-font label whose content size follows the rendered
// text. Anchor (0.5, 0.5); touch disabled by default.
class Text : public Widget {
public:
    [[nodiscard]] static Text* create();
    // font: a font file or family name ("" = the engine's default font); size in points.
    [[nodiscard]] static Text* create(const std::string& text, const std::string& font, float fontSize);
    ~Text() override;
    bool init() override;

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const;
    void setFontName(const std::string& font);
    [[nodiscard]] const std::string& getFontName() const;
    void setFontSize(float size);
    [[nodiscard]] float getFontSize() const;
    void setTextColor(const Color4B& color);
    [[nodiscard]] const Color4B& getTextColor() const;

    [[nodiscard]] Label* getLabel() const { return m_label.get(); }

protected:
    Text() = default;

private:
    void updateSize();

    RefPtr<Label> m_label;  // also a child
};

}  // namespace vl::ui
