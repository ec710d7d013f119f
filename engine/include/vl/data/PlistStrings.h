#pragma once

#include <optional>
#include <string_view>

#include "vl/math/Rect.h"
#include "vl/math/Size.h"
#include "vl/math/Vec2.h"

namespace vl {

// The geometry strings of property lists: points and sizes "{x, y}", rectangles
// "{{x, y}, {w, h}}". Spaces anywhere are allowed; numbers may carry a sign,
// a fraction and an exponent.
class PlistStrings {
public:
    // Nothing when the text is not of that form.
    [[nodiscard]] static std::optional<Vec2> parsePoint(std::string_view text);
    [[nodiscard]] static std::optional<Size> parseSize(std::string_view text);
    [[nodiscard]] static std::optional<Rect> parseRect(std::string_view text);

    // The same, with zero for malformed text (for keys that are optional in practice).
    [[nodiscard]] static Vec2 pointFromString(std::string_view text) { return parsePoint(text).value_or(Vec2::ZERO); }
    [[nodiscard]] static Size sizeFromString(std::string_view text) { return parseSize(text).value_or(Size::ZERO); }
    [[nodiscard]] static Rect rectFromString(std::string_view text) { return parseRect(text).value_or(Rect::ZERO); }
};

}  // namespace vl
