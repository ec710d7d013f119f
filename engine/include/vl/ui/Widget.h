#pragma once

#include <functional>
#include <string>

#include "vl/base/RefPtr.h"
#include "vl/scene/Node.h"
#include "vl/ui/LayoutParameter.h"

namespace vl {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace vl

namespace vl::ui {

// Base of the UI widgets: a node that can take touches on its content
// rectangle, with enabled and bright states, a custom property string from the
// UI editor and a relative layout parameter (see Helper::doLayout).
//
// Touches: with touch enabled, the widget registers a one-by-one listener with
// its own scene-graph priority (asked in visual order, topmost first). A touch
// is claimed when it begins inside the content rectangle (world point
// converted to node space, edges included) of a widget that is enabled,
// visible together with all its ancestors, and not cut away by a clipping
// ancestor Layout. While held, the widget is highlighted when the finger is
// inside. Touch events: BEGAN, MOVED, then ENDED when released inside an
// enabled widget (the click callback fires right after ENDED) or CANCELED when
// released outside, disabled meanwhile, or cancelled by the platform. Claimed
// touches are swallowed (hidden from listeners below) unless
// setSwallowTouches(false).
//
// Defaults: touch disabled (Button enables it), swallowing on, enabled, bright,
// anchor (0, 0) for plain widgets and containers, (0.5, 0.5) for pictures.
//
// Callbacks may remove or destroy the widget; it is kept alive until they return.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using ClickCallback = std::function<void(Ref* sender)>;
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    // A plain widget: a container that can carry a layout parameter.
    [[nodiscard]] static Widget* create();
    ~Widget() override;
    bool init() override;

    // Enabling also makes the widget bright and disabling makes it dim
    // (setBright can change the look afterwards). A disabled widget ignores
    // touches, so they reach whatever lies below.
    virtual void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    // Normal look (true) or disabled look (false).
    void setBright(bool bright);
    [[nodiscard]] bool isBright() const { return m_bright; }
    // Pressed look; set while a claimed touch is inside.
    void setHighlighted(bool highlighted);
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }

    void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return m_touchEnabled; }
    void setSwallowTouches(bool swallow);
    [[nodiscard]] bool isSwallowTouches() const { return m_swallowTouches; }

    // Replaces the callback (empty clears it).
    void addClickEventListener(ClickCallback callback) { m_clickCallback = std::move(callback); }
    void addTouchEventListener(TouchCallback callback) { m_touchCallback = std::move(callback); }

    // Whether the world point lies in the content rectangle (edges included).
    [[nodiscard]] bool hitTest(const Vec2& worldPoint) const;
    // hitTest, plus visibility of the widget and its ancestors and clipping
    // by ancestor Layouts: what a touch must pass to be claimed.
    [[nodiscard]] bool isTouchableAt(const Vec2& worldPoint) const;
    // World locations of the current or last touch.
    [[nodiscard]] const Vec2& getTouchBeganPosition() const { return m_touchBeganPosition; }
    [[nodiscard]] const Vec2& getTouchMovePosition() const { return m_touchMovePosition; }
    [[nodiscard]] const Vec2& getTouchEndPosition() const { return m_touchEndPosition; }

    // Free text from the UI editor.
    void setCustomProperty(std::string text) { m_customProperty = std::move(text); }
    [[nodiscard]] const std::string& getCustomProperty() const { return m_customProperty; }

    void setLayoutParameter(const LayoutParameter& parameter) { m_layoutParameter = parameter; }
    [[nodiscard]] const LayoutParameter& getLayoutParameter() const { return m_layoutParameter; }

    // True (the default for pictures): loading a picture sets the content size
    // to the picture's size. False: the content size is kept and the picture
    // is stretched to it.
    virtual void ignoreContentAdaptWithSize(bool ignore) { m_ignoreContentAdapt = ignore; }
    [[nodiscard]] bool isIgnoreContentAdaptWithSize() const { return m_ignoreContentAdapt; }

    // The touch listener (null while touch is disabled), for tests and tools.
    [[nodiscard]] EventListenerTouchOneByOne* getTouchListener() const { return m_listener.get(); }

protected:
    Widget();

    // Called after enabled, bright or highlighted changed, so subclasses can
    // switch their look.
    virtual void onStateChanged() {}

    bool m_ignoreContentAdapt = false;

private:
    bool handleTouchBegan(Touch* touch);
    void handleTouchMoved(Touch* touch);
    void handleTouchEnded(Touch* touch);
    void handleTouchCancelled(Touch* touch);
    void fireTouchEvent(TouchEventType type);

    bool m_enabled = true;
    bool m_bright = true;
    bool m_highlighted = false;
    bool m_touchEnabled = false;
    bool m_swallowTouches = true;
    Vec2 m_touchBeganPosition;
    Vec2 m_touchMovePosition;
    Vec2 m_touchEndPosition;
    std::string m_customProperty;
    LayoutParameter m_layoutParameter;
    ClickCallback m_clickCallback;
    TouchCallback m_touchCallback;
    RefPtr<EventListenerTouchOneByOne> m_listener;
};

}  // namespace vl::ui
