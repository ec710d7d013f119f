#pragma once

#include "ContentContext.h"

namespace contentgen {

// The title animation, the loading screen and the shared widgets (corner
// buttons, digits, the NPC arrow and platform).
class CommonContent {
public:
    static void title(ContentContext& ctx);
    static void loading(ContentContext& ctx);
    static void widgets(ContentContext& ctx);
};

}  // namespace contentgen
