#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "scenes/SceneWithLayer.h"
#include "vl/scene/Layer.h"
#include "vl/scene/Scene.h"

namespace {

// A layer that counts how many of its kind are alive and whose init() can be
// made to fail, so that the failure path shows up as a leak or a crash.
class ProbeLayer : public vl::Layer {
public:
    static inline int alive = 0;
    explicit ProbeLayer(bool initWorks) : m_initWorks(initWorks) { ++alive; }
    ~ProbeLayer() override { --alive; }
    bool init() override { return m_initWorks && vl::Layer::init(); }

private:
    bool m_initWorks;
};

class SceneWithLayerTest : public vl::test::EngineFixture {};

TEST_F(SceneWithLayerTest, ALayerThatFailsItsInitIsFreedAndTheSceneStaysEmpty) {
    ProbeLayer::alive = 0;
    vl::Scene* scene = sceneWithLayer([] { return initLayer(new ProbeLayer(false)); });
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(ProbeLayer::alive, 0);
}

TEST_F(SceneWithLayerTest, ALayerThatInitsIsHeldByTheSceneAloneAfterTheFrame) {
    ProbeLayer::alive = 0;
    vl::Scene* scene = sceneWithLayer([] { return initLayer(new ProbeLayer(true)); });
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    runScene(scene);
    step(2);  // the frame's autorelease pool has been drained
    EXPECT_EQ(ProbeLayer::alive, 1);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren().front()->getReferenceCount(), 1u) << "the scene is its only owner";
}

}  // namespace
