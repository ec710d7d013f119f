#pragma once

#include <string>

#include "vl/base/RefPtr.h"
#include "vl/math/Color4B.h"
#include "vl/math/Size.h"
#include "vl/render/BlendFunc.h"
#include "vl/scene/Node.h"

namespace vl {

class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Text in a system font, rendered on the CPU by FreeType (SDL2_ttf) into a
// texture whenever the text or its style changes. Anchor (0.5, 0.5).
//
// Font: a path to a .ttf/.otf file, or a family name; names that are not a
// readable file ("Arial") fall back to the engine's default font, which has
// Latin and CJK glyphs. Size in points = design units of line height.
// Dimensions (0, 0) = as large as the text; a fixed width wraps lines, a fixed
// height clips. Lines are separated by '\n'. Colour multiplies the white glyphs.
class Label : public Node {
public:
    [[nodiscard]] static Label* create();
    [[nodiscard]] static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                                     const Size& dimensions = Size::ZERO,
                                                     TextHAlignment hAlignment = TextHAlignment::LEFT,
                                                     TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return m_text; }
    void setSystemFontName(const std::string& font);
    [[nodiscard]] const std::string& getSystemFontName() const { return m_fontName; }
    void setSystemFontSize(float size);
    [[nodiscard]] float getSystemFontSize() const { return m_fontSize; }
    void setDimensions(float width, float height);
    [[nodiscard]] const Size& getDimensions() const { return m_dimensions; }
    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    [[nodiscard]] TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    [[nodiscard]] TextVAlignment getVerticalAlignment() const { return m_vAlignment; }
    // Text colour (multiplied with the node colour and opacity).
    void setTextColor(const Color4B& color) { m_textColor = color; }
    [[nodiscard]] const Color4B& getTextColor() const { return m_textColor; }

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    [[nodiscard]] const BlendFunc& getBlendFunc() const { return m_blend; }

    // The rendered text (null for an empty string or when no font could be
    // opened). Renders now if something changed.
    [[nodiscard]] Texture2D* getTexture();
    // The font file asked for, after resolving names (the default font for
    // names that are not a readable font file).
    [[nodiscard]] std::string getResolvedFontPath() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Label() = default;

private:
    void markDirty();
    void render();

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 12.f;
    Size m_dimensions;
    TextHAlignment m_hAlignment = TextHAlignment::LEFT;
    TextVAlignment m_vAlignment = TextVAlignment::TOP;
    Color4B m_textColor{255, 255, 255, 255};
    BlendFunc m_blend = BlendFunc::alphaNonPremultiplied();
    RefPtr<Texture2D> m_texture;
    bool m_dirty = true;
    bool m_fontReported = false;  // one log line per label for an unusable font
};

}  // namespace vl
