#pragma once

#include <string>
#include <string_view>

#include "vl/ui/CsbDocument.h"

namespace vl {
class Node;
}

namespace vl::ui {

// Builds node trees from UI-editor scene files (docs/formats/csb.md).
//
// Node types map to Widget (Node), Sprite, ImageView, Button, Layout (Panel)
// and Text. The sprite sheets the file lists are added to the sprite-frame
// cache first and stay there. After building, the layout pass runs once over
// the tree. The result is autoreleased: add it to a parent or retain it.
//
// A missing, truncated or malformed file logs one line naming the file and
// the problem and gives null. A picture that cannot be found logs one line and
// leaves that picture empty; the tree is still built.
class CsbLoader {
public:
    // Reads the file through FileUtils (search paths apply).
    [[nodiscard]] static Node* createNode(const std::string& path);
    // Parses scene-file text held in memory; nameForLog names it in log lines.
    [[nodiscard]] static Node* createNodeFromData(std::string_view data, const std::string& nameForLog);
    // Builds the tree of a parsed document (never null).
    [[nodiscard]] static Node* createNode(const CsbDocument& document);
};

}  // namespace vl::ui
