#include "WidgetImages.h"

#include "vl/base/Log.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/TextureCache.h"

namespace vl::ui {

bool loadWidgetImage(SlicedImage& image, const std::string& name, TextureResType type, const char* widgetKind) {
    if (name.empty()) {
        image.clear();
        return true;
    }
    if (type == TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!frame) {
            // The cache does not log misses; the widget does.
            vlLog("%s: sprite frame '%s' is not in the sprite-frame cache", widgetKind, name.c_str());
            image.clear();
            return false;
        }
        image.setSpriteFrame(frame);
        return true;
    }
    // The texture cache logs a missing or unreadable file itself.
    Texture2D* texture = TextureCache::getInstance()->addImage(name);
    if (!texture) {
        image.clear();
        return false;
    }
    image.setTexture(texture);
    return true;
}

}  // namespace vl::ui
