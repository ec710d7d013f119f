/*
 * Wraps one Chipmunk body and its shapes as a reference-counted object that a Node holds and a
 * PhysicsWorld simulates. The factories and add methods check their input, build shapes in body
 * coordinates and pass each one to addShape, which gives it material, filter and ownership. Mass
 * comes from the shapes, so a change of shape or density is followed by applyRotationLock to put
 * the moment right. Setters that decide whether the body takes part set a flag and tell the
 * Director; the world then picks the body up or lets it go. Node::setPhysicsBody at the end ties a
 * body's attachment to the lifetime of the node's hold.
 */
#include "vl/physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <numbers>
#include <string>

#include "physics/ConvexDecomposition.h"
#include "vl/base/Log.h"
#include "vl/physics/PhysicsWorld.h"
#include "vl/scene/Director.h"
#include "vl/scene/Node.h"

namespace vl {
namespace {

constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;

cpVect toCp(const Vec2& v) { return cpv(v.x, v.y); }

// Chipmunk applies gravity inside the velocity integration, so a body that
// ignores gravity integrates with a zero gravity vector instead.
void integrateWithoutGravity(cpBody* body, cpVect /*gravity*/, cpFloat damping, cpFloat dt) {
    // Damping and applied forces still act on the body; only the gravity term is dropped.
    cpBodyUpdateVelocity(body, cpvzero, damping, dt);
}

// Which bodies the worlds simulate follows from these flags: let them know.
void bodiesChanged() {
    if (Director* director = Director::peekInstance()) director->sceneGraphChanged();
}

}  // namespace

// A dynamic body starts with zero mass and moment because Chipmunk derives both from its shapes'
// densities. A static body never gets any.
PhysicsBody::PhysicsBody(bool dynamic) : m_body(dynamic ? cpBodyNew(0.0, 0.0) : cpBodyNewStatic()), m_dynamic(dynamic) {
    cpBodySetUserData(m_body, this);
}

PhysicsBody::~PhysicsBody() {
    // The space keeps raw pointers to the body and its shapes, so they must leave it before they
    // are freed.
    if (m_world != nullptr) m_world->takeOut(*this);
    for (cpShape* shape : m_shapes) cpShapeFree(shape);
    cpBodyFree(m_body);
}

PhysicsBody* PhysicsBody::create() {
    auto* body = new PhysicsBody(true);
    body->autorelease();
    return body;
}

PhysicsBody* PhysicsBody::createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material,
                                        const Vec2& offset) {
    auto* body = new PhysicsBody(true);
    // A refused outline deletes the half-built body directly. It is autoreleased only on success,
    // so the pool never holds a deleted pointer.
    if (!body->addPolygon(points, material, offset)) {
        delete body;
        return nullptr;
    }
    body->autorelease();
    return body;
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    auto* body = new PhysicsBody(true);
    if (!body->addCircle(radius, material, offset)) {
        delete body;
        return nullptr;
    }
    body->autorelease();
    return body;
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    const float hw = size.width * 0.5f;
    const float hh = size.height * 0.5f;
    // The box is centred on the offset: 40 by 20 gives corners from (-20, -10) to (20, 10).
    return createPolygon({{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}}, material, offset);
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material, float borderWidth,
                                        const Vec2& offset) {
    auto* body = new PhysicsBody(false);
    const float hw = size.width * 0.5f;
    const float hh = size.height * 0.5f;
    const Vec2 corners[4] = {offset + Vec2{-hw, -hh}, offset + Vec2{-hw, hh}, offset + Vec2{hw, hh},
                             offset + Vec2{hw, -hh}};
    // A Chipmunk segment's radius is half its thickness, so a border of 3 gives 1.5; a negative
    // width counts as 0.
    const cpFloat radius = std::max(0.f, borderWidth) * 0.5;
    for (int i = 0; i < 4; ++i) {
        // The modulo closes the loop: side 3 runs from corner 3 back to corner 0.
        body->addShape(cpSegmentShapeNew(body->m_body, toCp(corners[i]), toCp(corners[(i + 1) % 4]), radius), material);
    }
    body->autorelease();
    return body;
}

PhysicsBody* PhysicsBody::createEdgeSegment(const Vec2& from, const Vec2& to, const PhysicsMaterial& material,
                                            float borderWidth) {
    auto* body = new PhysicsBody(false);
    const cpFloat radius = std::max(0.f, borderWidth) * 0.5;
    body->addShape(cpSegmentShapeNew(body->m_body, toCp(from), toCp(to), radius), material);
    body->autorelease();
    return body;
}

bool PhysicsBody::addPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material, const Vec2& offset) {
    if (points.size() < 3) {
        vlLog("PhysicsBody: polygon refused: %zu points, at least 3 needed", points.size());
        return false;
    }
    std::vector<Vec2> moved;
    moved.reserve(points.size());
    // The offset goes into the points before the split because the raw polygon shape below takes
    // its vertices as they are, without a transform.
    for (const Vec2& p : points) moved.push_back(p + offset);
    // Chipmunk would keep the convex hull of a concave outline, which changes
    // the shape (and its mass) without a word: split it instead.
    std::vector<std::vector<Vec2>> pieces;
    std::string error;
    if (!ConvexDecomposition::decompose(moved, pieces, error)) {
        vlLog("PhysicsBody: polygon of %zu points refused: %s", points.size(), error.c_str());
        return false;
    }
    for (const auto& piece : pieces) {
        std::vector<cpVect> verts;
        verts.reserve(piece.size());
        for (const Vec2& p : piece) verts.push_back(toCp(p));
        // The raw constructor builds no hull and corrects no winding, so it relies on decompose to
        // deliver convex, counter-clockwise pieces. One outline may therefore add several shapes
        // to the body.
        addShape(cpPolyShapeNewRaw(m_body, static_cast<int>(verts.size()), verts.data(), 0.0), material);
    }
    return true;
}

bool PhysicsBody::addCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    if (!std::isfinite(radius) || !(radius > 0.f) || !std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        vlLog("PhysicsBody: circle refused: radius %g is not a positive number", static_cast<double>(radius));
        return false;
    }
    addShape(cpCircleShapeNew(m_body, radius, toCp(offset)), material);
    return true;
}

bool PhysicsBody::addEdgeChain(const std::vector<Vec2>& points, const PhysicsMaterial& material, float borderWidth) {
    if (points.size() < 2) {
        vlLog("PhysicsBody: edge chain refused: %zu points, at least 2 needed", points.size());
        return false;
    }
    // All points are checked before the first segment is made, so a refused chain leaves the body
    // as it was.
    for (const Vec2& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            vlLog("PhysicsBody: edge chain refused: a point is not a finite number");
            return false;
        }
    }
    const cpFloat radius = std::max(0.f, borderWidth) * 0.5;
    // The chain stays open: 4 points give 3 segments, and the last point is not joined to the
    // first.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        cpShape* segment = cpSegmentShapeNew(m_body, toCp(points[i]), toCp(points[i + 1]), radius);
        // Neighbours let a sliding body pass the joints without catching.
        const cpVect prev = toCp(i > 0 ? points[i - 1] : points[i]);
        // At either end of the chain the segment's own end point stands in for the missing
        // neighbour. For points A, B, C, segment AB gets A and C, and so does BC.
        const cpVect next = toCp(i + 2 < points.size() ? points[i + 2] : points[i + 1]);
        cpSegmentShapeSetNeighbors(segment, prev, next);
        addShape(segment, material);
    }
    return true;
}

// Takes ownership of the shape, which the destructor frees. The filter uses the current bitmasks,
// so shapes added after a mask change match the older ones.
void PhysicsBody::addShape(cpShape* shape, const PhysicsMaterial& material) {
    if (m_dynamic) cpShapeSetDensity(shape, std::max(0.f, material.density));
    cpShapeSetElasticity(shape, material.restitution);
    cpShapeSetFriction(shape, material.friction);
    cpShapeSetFilter(shape, cpShapeFilterNew(CP_NO_GROUP, m_categoryBitmask, m_collisionBitmask));
    cpShapeSetUserData(shape, this);
    m_shapes.push_back(shape);
    // A body already in a world has been through PhysicsWorld::addBody, which adds only the shapes
    // present at that time, so a late shape has to join the space here.
    if (m_world != nullptr) {
        cpSpaceAddShape(m_world->m_space, shape);
        applyRotationLock();
    }
}

// Sums the shapes instead of asking Chipmunk's body, whose mass is worked out only once its shapes
// are in a space. PhysicsWorld::addBody needs the figure before that.
float PhysicsBody::getMass() const {
    cpFloat mass = 0.0;
    if (m_dynamic) {
        for (const cpShape* shape : m_shapes) mass += cpShapeGetMass(const_cast<cpShape*>(shape));
    }
    return static_cast<float>(mass);
}

bool PhysicsBody::setMass(float mass) {
    if (!m_dynamic || !std::isfinite(mass) || !(mass > 0.f)) {
        vlLog("PhysicsBody: mass %g refused: %s", static_cast<double>(mass),
              m_dynamic ? "not a positive number" : "a static body has no mass");
        return false;
    }
    cpFloat now = 0.0;
    cpFloat area = 0.0;
    for (cpShape* shape : m_shapes) {
        now += cpShapeGetMass(shape);
        area += cpShapeGetArea(shape);
    }
    // Segments of zero width have no area, and mass is density times area, so no density could
    // give such a body a mass.
    if (!(area > 0.0)) {
        vlLog("PhysicsBody: mass %g refused: the body has no shape of any area", static_cast<double>(mass));
        return false;
    }
    for (cpShape* shape : m_shapes) {
        // Scaling keeps the shares between shapes: masses 1 and 3 set to 8 become 2 and 6. A body
        // with no mass yet gets one even density instead, so mass 5 over area 10 gives 0.5. The
        // total is taken before the loop because each pass changes a shape's mass.
        cpShapeSetDensity(shape, now > 0.0 ? cpShapeGetDensity(shape) * mass / now : mass / area);
    }
    // New densities make Chipmunk recompute the moment of a body in a space, which would undo a
    // rotation lock.
    applyRotationLock();
    return true;
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
    if (m_dynamic) cpBodySetVelocity(m_body, toCp(velocity));
}

Vec2 PhysicsBody::getVelocity() const {
    const cpVect v = cpBodyGetVelocity(m_body);
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

// For example, 90 degrees per second clockwise becomes about -1.571 radians per second.
void PhysicsBody::setAngularVelocity(float degreesPerSecond) {
    // Chipmunk turns counter-clockwise in radians; nodes clockwise in degrees.
    if (m_dynamic) cpBodySetAngularVelocity(m_body, -degreesPerSecond / DEGREES_PER_RADIAN);
}

float PhysicsBody::getAngularVelocity() const {
    return static_cast<float>(-cpBodyGetAngularVelocity(m_body) * DEGREES_PER_RADIAN);
}

void PhysicsBody::setRotationEnable(bool enable) {
    m_rotationEnabled = enable;
    if (!m_dynamic) return;
    // An infinite moment only stops torque from changing the spin; a body already turning would
    // keep turning, so the spin is cleared first.
    if (!enable) cpBodySetAngularVelocity(m_body, 0.0);
    applyRotationLock();
}

void PhysicsBody::applyRotationLock() {
    // Chipmunk works a body's mass and moment out from its shapes while it is
    // in a space, so the lock is applied again after each shape joins.
    if (!m_dynamic || m_world == nullptr || cpBodyGetMass(m_body) <= 0.0) return;
    if (!m_rotationEnabled) {
        cpBodySetMoment(m_body, INFINITY);
        return;
    }
    // Moment about the centre of gravity: each shape's own moment plus its
    // mass times the squared distance of its centroid (parallel axes).
    const cpVect cog = cpBodyGetCenterOfGravity(m_body);
    cpFloat moment = 0.0;
    for (cpShape* shape : m_shapes) {
        const cpFloat m = cpShapeGetMass(shape);
        // Two shapes of mass 1 with centroids 3 either side of the centre of gravity add 9 each on
        // top of their own moments.
        moment += cpShapeGetMoment(shape) + m * cpvlengthsq(cpvsub(cpShapeGetCenterOfGravity(shape), cog));
    }
    // Chipmunk stores the inverse of the moment, so a zero would make it infinite.
    if (moment > 0.0) cpBodySetMoment(m_body, moment);
}

void PhysicsBody::setGravityEnable(bool enable) {
    m_gravityEnabled = enable;
    cpBodySetVelocityUpdateFunc(m_body, enable ? cpBodyUpdateVelocity : integrateWithoutGravity);
}

void PhysicsBody::setCategoryBitmask(std::uint32_t bits) {
    m_categoryBitmask = bits;
    applyFilter();
}

void PhysicsBody::setCollisionBitmask(std::uint32_t bits) {
    m_collisionBitmask = bits;
    applyFilter();
}

void PhysicsBody::applyFilter() {
    // Chipmunk's filter rule is the one promised: a pair collides only when
    // each category meets the other's mask.
    const cpShapeFilter filter = cpShapeFilterNew(CP_NO_GROUP, m_categoryBitmask, m_collisionBitmask);
    for (cpShape* shape : m_shapes) cpShapeSetFilter(shape, filter);
}

void PhysicsBody::setEnabled(bool enable) {
    m_enabled = enable;
    bodiesChanged();
    // Disabling takes effect at once. An enabled body joins again when the world next gathers
    // bodies in its update.
    if (!enable && m_world != nullptr) m_world->takeOut(*this);
}

// The removed flag outlasts setEnabled(true); only attachToNode clears it. The body must also
// leave the world before this returns, since PhysicsWorld::removeAllBodies loops until its list is
// empty.
void PhysicsBody::removeFromWorld() {
    m_removed = true;
    bodiesChanged();
    if (m_world != nullptr) m_world->takeOut(*this);
}

Vec2 PhysicsBody::getPosition() const {
    const cpVect p = cpBodyGetPosition(m_body);
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// The angle is not wrapped, so full turns add up: 3 pi radians gives -540 degrees.
float PhysicsBody::getRotation() const { return static_cast<float>(-cpBodyGetAngle(m_body) * DEGREES_PER_RADIAN); }

void PhysicsBody::attachToNode(Node* node) {
    m_node = node;
    m_removed = false;
    bodiesChanged();
}

void PhysicsBody::detachFromNode() {
    if (m_world != nullptr) m_world->takeOut(*this);
    m_node = nullptr;
    bodiesChanged();
}

// Node's physics hook lives here so that the scene module does not depend on
// the physics internals.
void Node::setPhysicsBody(PhysicsBody* body) {
    if (body == m_physicsBody) return;
    if (body != nullptr) {
        body->retain();  // released by the hold below
        // A body belongs to one node at a time. The nested call runs the previous node's deleter,
        // which detaches and releases the body; the retain above keeps it alive through that.
        if (Node* previous = body->getNode()) previous->setPhysicsBody(nullptr);
    }
    // Dropping the hold runs its deleter, so the old body leaves its world and loses its node
    // before the new one is attached.
    m_physicsBodyHold.reset();
    m_physicsBody = body;
    if (body == nullptr) return;
    body->attachToNode(this);
    // The deleter detaches before it releases, so a body that someone else still retains does not
    // keep a pointer to a node that is gone.
    m_physicsBodyHold = std::shared_ptr<void>(body, [](void* p) {
        auto* held = static_cast<PhysicsBody*>(p);
        held->detachFromNode();
        held->release();
    });
}

}  // namespace vl
