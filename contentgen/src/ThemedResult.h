#pragma once

#include <string>
#include <vector>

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
    // The "textures" list of a scene file: `pictures` and the score's digits.
    [[nodiscard]] static Value textures(const std::vector<std::string>& pictures);
    // The loading list read before the theme's result (root + "/json/load/
    // type_end.json"): `pictures`, the digits, the shared effects and the
    // theme's own `animations`, so that the result reads nothing in its frames.
    static void writePreloadList(ContentContext& ctx, const std::string& root, const std::vector<std::string>& pictures,
                                 const std::vector<std::string>& animations);
};

}  // namespace contentgen
