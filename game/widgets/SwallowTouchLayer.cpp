/*
 * Builds a transparent layer of the visible size and gives it a one-by-one touch listener that
 * claims each touch offered to it. The listener passes began, moved and ended on to whichever
 * callbacks are set at that moment, so they can be set or replaced after init().
 */
#include "widgets/SwallowTouchLayer.h"

#include <vl/events/EventDispatcher.h>
#include <vl/events/EventListenerTouchOneByOne.h>
#include <vl/math/Color4B.h>
#include <vl/scene/Director.h>

SwallowTouchLayer* SwallowTouchLayer::create() {
    auto* layer = new SwallowTouchLayer();
    // A layer that fails init() was never autoreleased, so it is deleted directly.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SwallowTouchLayer::init() {
    const vl::Size visible = vl::Director::getInstance()->getVisibleSize();
    if (!initWithColor(vl::Color4B{0, 0, 0, 0}, visible.width, visible.height)) return false;
    setTouchProperty();
    return true;
}

void SwallowTouchLayer::setTouchProperty() {
    auto* listener = vl::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Callbacks are copied out before they run: one may replace itself.
    listener->onTouchBegan = [this](vl::Touch* touch, vl::Event* event) {
        // An empty callback is skipped, yet the touch is still claimed, which keeps it from the
        // nodes below.
        if (TouchCallback began = m_touchBegin) began(touch, event);
        return true;  // claimed wherever it lands
    };
    listener->onTouchMoved = [this](vl::Touch* touch, vl::Event* event) {
        if (TouchCallback moved = m_touchMove) moved(touch, event);
    };
    listener->onTouchEnded = [this](vl::Touch* touch, vl::Event* event) {
        if (TouchCallback ended = m_touchEnd) ended(touch, event);
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}
