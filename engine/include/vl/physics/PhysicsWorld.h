#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "vl/math/Vec2.h"

struct cpSpace;

namespace vl {

class Node;
class PhysicsBody;
class Scene;

// The Chipmunk2D space of one physics scene (Scene::createWithPhysics).
//
// Every step the world gathers the enabled bodies of the nodes in its scene's
// tree: bodies of nodes that joined are added at their node's place, bodies
// of nodes that left (or were disabled or removed) are taken out. It then
// advances the simulation in fixed sub-steps of FIXED_STEP seconds, carrying the
// remainder to the next call so that a run does not depend on frame timing,
// and writes positions and rotations back to the nodes of dynamic bodies.
//
// Ownership: the scene owns its world; the world only points at bodies (their
// nodes own them) and lets go of them all when it is destroyed.
class PhysicsWorld {
public:
    static constexpr float FIXED_STEP = 1.f / 120.f;

    explicit PhysicsWorld(Scene& scene);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // Design units per second squared; (0, -98) by default.
    void setGravity(const Vec2& gravity);
    [[nodiscard]] Vec2 getGravity() const;
    // Multiplies simulated time (1 by default; 0 freezes the world).
    void setSpeed(float speed) { m_speed = speed < 0.f ? 0.f : speed; }
    [[nodiscard]] float getSpeed() const { return m_speed; }

    // Advances the simulation by dt seconds (scaled by the speed) and writes
    // body positions and rotations back to their nodes.
    void update(float dt);

    // Takes one body, or all, out of the world for good (PhysicsBody::removeFromWorld).
    void removeBody(PhysicsBody* body);
    void removeAllBodies();

    // Bodies simulated now, in the order they joined.
    [[nodiscard]] const std::vector<PhysicsBody*>& getAllBodies() const { return m_bodies; }
    [[nodiscard]] Scene& getScene() const { return m_scene; }

private:
    friend class PhysicsBody;

    void gatherBodies(Node* node, std::vector<std::pair<Node*, PhysicsBody*>>& found);
    void syncFromNodes();
    void syncToNodes();
    void addBody(PhysicsBody& body, Node& node);
    void takeOut(PhysicsBody& body);

    Scene& m_scene;
    cpSpace* m_space = nullptr;          // owned
    std::vector<PhysicsBody*> m_bodies;  // not owned; each unregisters itself
    // The bodies of the scene's nodes, found again only after the scene graph
    // changed (see Director::getSceneGraphGeneration).
    std::vector<std::pair<Node*, PhysicsBody*>> m_found;
    std::uint64_t m_foundGeneration = 0;
    std::uint64_t m_gatherSerial = 0;
    bool m_foundValid = false;
    float m_speed = 1.f;
    double m_accumulator = 0.0;
};

}  // namespace vl
