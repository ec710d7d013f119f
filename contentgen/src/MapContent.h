#pragma once

#include "ContentContext.h"

namespace contentgen {

// The stage map of each mode: scene file, map files, and the road, stage
// sign, stars and goal animations with their actor files.
class MapContent {
public:
    static void write(ContentContext& ctx);
};

}  // namespace contentgen
