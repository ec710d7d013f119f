#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vl {

// Strict UTF-8 decoding for text that comes from files (labels, widget text).
//
// A malformed sequence decodes to U+FFFD: overlong forms, surrogates
// (U+D800 to U+DFFF), code points past U+10FFFF, lead bytes of sequences
// longer than four bytes (0xF8 to 0xFF), stray continuation bytes and
// truncated sequences. Each replacement covers the longest prefix of a valid
// sequence (at least one byte), so decoding always moves forward and a
// broken byte never swallows the valid character after it.
class Utf8 {
public:
    static constexpr std::uint32_t REPLACEMENT = 0xFFFDu;

    // Decodes the sequence starting at `i` (< text.size()) into `codePoint`
    // and returns its length in bytes (1 to 4).
    static std::size_t decode(std::string_view text, std::size_t i, std::uint32_t& codePoint);
    // `text` with every malformed sequence replaced by U+FFFD's encoding.
    [[nodiscard]] static std::string sanitize(std::string_view text);
    // Appends the encoding of a valid code point.
    static void append(std::string& out, std::uint32_t codePoint);
};

}  // namespace vl
