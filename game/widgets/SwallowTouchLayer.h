#pragma once

#include <functional>

#include <vl/scene/LayerColor.h>

namespace vl {
class Event;
class Touch;
}  // namespace vl

// A full-screen coloured layer (transparent black at first) that claims and
// swallows every touch that begins while it is shown, so nothing beneath it
// reacts, and hands the touches to three optional callbacks.
class SwallowTouchLayer : public vl::LayerColor {
public:
    using TouchCallback = std::function<void(vl::Touch*, vl::Event*)>;

    [[nodiscard]] static SwallowTouchLayer* create();
    bool init() override;

    // Registers the swallowing listener at this layer's scene-graph priority.
    virtual void setTouchProperty();
    virtual void setTouchBegin(TouchCallback callback) { m_touchBegin = std::move(callback); }
    virtual void setTouchMove(TouchCallback callback) { m_touchMove = std::move(callback); }
    virtual void setTouchEnd(TouchCallback callback) { m_touchEnd = std::move(callback); }

protected:
    SwallowTouchLayer() = default;

    TouchCallback m_touchBegin;
    TouchCallback m_touchMove;
    TouchCallback m_touchEnd;
};
