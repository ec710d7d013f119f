/*
 * Two independent helpers that adapt a scene to the screen's shape, one by adding sprites beside a
 * picture and one by shifting a character. Both measure once, when called, against the director's
 * visible area, so the nodes must already have their final place and scale.
 */
#include "scenes/WideScreenFill.h"

#include <vl/gaf/GafAsset.h>
#include <vl/gaf/GafObject.h>
#include <vl/media/Sprite.h>
#include <vl/scene/Director.h>

#include <algorithm>
#include <cstdint>

#include "actors/Actor.h"
#include "core/AppConfig.h"

void WideScreenFill::mirrorSides(vl::Node* picture, const std::string& file) {
    if (picture == nullptr || file.empty() || picture->getParent() == nullptr) return;
    const vl::Rect box = picture->getBoundingBox();
    const vl::Size visible = vl::Director::getInstance()->getVisibleSize();
    // The box is in the parent's space; the parent's world x scale turns its width into one
    // comparable with the visible width.
    const float worldWidth = picture->getParent()->getNodeToWorldTransform().a * box.size.width;
    if (visible.width <= worldWidth + 1.f) return;
    // Centres of the two copies, half a width beyond each edge: a box from 0 to 2730 gives -1365
    // and 4095, so the copies touch the picture without overlapping it.
    for (const float x : {box.getMinX() - box.size.width / 2, box.getMaxX() + box.size.width / 2}) {
        vl::Sprite* copy = vl::Sprite::create(file);
        if (copy == nullptr) return;
        // Flipped so that the same picture edge meets itself at each seam.
        copy->setFlippedX(true);
        copy->setScale(box.size.width / copy->getContentSize().width, box.size.height / copy->getContentSize().height);
        copy->setPosition(x, box.getMidY());
        picture->getParent()->addChild(copy, picture->getLocalZOrder() - 1);
    }
}

float WideScreenFill::pullIn(Actor* actor, Frames frames) {
    if (actor == nullptr || actor->getGafObject() == nullptr) return 0.f;
    vl::Director* director = vl::Director::getInstance();
    if (director->getVisibleSize().width >= AppConfig::DESIGN_WIDTH) return 0.f;
    // Just far enough to show the whole figure, with a little room.
    constexpr float kMargin = 40.f;
    vl::GafObject* object = actor->getGafObject();
    vl::Rect frame = object->getBoundingBoxForCurrentFrame();
    if (frames == Frames::EVERY && object->getAsset() != nullptr) {
        const vl::GafAsset* asset = object->getAsset();
        for (std::uint32_t i = 0; i < asset->getFrameCount(); ++i) {
            const vl::Rect bounds = asset->getFrameBounds(i);
            if (bounds.size.width <= 0.f) continue;  // an empty frame
            // A still empty frame is replaced, not united, or its empty rectangle would stretch
            // the result.
            frame = frame.size.width <= 0.f ? bounds : frame.unionWithRect(bounds);
        }
    }
    const float left = object->convertToWorldSpace({frame.getMinX(), frame.getMidY()}).x;
    const float right = object->convertToWorldSpace({frame.getMaxX(), frame.getMidY()}).x;
    const float visibleLeft = director->getVisibleOrigin().x + kMargin;
    const float visibleRight = director->getVisibleOrigin().x + director->getVisibleSize().width - kMargin;
    float shift = 0.f;
    // The left edge is tested first, so a figure too wide for both margins is lined up on the
    // left.
    if (left < visibleLeft) {
        shift = visibleLeft - left;
    } else if (right > visibleRight) {
        shift = visibleRight - right;
    }
    // Never more than the width cut off on that side.
    const float cut = AppConfig::getInstance()->getSceneOffsetX();
    // With a cut of 341, a wanted shift of 81 stays and one of 481 becomes 341. The cut must not
    // be negative, as std::clamp needs its bounds in order.
    shift = std::clamp(shift, -cut, cut);
    actor->setPositionX(actor->getPositionX() + shift);
    return shift;
}
