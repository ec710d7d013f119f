#pragma once

#include "ContentContext.h"

namespace contentgen {

// The home screen (scene file, pictures, Aimi, Beibei, Jiqi and Tomko) and
// the mode choice screen (scene file, description file, mode characters).
class MainSceneContent {
public:
    static void write(ContentContext& ctx);
    static void chooseScene(ContentContext& ctx);
};

}  // namespace contentgen
