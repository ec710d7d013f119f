#pragma once

#include "ContentContext.h"

namespace contentgen {

// The title animation, the loading screen and the shared widgets (corner
// buttons, digits, the NPC arrow and platform), and the application icon.
class CommonContent {
public:
    static void title(ContentContext& ctx);
    static void loading(ContentContext& ctx);
    static void widgets(ContentContext& ctx);
    // The application icon (desktop menu, window): Tomko on a sky tile,
    // 256 x 256 with transparent rounded corners.
    static void icon(ContentContext& ctx);
};

}  // namespace contentgen
