#pragma once

#include <string>

#include "ContentContext.h"
#include "Value.h"
#include "vl/ui/CsbDocument.h"

namespace contentgen {

// What the two themed result screens share, written under a theme root
// ("res_bg", "res_ym"): cheering Aimi and Beibei, the star sparkle, the
// score's decoration and bursts, and the two buttons that rise at the end.
class ThemedResult {
public:
    // Writes the shared actors and effects and returns their "gafs" entries.
    [[nodiscard]] static Value writeSharedGafs(ContentContext& ctx, const std::string& root);
    // Writes the button pictures and returns a screen layer holding
    // "OkButton" and "ShareButton" below the bottom edge, ready to rise.
    [[nodiscard]] static vl::ui::CsbNodeDef buttons(ContentContext& ctx, const std::string& root);
    // The "textures" list of a scene file.
    [[nodiscard]] static Value textures(std::initializer_list<std::string> paths);
};

}  // namespace contentgen
