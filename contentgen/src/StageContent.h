#pragma once

#include "ContentContext.h"

namespace contentgen {

// Everything the three puzzle modes load: the element sprite sheet, the face,
// explosion, sparkle, hand and finger animations with their actor files, the
// particle files, the physics outlines, the bottle, the gauge, the stage
// scene files and the stage configuration.
class StageContent {
public:
    static void elements(ContentContext& ctx);
    static void effects(ContentContext& ctx);
    static void sorting(ContentContext& ctx);
    static void stageScreens(ContentContext& ctx);
    static void gauge(ContentContext& ctx);
};

}  // namespace contentgen
