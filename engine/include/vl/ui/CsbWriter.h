#pragma once

#include <string>

#include "vl/ui/CsbDocument.h"

namespace vl::ui {

// Writes UI-editor scene files (docs/formats/csb.md) from a CsbDocument, for
// the content generator and tests.
//
//     CsbDocument doc;
//     doc.root = CsbNodeDef::node("root");
//     doc.root.size = Size{2730, 1536};
//     auto& bg = doc.root.add(CsbNodeDef::imageView("bg", CsbImage::file("res/main/bg.png")));
//     bg.layout.percentX = 0.5f;
//     bg.layout.percentY = 0.5f;
//     bool ok = CsbWriter::writeFile(doc, "res/main/MainScene.csb");
class CsbWriter {
public:
    // The document as JSON text (indented, members at their default left out).
    [[nodiscard]] static std::string toString(const CsbDocument& document);
    // Writes the file (parent folders must exist). False, with one log line
    // naming the file, when it cannot be written.
    [[nodiscard]] static bool writeFile(const CsbDocument& document, const std::string& path);
};

}  // namespace vl::ui
