#pragma once

#include <functional>
#include <vector>

#include "vl/base/RefPtr.h"
#include "vl/events/EventListener.h"
#include "vl/events/Touch.h"

namespace vl {

class Event;

// Touches one at a time. onTouchBegan decides whether the listener claims the
// touch; only a claiming listener receives that touch's moved, ended and
// cancelled. A swallowing listener that claims a touch hides its began from
// the listeners asked after it. Handlers are optional; without onTouchBegan
// the listener never claims anything.
class EventListenerTouchOneByOne : public EventListener {
public:
    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using TouchCallback = std::function<void(Touch*, Event*)>;

    // Autoreleased.
    [[nodiscard]] static EventListenerTouchOneByOne* create();
    [[nodiscard]] EventListenerTouchOneByOne* clone() const override;

    // false by default.
    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    [[nodiscard]] bool isSwallowTouches() const { return m_swallowTouches; }

    // Whether this listener holds the touch (claimed at began, not yet ended).
    [[nodiscard]] bool hasClaimed(const Touch* touch) const;

    BeganCallback onTouchBegan;
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;
    TouchCallback onTouchCancelled;

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

private:
    friend class EventDispatcher;

    bool m_swallowTouches = false;
    std::vector<RefPtr<Touch>> m_claimedTouches;
};

}  // namespace vl
