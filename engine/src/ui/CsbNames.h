/*
 * Maps node types to their names in scene files and back, and holds the format tag that marks such
 * a file.
 */
#pragma once

#include <optional>
#include <string_view>

#include "vl/ui/CsbDocument.h"

namespace vl::ui {

// The spelling of node types in scene files, shared by the reader and writer.
inline constexpr std::string_view CSB_FORMAT_TAG = "vorlane-ui";

[[nodiscard]] constexpr std::string_view csbTypeName(CsbNodeType type) {
    switch (type) {
        case CsbNodeType::Node:
            return "Node";
        case CsbNodeType::Sprite:
            return "Sprite";
        case CsbNodeType::ImageView:
            return "ImageView";
        case CsbNodeType::Button:
            return "Button";
        case CsbNodeType::Panel:
            return "Panel";
        case CsbNodeType::Text:
            return "Text";
    }
    return "Node";
}

// Searches through csbTypeName, so each spelling exists once. Matching is case-sensitive, and a
// new type must also join this list or the reader will refuse its name.
[[nodiscard]] constexpr std::optional<CsbNodeType> csbTypeFromName(std::string_view name) {
    for (CsbNodeType t : {CsbNodeType::Node, CsbNodeType::Sprite, CsbNodeType::ImageView, CsbNodeType::Button,
                          CsbNodeType::Panel, CsbNodeType::Text}) {
        if (csbTypeName(t) == name) return t;
    }
    return std::nullopt;
}

}  // namespace vl::ui
