#pragma once

#include "vl/math/Vec2.h"

namespace vl {

class Scene;

// A Chipmunk2D space owned by a physics scene. (Being completed by the physics
// module; the scene module needs only creation and the per-frame step.)
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // Advances the simulation by dt seconds and writes body positions and
    // rotations back to their nodes.
    void update(float dt);
};

}  // namespace vl
