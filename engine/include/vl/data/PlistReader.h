#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "vl/data/Value.h"

namespace vl {

// Reads XML property lists (the format sprite-packing tools, particle designers
// and physics editors write) into values, with tinyxml2.
//
// Elements: <dict> (<key> then a value, repeated), <array>, <string>,
// <integer>, <real>, <true/>, <false/>, <date> (kept as its text) and <data>
// (base64, decoded into a string of bytes). Failures log one line naming the
// file and the reason and return nothing. Thread-safe (no shared state).
class PlistReader {
public:
    // Resolves `filename` through FileUtils; the root must be a <dict>.
    [[nodiscard]] static std::optional<ValueMap> readFile(const std::string& filename);
    // Parses XML text held in memory; the root must be a <dict>.
    [[nodiscard]] static std::optional<ValueMap> readFromData(const char* data, std::size_t size,
                                                              const std::string& nameForLog);
    // Any root element (a list, a string, ...).
    [[nodiscard]] static std::optional<Value> readValueFromData(const char* data, std::size_t size,
                                                                const std::string& nameForLog);

    // Standard base64 (whitespace ignored); nothing on a malformed input.
    [[nodiscard]] static std::optional<std::string> decodeBase64(const std::string& text);
};

}  // namespace vl
