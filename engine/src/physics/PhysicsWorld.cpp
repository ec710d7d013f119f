#include "vl/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <numbers>

#include "vl/base/Log.h"
#include "vl/physics/PhysicsBody.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"

namespace vl {
namespace {

constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;

// Clockwise rotation in degrees that a transform applies (its x axis).
float rotationOf(const AffineTransform& t) { return static_cast<float>(-std::atan2(t.b, t.a) * DEGREES_PER_RADIAN); }

AffineTransform parentToWorld(const Node& node) {
    const Node* parent = node.getParent();
    return parent != nullptr ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY;
}

// Debian builds Chipmunk with its debug checks on, and the library's first
// cpSpaceInit prints a two-line "(Debug Enabled)" banner to stdout. A release
// build keeps stdout for the program's own output: its first space is made
// with stdout pointed at /dev/null (on the main thread, where worlds are
// made; anything another thread printed to stdout in that moment would be
// lost too). Builds with assertions keep the banner.
cpSpace* newSpace() {
#ifdef NDEBUG
    static std::once_flag first;
    cpSpace* space = nullptr;
    std::call_once(first, [&space] {
        std::fflush(stdout);
        const int saved = ::dup(STDOUT_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        const bool quiet = saved >= 0 && devNull >= 0 && ::dup2(devNull, STDOUT_FILENO) >= 0;
        space = cpSpaceNew();
        std::fflush(stdout);
        if (quiet) (void)::dup2(saved, STDOUT_FILENO);
        if (devNull >= 0) ::close(devNull);
        if (saved >= 0) ::close(saved);
    });
    if (space != nullptr) return space;
#endif
    return cpSpaceNew();
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : m_scene(scene), m_space(newSpace()) {
    cpSpaceSetGravity(m_space, cpv(0.0, -98.0));
}

PhysicsWorld::~PhysicsWorld() {
    // The scene's children (and their bodies) outlive the world by a moment
    // while the scene is destroyed, so every body is let go of here.
    while (!m_bodies.empty()) takeOut(*m_bodies.back());
    // cpSpaceFree frees neither bodies nor shapes. They belong to the PhysicsBody objects, whose
    // m_world is null by now, so none points at this world.
    cpSpaceFree(m_space);
}

void PhysicsWorld::setGravity(const Vec2& gravity) { cpSpaceSetGravity(m_space, cpv(gravity.x, gravity.y)); }

Vec2 PhysicsWorld::getGravity() const {
    const cpVect g = cpSpaceGetGravity(m_space);
    return {static_cast<float>(g.x), static_cast<float>(g.y)};
}

void PhysicsWorld::update(float dt) {
    // This runs even when time stands still, so nodes moved during a pause still carry their
    // bodies along.
    syncFromNodes();
    if (dt <= 0.f || m_speed <= 0.f) return;
    m_accumulator += static_cast<double>(dt) * m_speed;
    const double step = FIXED_STEP;
    bool stepped = false;
    // The tolerance keeps 1/60 s frames at exactly two sub-steps despite rounding.
    while (m_accumulator + 1e-9 >= step) {
        cpSpaceStep(m_space, step);
        // The tolerance can let a step run slightly early, leaving a tiny negative remainder,
        // which is raised to zero. A positive remainder carries over to the next frame.
        m_accumulator = std::max(0.0, m_accumulator - step);
        stepped = true;
    }
    if (stepped) syncToNodes();
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (body != nullptr) body->removeFromWorld();
}

// Ends only because removeFromWorld takes the body off m_bodies each time.
void PhysicsWorld::removeAllBodies() {
    while (!m_bodies.empty()) m_bodies.back()->removeFromWorld();
}

void PhysicsWorld::gatherBodies(Node* node, std::vector<std::pair<Node*, PhysicsBody*>>& found) {
    PhysicsBody* body = node->getPhysicsBody();
    if (body != nullptr && body->m_node == node && body->m_enabled && !body->m_removed) {
        found.emplace_back(node, body);
        // The mark shows that this walk reached the body. syncFromNodes takes out those that still
        // carry an older number.
        body->m_gatherMark = m_gatherSerial;
    }
    for (Node* child : node->getChildren()) gatherBodies(child, found);
}

void PhysicsWorld::syncFromNodes() {
    // Walk the tree only when some node's children or some body changed.
    const Director* director = Director::peekInstance();
    if (!m_foundValid || director == nullptr || director->getSceneGraphGeneration() != m_foundGeneration) {
        m_found.clear();
        ++m_gatherSerial;
        gatherBodies(&m_scene, m_found);
        // Without a director there is no generation to compare, so the tree is walked again next
        // time.
        m_foundValid = director != nullptr;
        if (director != nullptr) m_foundGeneration = director->getSceneGraphGeneration();
        // Bodies whose nodes left the scene stop here; their nodes may be gone,
        // so nothing of theirs is read.
        for (std::size_t i = m_bodies.size(); i-- > 0;) {
            if (m_bodies[i]->m_gatherMark != m_gatherSerial) takeOut(*m_bodies[i]);
        }
    }

    for (auto& [node, body] : m_found) {
        if (body->m_world != this) {
            // A body can be in one space at a time, so it leaves its old world before joining this
            // one.
            if (body->m_world != nullptr) body->m_world->takeOut(*body);
            addBody(*body, *node);
            continue;
        }
        // The game moved or turned the node (or its parent moved): the body
        // follows. Exact comparison is right: the world wrote these values.
        const AffineTransform parent = parentToWorld(*node);
        if (node->getPosition() == body->m_syncedPosition && node->getRotation() == body->m_syncedRotation &&
            parent == body->m_syncedParentTransform) {
            continue;
        }
        const Vec2 world = parent.apply(node->getPosition());
        // Nodes turn clockwise in degrees, Chipmunk counter-clockwise in radians. A node at 30
        // under a parent at 60 gives -90 degrees, about -1.571.
        const double angle = -(node->getRotation() + rotationOf(parent)) / DEGREES_PER_RADIAN;
        cpBodySetPosition(body->m_body, cpv(world.x, world.y));
        cpBodySetAngle(body->m_body, angle);
        // Chipmunk does not refresh static shapes during a step, so without this they would still
        // collide at their old place.
        if (!body->m_dynamic) cpSpaceReindexShapesForBody(m_space, body->m_body);
        body->m_syncedPosition = node->getPosition();
        body->m_syncedRotation = node->getRotation();
        body->m_syncedParentTransform = parent;
    }
}

void PhysicsWorld::addBody(PhysicsBody& body, Node& node) {
    // A refused body keeps a null m_world, so syncFromNodes offers it again on each update and it
    // joins once it has mass. The flag limits the log to one line.
    if (body.m_dynamic && body.getMass() <= 0.f) {
        if (!body.m_massWarned) {
            vlLog("PhysicsWorld: body of node '%s' has no mass and is not simulated", node.getName().c_str());
            body.m_massWarned = true;
        }
        return;
    }
    const AffineTransform parent = parentToWorld(node);
    const Vec2 world = parent.apply(node.getPosition());
    cpBodySetPosition(body.m_body, cpv(world.x, world.y));
    cpBodySetAngle(body.m_body, -(node.getRotation() + rotationOf(parent)) / DEGREES_PER_RADIAN);
    cpSpaceAddBody(m_space, body.m_body);
    for (cpShape* shape : body.m_shapes) cpSpaceAddShape(m_space, shape);
    body.m_world = this;
    m_bodies.push_back(&body);
    body.applyRotationLock();
    // Recording the current values keeps the next sync from treating the new body as moved.
    body.m_syncedPosition = node.getPosition();
    body.m_syncedRotation = node.getRotation();
    body.m_syncedParentTransform = parent;
}

void PhysicsWorld::takeOut(PhysicsBody& body) {
    // Makes a second call harmless, and keeps a body of another world from being touched.
    if (body.m_world != this) return;
    for (cpShape* shape : body.m_shapes) {
        if (cpSpaceContainsShape(m_space, shape)) cpSpaceRemoveShape(m_space, shape);
    }
    if (cpSpaceContainsBody(m_space, body.m_body)) cpSpaceRemoveBody(m_space, body.m_body);
    body.m_world = nullptr;
    m_bodies.erase(std::remove(m_bodies.begin(), m_bodies.end(), &body), m_bodies.end());
}

void PhysicsWorld::syncToNodes() {
    for (PhysicsBody* body : m_bodies) {
        if (!body->m_dynamic || body->m_node == nullptr) continue;
        Node& node = *body->m_node;
        const AffineTransform& parent = body->m_syncedParentTransform;
        const cpVect p = cpBodyGetPosition(body->m_body);
        // The position is in world space while the node's is relative to its parent, hence the
        // inverse of the parent transform.
        node.setPosition(parent.inverse().apply(Vec2{static_cast<float>(p.x), static_cast<float>(p.y)}));
        if (body->m_rotationEnabled) {
            const double degrees = -cpBodyGetAngle(body->m_body) * DEGREES_PER_RADIAN;
            node.setRotation(static_cast<float>(degrees) - rotationOf(parent));
        }
        // Values are read back from the node, not taken from the calculation, so the exact
        // comparison in syncFromNodes holds.
        body->m_syncedPosition = node.getPosition();
        body->m_syncedRotation = node.getRotation();
    }
}

}  // namespace vl
