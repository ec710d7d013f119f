#pragma once

#include <vl/math/Rect.h>
#include <vl/math/Size.h>
#include <vl/math/Vec2.h>
#include <vl/physics/PhysicsMaterial.h>

#include <string>
#include <vector>

namespace vl {
class PhysicsBody;
}

// The physical side of the shape-sorting round: reading the outline files,
// building the bodies of floating and resting elements, the column boxes and
// the bottle walls, the contain test and the drift back into a column.
// Stateless; RoundSort calls these from its own body operations.
class SortPhysics {
public:
    // Materials (density, restitution, friction) of the round's bodies.
    static constexpr vl::PhysicsMaterial FLOATING_MATERIAL{0.1f, 1.f, 0.f};
    static constexpr vl::PhysicsMaterial RESTING_MATERIAL{1.f, 0.f, 0.1f};
    static constexpr vl::PhysicsMaterial COLUMN_MATERIAL{0.1f, 1.f, 0.f};
    static constexpr vl::PhysicsMaterial WALL_MATERIAL{0.1f, 0.f, 0.5f};
    static constexpr float WALL_BORDER_WIDTH = 32.f;
    static constexpr float COLUMN_BORDER_WIDTH = 1.f;
    // Speed of a floating body, design units per second.
    static constexpr float FLOAT_VELOCITY_X = 10.f;
    static constexpr float FLOAT_VELOCITY_Y = -10.f;
    // Horizontal speed of the drift back into a column.
    static constexpr float DRIFT_SPEED = 25.f;
    // Below this horizontal distance the way home counts as vertical.
    static constexpr float DRIFT_STRAIGHT_DX = 1.f;
    // Size of the stand-in box of an element whose outline can't be read.
    static constexpr float FALLBACK_BOX_SIDE = 160.f;

    // The polygons of the first fixture of body "%02d-01" (shape + 1) in a
    // physics outline property list; points relative to the body's origin.
    // Empty, with one log line naming the file and what is missing, when the
    // file, the body, its fixtures or its polygons are absent.
    [[nodiscard]] static std::vector<std::vector<vl::Vec2>> readOutlinePolygons(const std::string& file, int shape);

    // A dynamic body made of the shape's outline polygons. Never null: without
    // a usable polygon it gets a FALLBACK_BOX_SIDE square (logged), so the
    // element still floats, bounces and rests.
    [[nodiscard]] static vl::PhysicsBody* createOutlineBody(const std::string& file, int shape,
                                                            const vl::PhysicsMaterial& material);

    // Floating body (shape.plist): no gravity, no rotation, velocity (10, -10),
    // masks 1. Resting body (shapeSmall.plist): gravity and rotation on.
    [[nodiscard]] static vl::PhysicsBody* createFloatingBody(int shape);
    [[nodiscard]] static vl::PhysicsBody* createRestingBody(int shape);
    // The static box enclosing one column (centred on the node's anchor), masks 1.
    [[nodiscard]] static vl::PhysicsBody* createColumnBox(const vl::Size& size);

    // The wall polyline of a bottle from a JSON file {"poses": [{"posx", "posy"}]}.
    // A parse error logs "GetParseError <message> (<file>)" and keeps what was read; fewer
    // than two points log a line (and make no wall).
    [[nodiscard]] static std::vector<vl::Vec2> readBottleOutline(const std::string& path);
    // One static wall segment per pair of consecutive points, masks 1.
    [[nodiscard]] static vl::PhysicsBody* createWallSegment(const vl::Vec2& from, const vl::Vec2& to);

    // Whether the box of `size` centred on `pos` lies in `column`, edges
    // included. A box larger than the column in a direction is tested at the
    // column's size there, so an oversized element counts as home once it is
    // centred and its drift ends.
    [[nodiscard]] static bool isContained(const vl::Rect& column, const vl::Vec2& pos, const vl::Size& size);

    // Velocity that takes an element from `pos` straight to `centre`: a
    // constant 25 along x towards it with the y that keeps it on the line.
    // Less than DRIFT_STRAIGHT_DX to the side (straight above or below, where
    // that y would be without bound) the speed is 25 along the way's main axis.
    [[nodiscard]] static vl::Vec2 driftVelocity(const vl::Vec2& pos, const vl::Vec2& centre);
};
