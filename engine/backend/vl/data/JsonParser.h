#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace vl {

// Parses JSON text into a rapidjson document, for every JSON file the engine
// and the game read.
//
// Safe on any input: parsing is iterative (no recursion, so a file of a
// hundred thousand brackets cannot overflow the stack) and nesting deeper
// than MAX_DEPTH arrays and objects is a parse error. The whole text counts,
// by its length: a NUL byte is not an end, so anything after the root value
// but whitespace is an error, and a byte-order mark is skipped only when all
// three of its bytes are there. Strings must be valid UTF-8.
class JsonParser {
public:
    // Real files nest a handful of levels; 512 leaves room for any of them.
    static constexpr unsigned MAX_DEPTH = 512;

    struct Result {
        bool ok = false;
        // rapidjson's English message (or the nesting limit's) and the byte
        // offset it refers to; empty when ok.
        std::string message;
        std::size_t offset = 0;
    };

    // On failure the document is left null.
    [[nodiscard]] static Result parse(rapidjson::Document& document, std::string_view text);
};

}  // namespace vl
