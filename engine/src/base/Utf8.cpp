/*
 * Converts between UTF-8 bytes and code points. sanitize() walks the text with decode(), copying
 * valid sequences and writing the replacement character for broken ones.
 */
#include "base/Utf8.h"

namespace vl {

std::size_t Utf8::decode(std::string_view text, std::size_t i, std::uint32_t& codePoint) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned lead = byte(i);
    // Set up front, so each early return below reports a malformed sequence.
    codePoint = REPLACEMENT;
    if (lead < 0x80u) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    std::uint32_t cp = 0;
    // The allowed range of the second byte rules out overlong forms,
    // surrogates and code points past U+10FFFF (Unicode's table 3-7).
    unsigned low = 0x80u, high = 0xBFu;
    if (lead >= 0xC2u && lead <= 0xDFu) {
        length = 2;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0u && lead <= 0xEFu) {
        length = 3;
        cp = lead & 0x0Fu;
        if (lead == 0xE0u) low = 0xA0u;
        if (lead == 0xEDu) high = 0x9Fu;
    } else if (lead >= 0xF0u && lead <= 0xF4u) {
        length = 4;
        cp = lead & 0x07u;
        if (lead == 0xF0u) low = 0x90u;
        if (lead == 0xF4u) high = 0x8Fu;
    } else {
        return 1;  // a continuation byte, 0xC0/0xC1 (overlong) or 0xF5..0xFF
    }
    // A bad byte is not counted in the returned length, so the next call starts on it: E2 82 41
    // gives one replacement for two bytes, then "A".
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= text.size()) return k;  // truncated
        const unsigned b = byte(i + k);
        const unsigned lo = k == 1 ? low : 0x80u;
        const unsigned hi = k == 1 ? high : 0xBFu;
        if (b < lo || b > hi) return k;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3Fu);
    }
    codePoint = cp;
    return length;
}

// Does not check cp; surrogates or values past U+10FFFF would be written as malformed bytes.
void Utf8::append(std::string& out, std::uint32_t cp) {
    if (cp < 0x80u) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800u) {
        out += static_cast<char>(0xC0u | (cp >> 6));
        out += static_cast<char>(0x80u | (cp & 0x3Fu));
    } else if (cp < 0x10000u) {
        out += static_cast<char>(0xE0u | (cp >> 12));
        out += static_cast<char>(0x80u | ((cp >> 6) & 0x3Fu));
        out += static_cast<char>(0x80u | (cp & 0x3Fu));
    } else {
        out += static_cast<char>(0xF0u | (cp >> 18));
        out += static_cast<char>(0x80u | ((cp >> 12) & 0x3Fu));
        out += static_cast<char>(0x80u | ((cp >> 6) & 0x3Fu));
        out += static_cast<char>(0x80u | (cp & 0x3Fu));
    }
}

std::string Utf8::sanitize(std::string_view text) {
    std::string out;
    // Only a first guess: a single broken byte grows to three.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = 0;
        const std::size_t n = decode(text, i, cp);
        // A genuine U+FFFD in the text decodes to the same value as an error. Length alone cannot
        // separate them, as a truncated four-byte sequence such as F0 9F 98 also returns 3.
        if (cp == REPLACEMENT && !(n == 3 && text.substr(i, 3) == "\xEF\xBF\xBD"))
            append(out, REPLACEMENT);
        else
            out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace vl
