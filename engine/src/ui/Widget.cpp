/*
 * Turns raw touches into highlight changes, touch events and clicks. While touch is enabled, a
 * listener passes each touch to the handle methods, which test the point against the widget's box,
 * its ancestors' visibility and any clipping panels, then update the highlight and call the
 * callbacks. Enabled, bright and highlighted are separate flags, and their setters report through
 * onStateChanged. Callbacks may change or release the widget, so the handlers hold a reference to
 * it while they run.
 */
#include "vl/ui/Widget.h"

#include "vl/events/EventDispatcher.h"
#include "vl/events/EventListenerTouchOneByOne.h"
#include "vl/events/Touch.h"
#include "vl/ui/Layout.h"

namespace vl::ui {

Widget::Widget() = default;

Widget::~Widget() {
    // The node's destruction unregisters the listener; make sure nothing that
    // still holds the listener can call back into a dead widget.
    if (m_listener) {
        m_listener->onTouchBegan = nullptr;
        m_listener->onTouchMoved = nullptr;
        m_listener->onTouchEnded = nullptr;
        m_listener->onTouchCancelled = nullptr;
    }
}

Widget* Widget::create() {
    auto* widget = new Widget();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

bool Widget::init() { return Node::init(); }

void Widget::setEnabled(bool enabled) {
    m_enabled = enabled;
    // Brightness follows the enabled flag here, but a later setBright changes it alone, without
    // affecting whether touches are accepted.
    m_bright = enabled;
    if (!enabled) m_highlighted = false;
    onStateChanged();
}

void Widget::setBright(bool bright) {
    m_bright = bright;
    onStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    // Move events set the same value repeatedly; returning early keeps onStateChanged to real
    // changes.
    if (m_highlighted == highlighted) return;
    m_highlighted = highlighted;
    onStateChanged();
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == m_touchEnabled) return;
    m_touchEnabled = enabled;
    if (enabled) {
        m_listener = EventListenerTouchOneByOne::create();
        // A new listener is made on each enabling, so the stored swallow setting has to be applied
        // to it again.
        m_listener->setSwallowTouches(m_swallowTouches);
        m_listener->onTouchBegan = [this](Touch* touch, Event*) { return handleTouchBegan(touch); };
        m_listener->onTouchMoved = [this](Touch* touch, Event*) { handleTouchMoved(touch); };
        m_listener->onTouchEnded = [this](Touch* touch, Event*) { handleTouchEnded(touch); };
        m_listener->onTouchCancelled = [this](Touch* touch, Event*) { handleTouchCancelled(touch); };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(m_listener.get(), this);
    } else {
        getEventDispatcher().removeEventListener(m_listener.get());
        m_listener = nullptr;
        // With the listener gone, no end or cancel event would clear a highlight left by a touch
        // in progress.
        setHighlighted(false);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallowTouches = swallow;
    if (m_listener) m_listener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // A widget flattened to nothing (a zero scale here or above) has no area.
    const AffineTransform toWorld = getNodeToWorldTransform();
    if (!toWorld.isInvertible()) return false;
    // The point is taken into the widget's own space, so scale and rotation need no special case.
    // With the origin at world (10, 10) and scale 2, world (110, 50) becomes (50, 20), which is
    // inside a 100 x 40 box.
    const Vec2 p = toWorld.inverse().apply(worldPoint);
    const Size& size = getContentSize();
    return Rect{0.f, 0.f, size.width, size.height}.containsPoint(p);
}

bool Widget::isTouchableAt(const Vec2& worldPoint) const {
    if (!hitTest(worldPoint)) return false;
    for (const Node* n = this; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) return false;
        // The widget's own box was tested above; only layouts further up can clip it.
        if (n != this) {
            const auto* panel = dynamic_cast<const Layout*>(n);
            if (panel && panel->isClippingEnabled() && !panel->hitTest(worldPoint)) return false;
        }
    }
    return true;
}

bool Widget::handleTouchBegan(Touch* touch) {
    // Checked before anything changes, so a refused touch leaves the positions and highlight alone
    // and fires no event.
    if (!m_enabled || !m_touchEnabled || !isTouchableAt(touch->getLocation())) return false;
    RefPtr<Widget> keepAlive(this);
    m_touchBeganPosition = touch->getLocation();
    m_touchMovePosition = m_touchBeganPosition;
    setHighlighted(true);
    fireTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::handleTouchMoved(Touch* touch) {
    RefPtr<Widget> keepAlive(this);
    m_touchMovePosition = touch->getLocation();
    // The highlight goes off when the touch slides out and comes back when it returns, while MOVED
    // is fired in both cases.
    setHighlighted(m_enabled && isTouchableAt(m_touchMovePosition));
    fireTouchEvent(TouchEventType::MOVED);
}

void Widget::handleTouchEnded(Touch* touch) {
    // The touch callback may drop the last other reference; this one keeps the members read after
    // it valid.
    RefPtr<Widget> keepAlive(this);
    m_touchEndPosition = touch->getLocation();
    // Decided before the highlight changes or a callback runs, so neither can alter whether this
    // release counts as inside.
    const bool inside = m_enabled && isTouchableAt(m_touchEndPosition);
    setHighlighted(false);
    if (!inside) {
        fireTouchEvent(TouchEventType::CANCELED);
        return;
    }
    fireTouchEvent(TouchEventType::ENDED);
    // The touch callback may have disabled the widget; a disabled one does not click.
    if (m_enabled && m_clickCallback) {
        ClickCallback callback = m_clickCallback;  // may replace itself
        callback(this);
    }
}

void Widget::handleTouchCancelled(Touch* touch) {
    RefPtr<Widget> keepAlive(this);
    m_touchEndPosition = touch->getLocation();
    setHighlighted(false);
    fireTouchEvent(TouchEventType::CANCELED);
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (!m_touchCallback) return;
    TouchCallback callback = m_touchCallback;  // may replace itself
    callback(this, type);
}

}  // namespace vl::ui
