#pragma once

#include <string>

#include "vl/ui/CsbDocument.h"

namespace contentgen {

class OutputTree;

// Writes UI-editor scene files through the engine's scene-file writer, plus
// the small builders every screen uses (a full-screen background that keeps
// its aspect, a named layer that follows the screen).
class SceneFileWriter {
public:
    static void write(OutputTree& out, const std::string& path, const vl::ui::CsbDocument& document);

    // A document whose root is a 2730 x 1536 plain node named "root".
    [[nodiscard]] static vl::ui::CsbDocument screen();
    // A panel that fills its parent (percent size 1 x 1).
    [[nodiscard]] static vl::ui::CsbNodeDef fullPanel(const std::string& name);
    // A design-sized (2730 x 1536) node centred in its parent: content in
    // design coordinates stays centred whatever the screen's width.
    [[nodiscard]] static vl::ui::CsbNodeDef designLayer(const std::string& name);
    // An image view centred in its parent (percent position 0.5, 0.5).
    [[nodiscard]] static vl::ui::CsbNodeDef centredImage(const std::string& name, const std::string& file);
};

}  // namespace contentgen
