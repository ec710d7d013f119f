/*
 * Gives a node the director's visible size and makes its position place the local origin, since
 * the anchor is ignored there.
 */
#include "vl/scene/Layer.h"

#include "vl/scene/Director.h"

namespace vl {

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace vl
