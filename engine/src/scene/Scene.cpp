/*
 * Builds a node of the director's visible size, with a physics world if made through
 * createWithPhysics(); without one, stepPhysics() does nothing.
 */
#include "vl/scene/Scene.h"

#include "vl/physics/PhysicsWorld.h"
#include "vl/scene/Director.h"

namespace vl {

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

// Defined where PhysicsWorld is a complete type, which deleting it through the unique_ptr
// requires.
Scene::~Scene() = default;

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

Scene* Scene::createWithPhysics() {
    auto* scene = new Scene();
    if (!scene->initWithPhysics()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

bool Scene::initWithPhysics() {
    // The qualified call bypasses any init() override in a subclass.
    if (!Scene::init()) return false;
    m_physicsWorld = std::make_unique<PhysicsWorld>(*this);
    return true;
}

void Scene::stepPhysics(float dt) {
    if (m_physicsWorld) m_physicsWorld->update(dt);
}

}  // namespace vl
