#include "scenes/SceneBackdrop.h"

#include <algorithm>

#include "vl/media/Sprite.h"
#include "vl/scene/Director.h"
#include "vl/ui/ImageView.h"

namespace {

constexpr int kBehind = -100;

// The factor by which the picture must grow to cover the visible area as it
// sits on screen (1 or less when it covers it already).
float coverFactor(const vl::ui::ImageView* picture) {
    const vl::Size size = picture->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return 1.f;
    auto* director = vl::Director::getInstance();
    const vl::Size visible = director->getVisibleSize();
    const vl::Vec2 lowerLeft = picture->convertToWorldSpace({0.f, 0.f});
    const vl::Vec2 upperRight = picture->convertToWorldSpace({size.width, size.height});
    const float width = upperRight.x - lowerLeft.x;
    const float height = upperRight.y - lowerLeft.y;
    if (width <= 0.f || height <= 0.f) return 1.f;
    return std::max(visible.width / width, visible.height / height);
}

}  // namespace

void SceneBackdrop::coverScreen(vl::ui::ImageView* picture) {
    if (picture == nullptr) return;
    const float factor = coverFactor(picture);
    if (factor > 1.f) picture->setScale(picture->getScaleX() * factor, picture->getScaleY() * factor);
}

void SceneBackdrop::fillSides(vl::ui::ImageView* picture) {
    if (picture == nullptr || picture->getImage().getTexture() == nullptr) return;
    const vl::Size size = picture->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return;
    auto* director = vl::Director::getInstance();
    const float screenLeft = director->getVisibleOrigin().x;
    const float screenRight = screenLeft + director->getVisibleSize().width;
    // Each bare side shows the picture's mirror image, which meets the
    // picture seamlessly along its edge (same sky, same ground line).
    const bool bareLeft = picture->convertToWorldSpace({0.f, 0.f}).x > screenLeft + 0.5f;
    const bool bareRight = picture->convertToWorldSpace({size.width, 0.f}).x < screenRight - 0.5f;
    for (const bool left : {true, false}) {
        if (left ? !bareLeft : !bareRight) continue;
        vl::Sprite* side =
            vl::Sprite::createWithTexture(picture->getImage().getTexture(), picture->getImage().getTextureRect());
        if (side == nullptr) continue;
        const vl::Size drawn = side->getContentSize();
        if (drawn.width <= 0.f || drawn.height <= 0.f) continue;
        side->setScale(-size.width / drawn.width, size.height / drawn.height);
        side->setPosition({left ? -size.width * 0.5f : size.width * 1.5f, size.height * 0.5f});
        picture->addChild(side, kBehind);
    }
}
