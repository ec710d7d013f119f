/*
 * Builds scene nodes for a 2730 x 1536 design and writes a finished document out as text. The
 * builders return nodes by value, which the caller fills further and adds under the root from
 * screen() before calling write.
 */
#include "SceneFileWriter.h"

#include "OutputTree.h"
#include "vl/ui/CsbWriter.h"

namespace contentgen {

using vl::ui::CsbImage;
using vl::ui::CsbNodeDef;

void SceneFileWriter::write(OutputTree& out, const std::string& path, const vl::ui::CsbDocument& document) {
    out.writeText(path, vl::ui::CsbWriter::toString(document));
}

vl::ui::CsbDocument SceneFileWriter::screen() {
    vl::ui::CsbDocument doc;
    doc.root = CsbNodeDef::node("root");
    doc.root.size = vl::Size{2730, 1536};
    return doc;
}

CsbNodeDef SceneFileWriter::fullPanel(const std::string& name) {
    CsbNodeDef n = CsbNodeDef::panel(name, vl::Size{2730, 1536});
    n.layout.percentWidth = 1.f;
    n.layout.percentHeight = 1.f;
    return n;
}

CsbNodeDef SceneFileWriter::designLayer(const std::string& name) {
    CsbNodeDef n = CsbNodeDef::node(name, vl::Vec2{1365, 768});
    n.size = vl::Size{2730, 1536};
    // The middle anchor goes with the half-way position, so the layer's centre, not a corner,
    // lands on the parent's centre.
    n.anchor = vl::Vec2{0.5f, 0.5f};
    n.layout.percentX = 0.5f;
    n.layout.percentY = 0.5f;
    return n;
}

CsbNodeDef SceneFileWriter::centredImage(const std::string& name, const std::string& file) {
    CsbNodeDef n = CsbNodeDef::imageView(name, CsbImage::file(file), vl::Vec2{1365, 768});
    n.layout.percentX = 0.5f;
    n.layout.percentY = 0.5f;
    return n;
}

}  // namespace contentgen
