#pragma once

#include <string>

#include "vl/ui/SlicedImage.h"
#include "vl/ui/TextureResType.h"

namespace vl::ui {

// Fills `image` from an image file or a sprite frame; false, with one log line
// naming the picture and the widget, when it cannot be found. An empty name
// clears the picture and succeeds.
bool loadWidgetImage(SlicedImage& image, const std::string& name, TextureResType type, const char* widgetKind);

}  // namespace vl::ui
