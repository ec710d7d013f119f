/*
 * Turns text into a texture and draws it as a tinted quad. A changed property leads through
 * markDirty() to render(), which opens the fonts, splits the sanitised text into paragraphs and
 * wrapped lines, and draws them run by run into one image. FontChain picks the font for a
 * character, and measuring, wrapping and drawing share that choice, so their widths agree.
 * render() sets the content size even when it makes no texture, and draw() stretches the texture
 * over that size and applies the colours.
 */
#include "vl/media/Label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "base/Utf8.h"
#include "vl/base/Log.h"
#include "vl/media/Texture2D.h"
#include "vl/platform/FileUtils.h"
#include "vl/render/Renderer.h"

// The default font draws Latin text; glyphs it lacks (Chinese) come from the
// fallback, which has CJK glyphs but no Latin ones.
#ifndef VL_DEFAULT_FONT
#define VL_DEFAULT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
#ifndef VL_FALLBACK_FONT
#define VL_FALLBACK_FONT "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"
#endif

namespace vl {

namespace {

// Larger text images than this are refused instead of allocated.
constexpr int MAX_TEXTURE_SIDE = 8192;

// A running library is left alone, because TTF_Init() counts its calls and expects as many
// TTF_Quit() calls. A failure isn't remembered, so the next render tries again.
bool ensureTtf() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        vlLog("Label: cannot start the font engine (%s)", TTF_GetError());
        return false;
    }
    return true;
}

// Goes by the suffix alone, so "Title.TTF" counts as a file and a bare family name doesn't. The
// name is lowercased for the comparison but the suffix is not, so suffixes must be given in lower
// case.
bool looksLikeFontFile(const std::string& name) {
    auto endsWith = [&](const char* suffix) {
        const std::string s(suffix);
        // Keeps name.end() minus the suffix length from pointing before the start of a short name.
        if (name.size() < s.size()) return false;
        return std::equal(s.begin(), s.end(), name.end() - static_cast<std::ptrdiff_t>(s.size()),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc");
}

// A name without a font suffix, and a file that can't be found, both give the default font. The
// path returned is not opened here, so render() must still handle a file that fails to load.
std::string resolveFont(const std::string& name) {
    if (looksLikeFontFile(name)) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(name);
        if (!path.empty()) return path;
    }
    return VL_DEFAULT_FONT;
}

// Closes the font when it goes out of scope.
struct FontHandle {
    // Stays null when the file could not be opened; FontChain::add() tests for this.
    TTF_Font* font = nullptr;
    FontHandle(const std::string& path, int size) : font(TTF_OpenFont(path.c_str(), size)) {}
    ~FontHandle() {
        if (font) TTF_CloseFont(font);
    }
    // A copy would close the same font twice.
    FontHandle(const FontHandle&) = delete;
    FontHandle& operator=(const FontHandle&) = delete;
};

// Labels measure and draw text made valid by Utf8::sanitize, so a step of
// one code point is the decoder's length.
std::size_t utf8Next(const std::string& s, std::size_t i) {
    // Gives the byte index of the following character, not a character count: after a two-byte
    // letter at 0 it returns 2.
    std::uint32_t cp = 0;
    return i + Utf8::decode(s, i, cp);
}

std::uint32_t codePoint(const std::string& s, std::size_t i) {
    std::uint32_t cp = 0;
    (void)Utf8::decode(s, i, cp);
    return cp;
}

// The fonts a label draws with: the first that has a glyph draws it.
class FontChain {
public:
    // Handles whose font failed to open are dropped, so the chain holds open fonts only and
    // empty() means that none could be opened. The order of the calls is the order of preference.
    void add(std::unique_ptr<FontHandle> handle) {
        if (handle && handle->font) m_fonts.push_back(std::move(handle));
    }
    [[nodiscard]] bool empty() const { return m_fonts.empty(); }
    // The chain must not be empty; render() checks that before it measures or draws.
    [[nodiscard]] TTF_Font* primary() const { return m_fonts.front()->font; }

    // Splits text into runs that one font draws.
    template <class F>
    void forEachRun(const std::string& text, F&& f) const {
        // A run ends where the chosen font changes, and the last one is passed on after the loop.
        // "ab", a Chinese character and "c" give three calls: "ab" with the first font, the
        // character with the fallback, "c" with the first font again. Empty text gives no call.
        std::size_t runStart = 0;
        TTF_Font* runFont = nullptr;
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t next = utf8Next(text, i);
            TTF_Font* font = fontFor(codePoint(text, i));
            if (runFont != nullptr && font != runFont) {
                f(runFont, text.substr(runStart, i - runStart));
                runStart = i;
            }
            runFont = font;
            i = next;
        }
        if (runFont != nullptr) f(runFont, text.substr(runStart));
    }

    // Adds up the runs as they will be drawn, one after the other. A run that can't be measured
    // counts as 0.
    [[nodiscard]] int width(const std::string& text) const {
        int total = 0;
        forEachRun(text, [&](TTF_Font* font, const std::string& run) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font, run.c_str(), &w, &h) == 0) total += w;
        });
        return total;
    }
    [[nodiscard]] int lineSkip() const {
        int skip = 1;
        // The largest value of the whole chain is used, even if the text needs just one font, so
        // the line spacing doesn't jump when a character from the fallback appears. Starting at 1
        // keeps the text height above zero.
        for (const auto& f : m_fonts) skip = std::max(skip, TTF_FontLineSkip(f->font));
        return skip;
    }
    [[nodiscard]] int ascent() const {
        // The largest ascent fixes the common baseline: if it is 20 and a run's font has 15,
        // render() places that run 5 pixels lower.
        int a = 0;
        for (const auto& f : m_fonts) a = std::max(a, TTF_FontAscent(f->font));
        return a;
    }

private:
    [[nodiscard]] TTF_Font* fontFor(std::uint32_t cp) const {
        // Control characters stay with the first font, so a missing glyph for them doesn't split a
        // run.
        if (cp < 0x20u) return primary();
        for (const auto& f : m_fonts)
            if (TTF_GlyphIsProvided32(f->font, cp)) return f->font;
        // No font has the character, so the first one draws its own mark for a missing glyph.
        return primary();
    }

    std::vector<std::unique_ptr<FontHandle>> m_fonts;
};

// Breaks one paragraph into lines no wider than maxWidth: at the last space
// that fits, else between characters (CJK text has no spaces).
void wrapParagraph(const FontChain& fonts, const std::string& paragraph, int maxWidth,
                   std::vector<std::string>& lines) {
    std::string rest = paragraph;
    // Each pass cuts one line off the front until the remainder fits. An empty paragraph skips the
    // loop and is pushed below as one empty line, which keeps blank lines in the text.
    while (!rest.empty() && fonts.width(rest) > maxWidth) {
        std::size_t fit = 0;
        std::size_t lastSpace = std::string::npos;
        for (std::size_t i = 0; i < rest.size();) {
            const std::size_t next = utf8Next(rest, i);
            // The whole prefix is measured rather than single characters, so that kerning between
            // neighbours is counted.
            if (fonts.width(rest.substr(0, next)) > maxWidth) break;
            if (rest[i] == ' ') lastSpace = i;
            fit = next;
            i = next;
        }
        // Taking at least one character makes the remainder shorter; with fit at 0 the loop would
        // not end.
        if (fit == 0) fit = utf8Next(rest, 0);  // a single glyph wider than the box
        std::size_t cut = fit;
        std::size_t resume = fit;
        // Take "hello world" in letters of equal width. With room for 7, "hello w" fits and the
        // cut falls inside a word, so it moves back to the space at 5 and the next line starts at
        // 6 with "world". With room for 5, the space comes right after the fit and is skipped.
        // Without a space the text is cut at the last character that fits.
        if (lastSpace != std::string::npos && fit < rest.size() && rest[fit] != ' ') {
            cut = lastSpace;
            resume = lastSpace + 1;
        } else if (fit < rest.size() && rest[fit] == ' ') {
            resume = fit + 1;
        }
        lines.push_back(rest.substr(0, cut));
        rest = rest.substr(resume);
    }
    lines.push_back(rest);
}

// Coverage of one rendered run copied into the label's pixels at (left, top).
void blitCoverage(SDL_Surface* rendered, std::vector<std::uint8_t>& pixels, int imageW, int imageH, int left, int top) {
    // RGBA32 means the bytes R, G, B, A in memory on either byte order, so sp[3] below is the
    // alpha. If the conversion fails, the run is left out of the image.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        const int dy = top + y;
        // Rows and columns outside the image are skipped, since text larger than a fixed box gives
        // positions below 0 or past the edge.
        if (dy < 0 || dy >= imageH) continue;
        for (int x = 0; x < rgba->w; ++x) {
            const int dx = left + x;
            if (dx < 0 || dx >= imageW) continue;
            // Rows are stepped by the surface's pitch, which may be larger than width * 4.
            const std::uint8_t* sp = src + static_cast<std::ptrdiff_t>(y) * rgba->pitch + x * 4;
            std::uint8_t* d = &pixels[(static_cast<std::size_t>(dy) * static_cast<std::size_t>(imageW) +
                                       static_cast<std::size_t>(dx)) *
                                      4u];
            // Glyphs are white; coverage is the alpha. Keep the strongest
            // where lines overlap.
            d[0] = d[1] = d[2] = 255;
            d[3] = std::max(d[3], sp[3]);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

}  // namespace

Label* Label::create() {
    auto* label = new Label();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = create();
    if (!label) return nullptr;
    // The fields are set directly and rendered once at the end; going through the setters would
    // render after every one of them.
    label->m_text = text;
    label->m_fontName = font;
    label->m_fontSize = fontSize;
    label->m_dimensions = dimensions;
    label->m_hAlignment = hAlignment;
    label->m_vAlignment = vAlignment;
    label->render();
    return label;
}

Label::~Label() = default;

void Label::markDirty() {
    // Rendered at once: callers read the content size right after a change.
    m_dirty = true;
    render();
}

void Label::setString(const std::string& text) {
    // The same text again costs nothing, unless a render is still due.
    if (text == m_text && !m_dirty) return;
    m_text = text;
    markDirty();
}

void Label::setSystemFontName(const std::string& font) {
    m_fontName = font;
    // The flag holds font messages to one for a given name, so a new name may be reported again.
    m_fontReported = false;
    markDirty();
}

void Label::setSystemFontSize(float size) {
    m_fontSize = size;
    markDirty();
}

void Label::setDimensions(float width, float height) {
    // Negative values become 0, which render() reads as not fixed: width 0 turns wrapping off and
    // height 0 takes the height of the text.
    m_dimensions = Size(std::max(0.f, width), std::max(0.f, height));
    markDirty();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    m_hAlignment = h;
    m_vAlignment = v;
    markDirty();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    m_hAlignment = h;
    markDirty();
}

void Label::setVerticalAlignment(TextVAlignment v) {
    m_vAlignment = v;
    markDirty();
}

std::string Label::getResolvedFontPath() const { return resolveFont(m_fontName); }

// Returns null when render() made no image, for example for empty text. The label keeps ownership,
// and the next render drops this texture.
Texture2D* Label::getTexture() {
    if (m_dirty) render();
    return m_texture.get();
}

void Label::render() {
    // Cleared first, so a render that stops early isn't repeated on every getTexture(). The old
    // texture goes at the same time, so that no early return leaves outdated text on screen.
    m_dirty = false;
    m_texture.reset();
    // Rounded to whole points and held between 1 and 1000: 12.5 becomes 13 and 0.2 becomes 1.
    const int pointSize = std::clamp(static_cast<int>(std::lround(m_fontSize)), 1, 1000);
    Size content = m_dimensions;
    if (m_text.empty() || !ensureTtf()) {
        setContentSize(content);
        return;
    }
    const std::string path = resolveFont(m_fontName);
    FontChain fonts;
    fonts.add(std::make_unique<FontHandle>(path, pointSize));
    // The named font didn't open, so the default takes its place as the first font. The path
    // comparison avoids a second try when the default itself has just failed.
    if (fonts.empty() && path != VL_DEFAULT_FONT) {
        if (!m_fontReported)
            vlLog("Label: cannot open font %s (%s), using %s", path.c_str(), TTF_GetError(), VL_DEFAULT_FONT);
        m_fontReported = true;
        fonts.add(std::make_unique<FontHandle>(VL_DEFAULT_FONT, pointSize));
    }
    // Added last, so it draws just the characters that the font before it lacks. If no other font
    // opened, it becomes the first font.
    fonts.add(std::make_unique<FontHandle>(VL_FALLBACK_FONT, pointSize));
    if (fonts.empty()) {
        if (!m_fontReported) vlLog("Label: cannot open font %s (%s)", path.c_str(), TTF_GetError());
        m_fontReported = true;
        setContentSize(content);
        return;
    }

    // Text from files may be malformed UTF-8: each broken sequence is drawn
    // as U+FFFD, and the font library only ever sees valid text.
    const std::string text = Utf8::sanitize(m_text);
    std::vector<std::string> lines;
    // The fraction is dropped: a width of 100.9 wraps at 100 pixels.
    const int maxWidth = static_cast<int>(m_dimensions.width);
    std::size_t start = 0;
    // Each newline starts another line, even at the very end: "a\n" gives "a" and an empty line.
    // At least one line results.
    for (;;) {
        const std::size_t newline = text.find('\n', start);
        const std::string paragraph =
            text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        if (maxWidth > 0)
            wrapParagraph(fonts, paragraph, maxWidth, lines);
        else
            lines.push_back(paragraph);
        if (newline == std::string::npos) break;
        start = newline + 1;
    }

    const int lineSkip = fonts.lineSkip();
    const int ascent = fonts.ascent();
    int textW = 0;
    for (const std::string& line : lines) textW = std::max(textW, fonts.width(line));
    const int textH = lineSkip * static_cast<int>(lines.size());
    // A fixed width is used in full even if the lines are shorter, which leaves the room that
    // alignment needs.
    const int imageW = maxWidth > 0 ? maxWidth : textW;
    const int imageH = m_dimensions.height > 0.f ? static_cast<int>(m_dimensions.height) : textH;
    // Text of newlines alone with no fixed width is 0 pixels wide: it gets no texture, but its
    // height still counts in the content size.
    if (imageW <= 0 || imageH <= 0) {
        setContentSize(Size(static_cast<float>(std::max(imageW, 0)), static_cast<float>(std::max(imageH, 0))));
        return;
    }
    if (imageW > MAX_TEXTURE_SIDE || imageH > MAX_TEXTURE_SIDE) {
        vlLog("Label: text of %dx%d pixels is larger than %d on a side; not drawn", imageW, imageH, MAX_TEXTURE_SIDE);
        setContentSize(Size(static_cast<float>(imageW), static_cast<float>(imageH)));
        return;
    }

    Image image(imageW, imageH);
    std::vector<std::uint8_t>& pixels = image.getData();
    // TOP keeps 0. Text taller than the box gives a negative value, such as (40 - 60) / 2 = -10
    // when centred, and blitCoverage() then cuts off the rows outside.
    int top = 0;
    if (m_vAlignment == TextVAlignment::CENTER)
        top = (imageH - textH) / 2;
    else if (m_vAlignment == TextVAlignment::BOTTOM)
        top = imageH - textH;
    // White glyphs can take on whatever colour draw() puts on the vertices, so a new tint needs no
    // new image.
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // An empty line draws nothing, but its index still counts in lineTop, so the gap remains.
        if (lines[i].empty()) continue;
        const int lineW = fonts.width(lines[i]);
        int left = 0;
        if (m_hAlignment == TextHAlignment::CENTER)
            left = (imageW - lineW) / 2;
        else if (m_hAlignment == TextHAlignment::RIGHT)
            left = imageW - lineW;
        const int lineTop = top + static_cast<int>(i) * lineSkip;
        fonts.forEachRun(lines[i], [&](TTF_Font* font, const std::string& run) {
            SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, run.c_str(), white);
            if (!rendered) return;
            // Runs of different fonts share one baseline.
            blitCoverage(rendered, pixels, imageW, imageH, left, lineTop + ascent - TTF_FontAscent(font));
            // left is captured by reference, so the next run of the line starts where this one
            // ended.
            left += rendered->w;
            SDL_FreeSurface(rendered);
        });
    }
    // The image is moved away here, so the size below comes from imageW and imageH.
    m_texture = Texture2D::create(std::move(image), {});
    setContentSize(Size(static_cast<float>(imageW), static_cast<float>(imageH)));
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    Texture2D* texture = getTexture();
    if (!texture) return;
    const Size& size = getContentSize();
    const Color3B tint = getDisplayedColor();
    // Multiplying two 0 to 255 values and dividing by 255 stays in that range: 200 tinted by 128
    // gives 100, and 255 leaves the other value unchanged.
    const Color4B color(static_cast<std::uint8_t>(m_textColor.r * tint.r / 255),
                        static_cast<std::uint8_t>(m_textColor.g * tint.g / 255),
                        static_cast<std::uint8_t>(m_textColor.b * tint.b / 255),
                        static_cast<std::uint8_t>(m_textColor.a * getDisplayedOpacity() / 255));
    // The vertical texture coordinate is 1 at y = 0 and 0 at the full height, because the image's
    // first row is the top of the text while y grows upwards.
    Vertex quad[4] = {
        {transform.apply({0.f, 0.f}), color, 0.f, 1.f},
        {transform.apply({size.width, 0.f}), color, 1.f, 1.f},
        {transform.apply({0.f, size.height}), color, 0.f, 0.f},
        {transform.apply({size.width, size.height}), color, 1.f, 0.f},
    };
    // Two triangles share the edge between corners 1 and 2, and both wind the same way.
    static constexpr std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(texture, quad, 4, indices, 6, m_blend);
}

}  // namespace vl
