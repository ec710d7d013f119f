#include "rounds/SortPhysics.h"

#include <vl/base/Log.h>
#include <vl/physics/PhysicsBody.h>
#include <vl/physics/PhysicsOutline.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/JsonReader.h"

namespace {

constexpr std::uint32_t kHomeMask = 1;

// Category and collision share one bit, so the bodies set up here match one another's masks.
// createOutlineBody does not call this, so a body taken straight from it keeps its default masks.
void setHomeMasks(vl::PhysicsBody& body) {
    body.setCategoryBitmask(kHomeMask);
    body.setCollisionBitmask(kHomeMask);
}

}  // namespace

std::vector<std::vector<vl::Vec2>> SortPhysics::readOutlinePolygons(const std::string& file, int shape) {
    char name[16];
    // Shapes count from 0 but body names from 1, padded to two digits: shape 0 looks up "01-01",
    // shape 11 "12-01".
    std::snprintf(name, sizeof name, "%02d-01", shape + 1);
    // The reader logs a missing or malformed file itself.
    const std::optional<vl::PhysicsOutline> outline = vl::PhysicsOutline::readFile(file);
    const vl::PhysicsOutline::Body* body = outline ? outline->getBody(name) : nullptr;
    if (body == nullptr) {
        vlLog("SortPhysics: %s has no body \"%s\"", file.c_str(), name);
        return {};
    }
    if (body->fixtures.empty()) {
        vlLog("SortPhysics: %s body \"%s\" has no fixtures", file.c_str(), name);
        return {};
    }
    // Only the first fixture counts: the outlines are drawn as one.
    if (body->fixtures.front().polygons.empty()) {
        vlLog("SortPhysics: %s body \"%s\" has no polygons", file.c_str(), name);
        return {};
    }
    // Returned as a copy, because the outline that holds the polygons ends with this call.
    return body->fixtures.front().polygons;
}

vl::PhysicsBody* SortPhysics::createOutlineBody(const std::string& file, int shape,
                                                const vl::PhysicsMaterial& material) {
    vl::PhysicsBody* body = vl::PhysicsBody::create();
    for (const std::vector<vl::Vec2>& polygon : readOutlinePolygons(file, shape)) {
        // addPolygon splits a concave polygon and logs and refuses a degenerate
        // one; the others still count.
        (void)body->addPolygon(polygon, material);
    }
    // Counting shapes after the loop covers both an empty polygon list and one whose polygons were
    // all refused. The square is centred on the body's origin.
    if (body->getShapeCount() == 0) {
        vlLog("SortPhysics: shape %d of %s stands in as a %.0f square", shape, file.c_str(),
              static_cast<double>(FALLBACK_BOX_SIDE));
        const float h = FALLBACK_BOX_SIDE / 2;
        (void)body->addPolygon({{-h, -h}, {h, -h}, {h, h}, {-h, h}}, material);
    }
    return body;
}

vl::PhysicsBody* SortPhysics::createFloatingBody(int shape) {
    vl::PhysicsBody* body = createOutlineBody("res/stage/stage_03/shape.plist", shape, FLOATING_MATERIAL);
    // With gravity off, this starting velocity is what sets the element moving.
    body->setVelocity({FLOAT_VELOCITY_X, FLOAT_VELOCITY_Y});
    body->setRotationEnable(false);
    body->setGravityEnable(false);
    setHomeMasks(*body);
    return body;
}

vl::PhysicsBody* SortPhysics::createRestingBody(int shape) {
    vl::PhysicsBody* body = createOutlineBody("res/stage/stage_03/shapeSmall.plist", shape, RESTING_MATERIAL);
    body->setVelocity({FLOAT_VELOCITY_X, FLOAT_VELOCITY_Y});
    body->setRotationEnable(true);
    body->setGravityEnable(true);
    setHomeMasks(*body);
    return body;
}

vl::PhysicsBody* SortPhysics::createColumnBox(const vl::Size& size) {
    vl::PhysicsBody* box = vl::PhysicsBody::createEdgeBox(size, COLUMN_MATERIAL, COLUMN_BORDER_WIDTH);
    setHomeMasks(*box);
    return box;
}

std::vector<vl::Vec2> SortPhysics::readBottleOutline(const std::string& path) {
    const JsonReader reader(path);
    std::vector<vl::Vec2> points;
    if (const rapidjson::Value* poses = reader.getArray(reader.getDocument(), "poses")) {
        for (rapidjson::SizeType k = 0; k < poses->Size(); ++k) {
            const rapidjson::Value& pose = (*poses)[k];
            // A pose that is no object or lacks a coordinate is dropped, so the points on either
            // side of it become neighbours in the list.
            if (!reader.isObject(pose, "poses[" + std::to_string(k) + "]")) continue;
            const auto x = reader.getNumber(pose, "posx");
            const auto y = reader.getNumber(pose, "posy");
            if (!x || !y) continue;
            points.emplace_back(static_cast<float>(*x), static_cast<float>(*y));
        }
    }
    // This only logs: the caller still receives the list and must cope with zero or one point.
    if (points.size() < 2) {
        vlLog("SortPhysics: %s gives %zu wall points; the bottles get no walls", path.c_str(), points.size());
    }
    return points;
}

vl::PhysicsBody* SortPhysics::createWallSegment(const vl::Vec2& from, const vl::Vec2& to) {
    vl::PhysicsBody* wall = vl::PhysicsBody::createEdgeSegment(from, to, WALL_MATERIAL, WALL_BORDER_WIDTH);
    setHomeMasks(*wall);
    return wall;
}

// Takes pos as the element's centre; touching the border counts as inside. The size is capped at
// the column's, or an oversized element could never pass. In a column from x 0 to 200, a width of
// 100 passes from 50 to 150, a width of 300 only at 100.
bool SortPhysics::isContained(const vl::Rect& column, const vl::Vec2& pos, const vl::Size& size) {
    const float halfW = std::min(size.width, column.size.width) / 2;
    const float halfH = std::min(size.height, column.size.height) / 2;
    return pos.x - halfW >= column.getMinX() && pos.x + halfW <= column.getMaxX() &&
           pos.y - halfH >= column.getMinY() && pos.y + halfH <= column.getMaxY();
}

vl::Vec2 SortPhysics::driftVelocity(const vl::Vec2& pos, const vl::Vec2& centre) {
    const float dx = centre.x - pos.x;
    const float dy = centre.y - pos.y;
    if (std::fabs(dx) < DRIFT_STRAIGHT_DX) {
        // As good as straight above or below: 25 along y would be infinite along
        // the formula, so the speed is capped at 25 on the way's main axis.
        const float lead = std::max(std::fabs(dx), std::fabs(dy));
        // Only reached when pos is exactly the centre; the division below would otherwise be by
        // zero.
        if (lead == 0.f) return vl::Vec2::ZERO;
        return {dx * DRIFT_SPEED / lead, dy * DRIFT_SPEED / lead};
    }
    const float vx = dx >= 0.f ? DRIFT_SPEED : -DRIFT_SPEED;
    // The horizontal speed is fixed and y follows the slope, so the path points at the centre.
    // With a speed of 25, an offset of (-50, 100) gives (-25, 50).
    return {vx, dy * vx / dx};
}
