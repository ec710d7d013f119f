#pragma once

namespace vl::ui {

// Where a widget image comes from: an image file found on the search paths
// (LOCAL) or a sprite frame already in the sprite-frame cache (PLIST).
enum class TextureResType { LOCAL, PLIST };

}  // namespace vl::ui
