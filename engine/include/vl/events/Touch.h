#pragma once

#include "vl/base/Ref.h"
#include "vl/math/Vec2.h"

namespace vl {

// One finger (or the mouse pointer) from the moment it goes down until it is
// lifted or cancelled. Locations are in world (design) coordinates.
//
// The input router owns the touches it reports; a listener that wants one
// beyond the handler call retains it.
class Touch : public Ref {
public:
    // A touch that starts at `location` (current, previous and start alike).
    Touch(int id, const Vec2& location);

    // Small integer identifying the finger while it is down; ids are reused
    // after the finger is lifted.
    [[nodiscard]] int getId() const { return m_id; }
    [[nodiscard]] const Vec2& getLocation() const { return m_location; }
    // Location before the latest move (the start location before any move).
    [[nodiscard]] const Vec2& getPreviousLocation() const { return m_previousLocation; }
    [[nodiscard]] const Vec2& getStartLocation() const { return m_startLocation; }
    // Latest movement: location minus previous location.
    [[nodiscard]] Vec2 getDelta() const { return m_location - m_previousLocation; }

    // Platform side: the finger is now at `location`.
    void moveTo(const Vec2& location);

private:
    int m_id;
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
};

}  // namespace vl
