#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "vl/ui/CsbDocument.h"

namespace vl::ui {

// Parses UI-editor scene files (docs/formats/csb.md) into a CsbDocument,
// checking every member's type and range. parse() touches no engine state
// besides the one log line written on failure.
class CsbReader {
public:
    static constexpr int MAX_DEPTH = 64;  // nodes from the root down
    static constexpr std::size_t MAX_NODES = 20000;
    static constexpr double MAX_COORDINATE = 1e7;  // |value| of any length or position

    // nameForLog names the source in the one log line written on failure.
    [[nodiscard]] static std::optional<CsbDocument> parse(std::string_view text, const std::string& nameForLog);
    // Reads the file through FileUtils (search paths apply).
    [[nodiscard]] static std::optional<CsbDocument> readFile(const std::string& path);
};

}  // namespace vl::ui
