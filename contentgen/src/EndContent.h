#pragma once

#include "ContentContext.h"

namespace contentgen {

// The result screen: Jiqi with its score screen, Aimi and Beibei reacting,
// the reward chest, bursts, sparkles, the star, the buttons, the scene and
// description files, and the share panel with its four buttons.
class EndContent {
public:
    static void characters(ContentContext& ctx);
    static void screen(ContentContext& ctx);
};

}  // namespace contentgen
