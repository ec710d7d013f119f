#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vl/data/Value.h"
#include "vl/math/Vec2.h"
#include "vl/physics/PhysicsBody.h"
#include "vl/physics/PhysicsMaterial.h"

namespace vl {

// The body outlines that physics outline editors write as property lists
// (".plist"), read into plain records and turned into bodies.
//
// File layout (keys the reader knows; others are ignored):
//
//   "bodies"                      dictionary, one entry per body name
//     NAME / "anchorpoint"        "{x, y}", optional (0.5, 0.5)
//     NAME / "is_dynamic"         false: the body stays put (a ground, a wall)
//     NAME / "is_static"          true: the same (with both, static wins)
//     NAME / "mass"               the body's whole mass, spread over its shapes
//                                 by their densities; optional (density x area)
//     NAME / "fixtures"           array of dictionaries, in file order
//       "polygons"                array of polygons; a polygon is an array of
//                                 "{x, y}" point strings, in order. With
//                                 "fixture_type" "POLYLINE" each is an open
//                                 chain of edges instead (see "polylines")
//       "circle"                  dictionary: "radius" (number) and
//                                 "position" (or "center") "{x, y}"
//       "polylines"               array of open chains of "{x, y}" points
//       "density"                 default 1
//       "friction"                default 0.5
//       "restitution"             (or "elasticity") default 0
//       "filter_categoryBits"     (or "category_mask") default all bits
//       "filter_maskBits"         (or "collision_mask") default all bits
//       "filter_groupIndex"       (or "group") default 0
//       "isSensor"                default false
//
// Points are design units relative to the body's origin (the position of the
// node the body is set on). A fixture may hold any mix of polygons, circles and
// polylines; with "fixture_type" "CIRCLE" the radius and centre may also sit on
// the fixture itself.
//
// Failures (a missing file, no "bodies" dictionary, a point or number that does
// not read) log one line naming the file and the key path and return nothing:
// a half-read outline is never handed out.
//
// Usage, the shape-sorting round's first-fixture polygons:
//
//   auto outline = PhysicsOutline::readFile("res/stage/stage_03/shape.plist");
//   const PhysicsOutline::Body* body = outline ? outline->getBody("01-01") : nullptr;
//   if (body != nullptr && !body->fixtures.empty()) {
//       PhysicsBody* physics = PhysicsBody::create();
//       for (const auto& polygon : body->fixtures[0].polygons)
//           (void)physics->addPolygon(polygon, {0.1f, 1.f, 0.f});  // concave ones are split
//   }
//
// or, with the file's own materials and masks: outline->createBody("01-01").
// Plain values, copied freely; thread-safe (no shared state).
class PhysicsOutline {
public:
    struct Circle {
        Vec2 centre;
        float radius = 0.f;
    };

    struct Fixture {
        std::vector<std::vector<Vec2>> polygons;
        std::vector<Circle> circles;
        std::vector<std::vector<Vec2>> polylines;
        PhysicsMaterial material;
        std::uint32_t categoryBitmask = PhysicsBody::ALL_BITS;
        std::uint32_t collisionBitmask = PhysicsBody::ALL_BITS;
        int group = 0;
        bool sensor = false;
    };

    struct Body {
        Vec2 anchorPoint{0.5f, 0.5f};
        // Unset when the file does not say: dynamic when some fixture has a
        // polygon or a circle, static (edges only) otherwise.
        std::optional<bool> dynamic;
        std::optional<float> mass;  // unset: what the shapes' densities give
        std::vector<Fixture> fixtures;
    };

    // Resolves `filename` through FileUtils and reads it.
    [[nodiscard]] static std::optional<PhysicsOutline> readFile(const std::string& filename);
    // Reads a property list already in memory (PlistReader's value map).
    [[nodiscard]] static std::optional<PhysicsOutline> readFromValueMap(const ValueMap& root,
                                                                        const std::string& nameForLog);

    // Null when the file has no body of that name.
    [[nodiscard]] const Body* getBody(const std::string& name) const;
    [[nodiscard]] const std::map<std::string, Body>& getBodies() const { return m_bodies; }

    // Adds a fixture's shapes to `body`: polygons (concave ones split into
    // convex pieces) and circles, polylines as edge chains of `edgeWidth`.
    // A static body takes all of them; only a dynamic one weighs them.
    // With `material` null the fixture's own is used. Masks and sensors are
    // not touched (they belong to the whole body). False, with a log line, when
    // a shape is refused; the shapes before it stay on the body.
    [[nodiscard]] static bool addFixture(PhysicsBody& body, const Fixture& fixture,
                                         const PhysicsMaterial* material = nullptr, float edgeWidth = 1.f);

    // A body with every fixture of `name`, with the file's materials; its
    // category and collision bitmasks are those of the first fixture (a body
    // has one pair; a later fixture with other masks is logged). Static or
    // dynamic as the file says, else dynamic when some fixture has a polygon
    // or a circle, static (edges only) otherwise; a dynamic one gets the
    // file's mass when it gives one. Autoreleased; null, with a log line, when
    // there is no such body or a shape or the mass is refused.
    [[nodiscard]] PhysicsBody* createBody(const std::string& name) const;

private:
    std::string m_name;
    std::map<std::string, Body> m_bodies;
};

}  // namespace vl
