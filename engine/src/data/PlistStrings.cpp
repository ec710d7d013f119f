/*
 * Reads plist geometry text of the forms "{a, b}" and "{{a, b}, {c, d}}" into points, sizes and
 * rects. Each parse runs a fresh Cursor over the text from left to right, and the first token that
 * does not fit ends the chain of && tests with nullopt. Trailing text other than blanks also fails
 * the parse, so no half-read value reaches the caller.
 */
#include "vl/data/PlistStrings.h"

#include <charconv>
#include <cmath>

#include "vl/base/DecimalChars.h"

namespace vl {

namespace {

// A tiny cursor over "{a, b}" style text.
class Cursor {
public:
    explicit Cursor(std::string_view text) : m_text(text) {}

    void skipSpaces() {
        while (m_pos < m_text.size() &&
               (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
            ++m_pos;
    }
    bool expect(char c) {
        skipSpaces();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Steps past one optional '+' and lets decimalFromChars read from there. m_pos moves behind
    // the number only on success, but out may already have been written when false comes back.
    bool number(float& out) {
        skipSpaces();
        std::size_t start = m_pos;
        if (start < m_text.size() && m_text[start] == '+') ++start;
        const auto result = decimalFromChars(m_text.data() + start, m_text.data() + m_text.size(), out);
        if (result.ec != std::errc{} || !std::isfinite(out)) return false;
        m_pos = static_cast<std::size_t>(result.ptr - m_text.data());
        return true;
    }
    bool pair(float& a, float& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }
    bool atEnd() {
        skipSpaces();
        return m_pos == m_text.size();
    }

private:
    // Not a copy: the text must outlive the cursor.
    std::string_view m_text;
    std::size_t m_pos = 0;
};

}  // namespace

std::optional<Vec2> PlistStrings::parsePoint(std::string_view text) {
    Cursor c(text);
    float x = 0.f, y = 0.f;
    if (!c.pair(x, y) || !c.atEnd()) return std::nullopt;
    return Vec2{x, y};
}

std::optional<Size> PlistStrings::parseSize(std::string_view text) {
    const auto p = parsePoint(text);
    if (!p) return std::nullopt;
    return Size{p->x, p->y};
}

std::optional<Rect> PlistStrings::parseRect(std::string_view text) {
    Cursor c(text);
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
    if (!c.expect('{') || !c.pair(x, y) || !c.expect(',') || !c.pair(w, h) || !c.expect('}') || !c.atEnd())
        return std::nullopt;
    return Rect{x, y, w, h};
}

}  // namespace vl
