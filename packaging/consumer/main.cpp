// Runs the engine headless for one second: a node moved by an action on the
// director's clock. Exit status 0 when the node arrived where it was sent.
#include <vl/actions/MoveTo.h>
#include <vl/math/Vec2.h>
#include <vl/scene/Director.h>
#include <vl/scene/Node.h>
#include <vl/scene/Scene.h>

#include <cmath>
#include <cstdio>

int main() {
    vl::Director* director = vl::Director::getInstance();
    vl::Scene* scene = vl::Scene::create();
    vl::Node* node = vl::Node::create();
    scene->addChild(node);
    director->runWithScene(scene);
    const vl::Vec2 target(120.f, 40.f);
    node->runAction(vl::MoveTo::create(1.f, target));
    for (int frame = 0; frame < 61; ++frame) director->mainLoop(1.f / 60.f);
    const vl::Vec2 at = node->getPosition();
    const bool arrived = std::fabs(at.x - target.x) < 1e-3f && std::fabs(at.y - target.y) < 1e-3f;
    std::printf("vorlane consumer: the node is at (%.2f, %.2f)%s\n", static_cast<double>(at.x),
                static_cast<double>(at.y), arrived ? "" : ", not where it was sent");
    vl::Director::destroyInstance();
    return arrived ? 0 : 1;
}
