#pragma once

#include <cstdint>
#include <vector>

#include "vl/base/Ref.h"
#include "vl/math/AffineTransform.h"
#include "vl/math/Size.h"
#include "vl/math/Vec2.h"
#include "vl/physics/PhysicsMaterial.h"

struct cpBody;
struct cpShape;

namespace vl {

class Node;
class PhysicsWorld;

// A rigid body with its shapes, set on a node with Node::setPhysicsBody.
//
// Ownership: the node retains its body. While the node is part of a scene made
// with physics, that scene's world simulates the body from the next step on and
// writes its position and rotation back to the node every step; moving or
// rotating the node yourself teleports the body there on the next step.
// The body's origin is the node's position (its anchor point); shapes are given
// relative to it in design units and do not follow the node's scale.
//
// Two bodies collide only when each one's category bitmask shares a bit with
// the other's collision bitmask. Both default to all bits.
class PhysicsBody : public Ref {
public:
    static constexpr std::uint32_t ALL_BITS = 0xffffffffu;

    // A dynamic body without shapes: add polygons before it can move. A body
    // whose shapes give it no mass is left out of the simulation.
    [[nodiscard]] static PhysicsBody* create();
    // A dynamic body with one polygon (points in order, at least three; a
    // concave one is split into convex pieces, see addPolygon). Null, with a
    // log line, when the points do not make a polygon.
    [[nodiscard]] static PhysicsBody* createPolygon(const std::vector<Vec2>& points,
                                                    const PhysicsMaterial& material = {},
                                                    const Vec2& offset = Vec2::ZERO);
    // A dynamic box of the given size centred on the origin (+ offset).
    // A dynamic circle of `radius` design units centred on the origin (+ offset).
    // Null, with a log line, for a radius that is not positive.
    [[nodiscard]] static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = {},
                                                   const Vec2& offset = Vec2::ZERO);
    [[nodiscard]] static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& material = {},
                                                const Vec2& offset = Vec2::ZERO);
    // Static bodies made of edges. borderWidth is the thickness of the edge
    // lines in design units (half of it on each side of the line).
    // The box's four edges enclose size, centred on the origin (+ offset).
    [[nodiscard]] static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& material = {},
                                                    float borderWidth = 1.f, const Vec2& offset = Vec2::ZERO);
    [[nodiscard]] static PhysicsBody* createEdgeSegment(const Vec2& from, const Vec2& to,
                                                        const PhysicsMaterial& material = {}, float borderWidth = 1.f);

    ~PhysicsBody() override;

    // Adds a polygon; on a dynamic body its mass and moment add to the body's,
    // a static one (a ground, a wall) only collides with it. Either winding is
    // accepted. Chipmunk simulates convex shapes only, so a concave outline is
    // split into convex pieces covering exactly its area (one shape each); its
    // shape is never replaced by its hull. False (and a log line naming the
    // reason) for fewer than three points, a polygon without area, or an
    // outline that crosses itself.
    [[nodiscard]] bool addPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material = {},
                                  const Vec2& offset = Vec2::ZERO);
    // Adds a circle (weighing on a dynamic body, as a polygon does). False
    // (and a log line) for a radius that is not positive and finite.
    [[nodiscard]] bool addCircle(float radius, const PhysicsMaterial& material = {}, const Vec2& offset = Vec2::ZERO);
    // Adds an open chain of edges (one segment per pair of consecutive points,
    // borderWidth thick). On a dynamic body the edges collide and weigh what
    // their thickness covers. False (and a log line) for fewer than two points.
    [[nodiscard]] bool addEdgeChain(const std::vector<Vec2>& points, const PhysicsMaterial& material = {},
                                    float borderWidth = 1.f);

    [[nodiscard]] bool isDynamic() const { return m_dynamic; }
    [[nodiscard]] std::size_t getShapeCount() const { return m_shapes.size(); }
    // Sum of the shapes' masses (density x area).
    [[nodiscard]] float getMass() const;
    // Gives a dynamic body `mass` in all, spread over its shapes in
    // proportion to what each weighs now (by area when none weighs anything):
    // their densities are scaled, so the centre of gravity and the moment
    // follow. Shapes added later weigh by their own material. False (and a log
    // line) for a static body, a body without shapes of any area, or a mass
    // that is not positive and finite.
    [[nodiscard]] bool setMass(float mass);

    // Design units per second.
    void setVelocity(const Vec2& velocity);
    [[nodiscard]] Vec2 getVelocity() const;
    // Degrees per second, clockwise.
    void setAngularVelocity(float degreesPerSecond);
    [[nodiscard]] float getAngularVelocity() const;

    // Off: collisions never turn the body (default on).
    void setRotationEnable(bool enable);
    [[nodiscard]] bool isRotationEnabled() const { return m_rotationEnabled; }
    // Off: the world's gravity does not act on the body (default on).
    void setGravityEnable(bool enable);
    [[nodiscard]] bool isGravityEnabled() const { return m_gravityEnabled; }

    void setCategoryBitmask(std::uint32_t bits);
    [[nodiscard]] std::uint32_t getCategoryBitmask() const { return m_categoryBitmask; }
    void setCollisionBitmask(std::uint32_t bits);
    [[nodiscard]] std::uint32_t getCollisionBitmask() const { return m_collisionBitmask; }

    // A disabled body keeps its node, shapes, settings and velocity but takes no
    // part in the simulation; enabled again, it resumes from the node's place.
    void setEnabled(bool enable);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }

    // Takes the body out of its world for good: it stays on its node but is not
    // simulated again until it is set on a node anew.
    void removeFromWorld();

    // The node the body is set on (null when none), and the world simulating it
    // (null before the first step, when disabled or removed).
    [[nodiscard]] Node* getNode() const { return m_node; }
    [[nodiscard]] PhysicsWorld* getWorld() const { return m_world; }
    // World (scene) position of the body's origin and its rotation in degrees
    // clockwise, as simulated.
    [[nodiscard]] Vec2 getPosition() const;
    [[nodiscard]] float getRotation() const;

private:
    friend class PhysicsWorld;
    friend class Node;

    friend class PhysicsOutline;

    explicit PhysicsBody(bool dynamic);
    void addShape(cpShape* shape, const PhysicsMaterial& material);
    void applyFilter();
    void applyRotationLock();
    void attachToNode(Node* node);
    void detachFromNode();

    cpBody* m_body = nullptr;         // owned
    std::vector<cpShape*> m_shapes;   // owned
    Node* m_node = nullptr;           // not owned: the node owns the body
    PhysicsWorld* m_world = nullptr;  // not owned: set while simulated
    bool m_dynamic = true;
    bool m_rotationEnabled = true;
    bool m_gravityEnabled = true;
    bool m_enabled = true;
    bool m_removed = false;
    bool m_massWarned = false;
    std::uint32_t m_categoryBitmask = ALL_BITS;
    std::uint32_t m_collisionBitmask = ALL_BITS;

    // The node's state as last synchronised, to tell the game's own moves
    // from the world's write-back.
    Vec2 m_syncedPosition;
    float m_syncedRotation = 0.f;
    AffineTransform m_syncedParentTransform;
    std::uint64_t m_gatherMark = 0;  // the world's gathering that last found it
};

}  // namespace vl
