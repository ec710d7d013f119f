#pragma once

#include <memory>

#include "vl/scene/Node.h"

namespace vl {

class PhysicsWorld;

// Root of what the director shows. Ignores its anchor for position and covers
// the visible area. A scene made with createWithPhysics() carries a physics
// world that the director steps every frame.
class Scene : public Node {
public:
    [[nodiscard]] static Scene* create();
    [[nodiscard]] static Scene* createWithPhysics();
    ~Scene() override;

    bool init() override;
    virtual bool initWithPhysics();

    // True for transition scenes (the director enters and exits them differently).
    [[nodiscard]] virtual bool isTransition() const { return false; }

    // Null for a scene without physics.
    [[nodiscard]] PhysicsWorld* getPhysicsWorld() const { return m_physicsWorld.get(); }
    // Steps the physics world and syncs bodies with their nodes (director only).
    void stepPhysics(float dt);

protected:
    Scene();

private:
    std::unique_ptr<PhysicsWorld> m_physicsWorld;
};

}  // namespace vl
