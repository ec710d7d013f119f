#pragma once

#include "ContentContext.h"

namespace contentgen {

// The corn theme under "res_ym": a corn field home screen where three moles
// pop out of their holes, the corn grows, the title drops in and the start
// button appears, and a result screen where Jiqi cheers and a basket of corn
// is the reward.
class CornThemeContent {
public:
    static void home(ContentContext& ctx);
    static void result(ContentContext& ctx);
};

}  // namespace contentgen
