/*
 * Runs simulations in a physics scene and checks where nodes end up. SetUp runs a scene with a
 * physics world and sets gravity to 500 downwards. Tests add nodes with bodies through
 * addBodyNode, let time pass with step or advance, then read positions and velocities back from
 * nodes and bodies. The world moves in fixed sub-steps of 1/120 s, so many expected values can be
 * worked out by hand, with tolerances for the solver. Several tests turn gravity off to isolate
 * one effect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "vl/base/RefPtr.h"
#include "vl/physics/PhysicsBody.h"
#include "vl/physics/PhysicsWorld.h"
#include "vl/scene/Node.h"
#include "vl/scene/Scene.h"

namespace vl {
namespace {

using test::EngineFixture;

// Density 0.1, full restitution and no friction, so a contact gives back the speed it takes.
constexpr PhysicsMaterial kBouncy{0.1f, 1.f, 0.f};

class PhysicsWorldTest : public EngineFixture {
protected:
    // The base set-up runs first, and the scene is checked before world() goes through it. The
    // gravity set here is the 500 on which the fall distances and speeds in the tests rest.
    void SetUp() override {
        EngineFixture::SetUp();
        m_scene = Scene::createWithPhysics();
        ASSERT_NE(m_scene, nullptr);
        runScene(m_scene);
        world().setGravity({0.f, -500.f});
    }

    PhysicsWorld& world() { return *m_scene->getPhysicsWorld(); }

    // A node carrying `body`, added to the scene at `position`.
    Node* addBodyNode(PhysicsBody* body, const Vec2& position, Node* parent = nullptr) {
        // The returned pointer does not hold the node. A test that takes the node out of the scene
        // and still uses it has to keep a RefPtr of its own.
        Node* node = Node::create();
        node->setPosition(position);
        node->setPhysicsBody(body);
        (parent != nullptr ? parent : m_scene)->addChild(node);
        return node;
    }

    static PhysicsBody* box(float side, const PhysicsMaterial& material = {}) {
        return PhysicsBody::createBox({side, side}, material);
    }

    Scene* m_scene = nullptr;
};

TEST_F(PhysicsWorldTest, BodyFallsUnderGravityInFixedSteps) {
    Node* node = addBodyNode(box(20.f), {100.f, 1000.f});
    advance(1.f);
    // 120 sub-steps of 1/120 s; each moves by the velocity it starts with,
    // then gravity updates the velocity: y = y0 - g h^2 n(n-1)/2.
    const double h = 1.0 / 120.0;
    // 500 * 7140 / 14400 is about 247.9, so y should be about 752.1. The continuous formula would
    // give 750, which the tolerance of 0.5 tells apart.
    const double expected = 1000.0 - 500.0 * h * h * 120.0 * 119.0 / 2.0;
    EXPECT_NEAR(node->getPositionY(), expected, 0.5);
    EXPECT_NEAR(node->getPositionX(), 100.f, 1e-3f);
    EXPECT_NEAR(node->getPhysicsBody()->getVelocity().y, -500.f, 1.f);
}

TEST_F(PhysicsWorldTest, FrameTimingDoesNotChangeTheRun) {
    // The same simulated second in 60 frames or in 30 frames of twice the
    // length lands on the same place: the world steps in fixed sub-steps.
    Node* a = addBodyNode(box(20.f), {100.f, 1000.f});
    step(60, 1.f / 60.f);
    const Vec2 after60 = a->getPosition();
    a->removeFromParent();

    Node* b = addBodyNode(box(20.f), {100.f, 1000.f});
    // Thirty frames of four sub-steps make the same 120 as sixty frames of two.
    step(30, 1.f / 30.f);
    EXPECT_NEAR(b->getPositionY(), after60.y, 1e-3f);
}

TEST_F(PhysicsWorldTest, SpeedScalesSimulatedTime) {
    // At speed 0 the passing second simulates nothing and is not saved up for later: half a second
    // at speed 2 then gives one simulated second, hence about -500. The tolerance of 5 is a little
    // over one sub-step of gravity, 500 / 120 = 4.17.
    world().setSpeed(0.f);
    Node* node = addBodyNode(box(20.f), {100.f, 1000.f});
    advance(1.f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 1000.f);
    world().setSpeed(2.f);
    advance(0.5f);
    EXPECT_NEAR(node->getPhysicsBody()->getVelocity().y, -500.f, 5.f) << "half a second at double speed";
}

TEST_F(PhysicsWorldTest, ElasticBodyKeepsBouncingInsideEdgeBox) {
    Node* boxNode = addBodyNode(PhysicsBody::createEdgeBox({550.f, 800.f}, kBouncy, 1.f), {920.f, 1000.f});
    boxNode->setAnchorPoint(Vec2::ANCHOR_MIDDLE);

    PhysicsBody* body = PhysicsBody::createPolygon({{-40, -40}, {-40, 40}, {40, 40}, {40, -40}}, kBouncy);
    ASSERT_NE(body, nullptr);
    // Without rotation the square keeps its half width of 40, on which the reach below depends.
    // Without gravity its speed stays at about 384.2.
    body->setRotationEnable(false);
    body->setGravityEnable(false);
    body->setVelocity({300.f, -240.f});
    Node* element = addBodyNode(body, {920.f, 1000.f});
    const float speed = Vec2{300.f, -240.f}.length();

    // Where the square's centre can go: the box less half the border line
    // (0.5) and half the square (40), with a unit for the solver's overlap.
    const float reachX = 275.f - 0.5f - 40.f + 1.f;
    const float reachY = 400.f - 0.5f - 40.f + 1.f;
    // Counts hits on the side walls by changes of sign in the x velocity. Sixty seconds at 300 per
    // second cover 18000 units, about 38 crossings of 470, and the bound of 36 leaves a little
    // slack.
    int xFlips = 0;
    float lastVx = 300.f;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        step();
        const Vec2 p = element->getPosition();
        ASSERT_LE(std::abs(p.x - 920.f), reachX) << "left the box at frame " << frame << ": " << p.x << ", " << p.y;
        ASSERT_LE(std::abs(p.y - 1000.f), reachY) << "left the box at frame " << frame << ": " << p.x << ", " << p.y;
        ASSERT_NEAR(body->getVelocity().length(), speed, speed * 0.02f) << "frame " << frame;
        const float vx = body->getVelocity().x;
        if ((vx > 0.f) != (lastVx > 0.f)) ++xFlips;
        lastVx = vx;
    }
    // 470 units of free travel between the side walls at 300 per second.
    EXPECT_GE(xFlips, 36) << "it bounced between the side walls all along";
    EXPECT_FLOAT_EQ(element->getRotation(), 0.f);
}

// One pair of bodies and the expected outcome: they collide when categoryA & collisionB and
// categoryB & collisionA are both non-zero.
struct MaskCase {
    std::uint32_t categoryA, collisionA, categoryB, collisionB;
    bool collide;
};

class PhysicsMaskTest : public PhysicsWorldTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(PhysicsMaskTest, PairCollidesOnlyWhenEachCategoryMeetsTheOthersMask) {
    const MaskCase c = GetParam();
    world().setGravity({0.f, 0.f});
    auto launch = [&](float x, float vx, std::uint32_t category, std::uint32_t collision) {
        PhysicsBody* body = box(40.f, kBouncy);
        body->setCategoryBitmask(category);
        body->setCollisionBitmask(collision);
        body->setVelocity({vx, 0.f});
        return addBodyNode(body, {x, 500.f});
    };
    // The boxes are 40 wide and start 200 apart, closing at 400 per second, so they touch after
    // 0.4 s. If they ignore each other they stand at 600 and 400 after one second, having swapped
    // sides; after a bounce a is still on the left and moving left.
    Node* a = launch(400.f, 200.f, c.categoryA, c.collisionA);
    Node* b = launch(600.f, -200.f, c.categoryB, c.collisionB);
    advance(1.f);
    if (c.collide) {
        EXPECT_LT(a->getPositionX(), b->getPositionX()) << "they bounced apart";
        EXPECT_LT(a->getPhysicsBody()->getVelocity().x, 0.f);
    } else {
        EXPECT_GT(a->getPositionX(), b->getPositionX()) << "they passed through each other";
        EXPECT_NEAR(a->getPhysicsBody()->getVelocity().x, 200.f, 1e-3f);
    }
}

// In {1, 1, 2, 1} B accepts A, but A's mask 1 misses B's category 2, so a match one way is not
// enough. In {3, 4, 4, 2} a single matching bit each way does it: 3 & 2 is 2 and 4 & 4 is 4.
INSTANTIATE_TEST_SUITE_P(Bitmasks, PhysicsMaskTest,
                         ::testing::Values(MaskCase{1, 1, 1, 1, true}, MaskCase{2, 2, 4, 4, false},
                                           MaskCase{1, 2, 2, 1, true}, MaskCase{1, 1, 2, 1, false},
                                           MaskCase{1, 0, 1, 1, false}, MaskCase{3, 4, 4, 2, true},
                                           MaskCase{PhysicsBody::ALL_BITS, PhysicsBody::ALL_BITS, 8, 8, true}));

TEST_F(PhysicsWorldTest, DriftMasksPassThroughEachOtherAndAMaskOneBox) {
    world().setGravity({0.f, 0.f});
    Node* wall = addBodyNode(PhysicsBody::createEdgeBox({200.f, 200.f}, kBouncy, 1.f), {500.f, 500.f});
    wall->getPhysicsBody()->setCategoryBitmask(1);
    wall->getPhysicsBody()->setCollisionBitmask(1);
    auto drifter = [&](float x, float vx, std::uint32_t mask) {
        PhysicsBody* body = box(30.f, kBouncy);
        body->setCategoryBitmask(mask);
        body->setCollisionBitmask(mask);
        body->setGravityEnable(false);
        body->setVelocity({vx, 0.f});
        return addBodyNode(body, {x, 500.f});
    };
    Node* two = drifter(200.f, 200.f, 2);
    Node* four = drifter(800.f, -200.f, 4);
    // Three seconds at 200 per second cover 600 units, so the two trade places between 200 and
    // 800, with the walls at 400 and 600 and the other box in their path.
    advance(3.f);
    EXPECT_NEAR(two->getPositionX(), 800.f, 2.f) << "crossed the box walls and the other drifter";
    EXPECT_NEAR(four->getPositionX(), 200.f, 2.f);

    // Back to mask 1 inside the box: the walls hold it again.
    two->setPosition(500.f, 500.f);
    two->getPhysicsBody()->setCategoryBitmask(1);
    two->getPhysicsBody()->setCollisionBitmask(1);
    advance(3.f);
    // At 200 per second it would be some 600 units away by now if the new masks had not taken
    // effect on a body already in the simulation.
    EXPECT_LT(std::abs(two->getPositionX() - 500.f), 100.f);
}

TEST_F(PhysicsWorldTest, RestingBodySettlesOnEdgeSegmentsAndStays) {
    const PhysicsMaterial wall{0.1f, 0.f, 0.5f};
    // A V-shaped bottle floor of two thick segments.
    addBodyNode(PhysicsBody::createEdgeSegment({-200.f, 100.f}, {0.f, 0.f}, wall, 32.f), {500.f, 300.f});
    // The segments meet at (500, 300) in the scene and are 32 thick, so their surface lies above
    // that point and the box comes to rest above 300.
    addBodyNode(PhysicsBody::createEdgeSegment({0.f, 0.f}, {200.f, 100.f}, wall, 32.f), {500.f, 300.f});

    PhysicsBody* body = box(30.f, {1.f, 0.f, 0.1f});
    body->setVelocity({10.f, -10.f});
    Node* element = addBodyNode(body, {520.f, 700.f});
    advance(5.f);
    const Vec2 settled = element->getPosition();
    EXPECT_NEAR(settled.x, 500.f, 25.f) << "slid into the bottom of the V";
    EXPECT_GT(settled.y, 300.f) << "on top of the floor, not through it";
    EXPECT_LT(settled.y, 360.f);
    advance(5.f);
    EXPECT_NEAR(element->getPositionX(), settled.x, 1.f);
    EXPECT_NEAR(element->getPositionY(), settled.y, 1.f);
    EXPECT_LT(body->getVelocity().length(), 1.f);
}

TEST_F(PhysicsWorldTest, RotationSwitchDecidesWhetherCollisionsTurnTheBody) {
    const PhysicsMaterial slope{0.1f, 0.f, 1.f};
    for (const bool rotation : {false, true}) {
        // Both runs share one world, so the second slope and box stand 1000 units to the right,
        // clear of the first pair.
        addBodyNode(PhysicsBody::createEdgeSegment({-300.f, 150.f}, {300.f, -150.f}, slope, 2.f),
                    {1000.f + (rotation ? 1000.f : 0.f), 300.f});
        PhysicsBody* body = box(40.f, {1.f, 0.f, 1.f});
        body->setRotationEnable(rotation);
        Node* node = addBodyNode(body, {1000.f + (rotation ? 1000.f : 0.f) - 20.f, 500.f});
        advance(2.f);
        if (rotation) {
            EXPECT_GT(std::abs(node->getRotation()), 5.f) << "the tilted floor turned it";
        } else {
            EXPECT_FLOAT_EQ(node->getRotation(), 0.f);
            EXPECT_FLOAT_EQ(body->getAngularVelocity(), 0.f);
        }
    }
}

TEST_F(PhysicsWorldTest, DisabledBodyStaysAndResumesFromTheNodesPlace) {
    Node* node = addBodyNode(box(20.f), {100.f, 1000.f});
    PhysicsBody* body = node->getPhysicsBody();
    step();
    EXPECT_EQ(world().getAllBodies().size(), 1u);

    body->setEnabled(false);
    EXPECT_TRUE(world().getAllBodies().empty()) << "out of the simulation at once";
    const float y = node->getPositionY();
    advance(1.f);
    EXPECT_FLOAT_EQ(node->getPositionY(), y);

    node->setPosition(400.f, 600.f);  // dragged while disabled
    // Enabling takes the node's present position, not the one the body had when it was switched
    // off.
    body->setEnabled(true);
    step();
    EXPECT_EQ(world().getAllBodies().size(), 1u);
    EXPECT_NEAR(node->getPositionX(), 400.f, 1e-3f);
    EXPECT_LT(node->getPositionY(), 600.f);
    EXPECT_GT(node->getPositionY(), 590.f) << "resumed from where it was put, keeping its fall speed";
}

TEST_F(PhysicsWorldTest, MovingANodeTeleportsItsBody) {
    world().setGravity({0.f, 0.f});
    Node* node = addBodyNode(box(20.f), {100.f, 100.f});
    node->getPhysicsBody()->setVelocity({60.f, 0.f});
    advance(1.f);
    EXPECT_NEAR(node->getPositionX(), 160.f, 0.5f);
    // Only the place changes: the velocity of 60 carries on, so one more second leads from 1000 to
    // 1060.
    node->setPosition(1000.f, 800.f);
    advance(1.f);
    EXPECT_NEAR(node->getPositionX(), 1060.f, 0.5f);
    EXPECT_NEAR(node->getPositionY(), 800.f, 1e-3f);
    EXPECT_NEAR(node->getPhysicsBody()->getPosition().x, 1060.f, 0.5f);
}

TEST_F(PhysicsWorldTest, EdgesFollowTheirMovingParent) {
    // A wall segment inside a container that rises, like a bottle outline
    // inside its front sprite: the segment moves with the container.
    Node* container = Node::create();
    container->setPosition(0.f, 0.f);
    m_scene->addChild(container);
    addBodyNode(PhysicsBody::createEdgeSegment({300.f, 0.f}, {700.f, 0.f}, {0.1f, 0.f, 0.5f}, 32.f), {0.f, 200.f},
                container);
    Node* element = addBodyNode(box(30.f), {500.f, 900.f});
    step();
    container->setPosition(0.f, 400.f);  // the floor is now at 600
    advance(3.f);
    // Half the floor's thickness of 32 and half the box of 30 sit above 600, which makes 631. A
    // floor left at 200 would give about 231.
    EXPECT_NEAR(element->getPositionY(), 600.f + 16.f + 15.f, 3.f);
}

TEST_F(PhysicsWorldTest, RemovedBodiesLeaveTheSimulation) {
    // These four leave the simulation in different ways: the body is removed from the world, the
    // node drops its body, the node leaves the scene but lives on, and the node dies while its
    // body is held.
    Node* removed = addBodyNode(box(20.f), {100.f, 1000.f});
    Node* detached = addBodyNode(box(20.f), {200.f, 1000.f});
    Node* orphan = addBodyNode(box(20.f), {300.f, 1000.f});
    RefPtr<Node> keepOrphan(orphan);
    Node* destroyed = addBodyNode(box(20.f), {400.f, 1000.f});
    RefPtr<PhysicsBody> survivor(destroyed->getPhysicsBody());
    step();
    ASSERT_EQ(world().getAllBodies().size(), 4u);

    removed->getPhysicsBody()->removeFromWorld();
    EXPECT_EQ(removed->getPhysicsBody()->getWorld(), nullptr);
    detached->setPhysicsBody(nullptr);
    orphan->removeFromParent();
    destroyed->removeFromParent();  // the node dies, its body lives on elsewhere
    step();
    EXPECT_TRUE(world().getAllBodies().empty());
    EXPECT_EQ(survivor->getNode(), nullptr);
    EXPECT_EQ(survivor->getWorld(), nullptr);

    const float y = removed->getPositionY();
    advance(0.5f);
    EXPECT_FLOAT_EQ(removed->getPositionY(), y) << "a removed body no longer moves its node";
    EXPECT_NE(removed->getPhysicsBody(), nullptr) << "but stays on it";

    // Set on a node again, a body takes part again.
    PhysicsBody* body = removed->getPhysicsBody();
    // Keeps the body alive across the moment when the node no longer has it.
    RefPtr<PhysicsBody> hold(body);
    removed->setPhysicsBody(nullptr);
    removed->setPhysicsBody(body);
    step();
    EXPECT_EQ(world().getAllBodies().size(), 1u);
}

TEST_F(PhysicsWorldTest, BadPolygonsAreRefused) {
    EXPECT_EQ(PhysicsBody::createPolygon({{0, 0}, {10, 0}}), nullptr);
    EXPECT_EQ(PhysicsBody::createPolygon({{0, 0}, {10, 0}, {20, 0}}), nullptr) << "no area";
    EXPECT_TRUE(log().contains("polygon refused"));

    // A body with no shapes has no mass: it is skipped, not simulated into NaNs.
    Node* empty = addBodyNode(PhysicsBody::create(), {100.f, 100.f});
    advance(0.5f);
    EXPECT_FLOAT_EQ(empty->getPositionY(), 100.f);
    // Half a second spans many sub-steps, yet the message appears once: it is not repeated on each
    // of them.
    EXPECT_EQ(log().count("has no mass"), 1u);
}

TEST_F(PhysicsWorldTest, AStaticPolygonStaysAndHoldsWhatFallsOnIt) {
    // A ground block as an outline file marks it: static, solid.
    PhysicsBody* ground = PhysicsBody::createEdgeSegment({-200, -20}, {200, -20});
    ASSERT_TRUE(ground->addPolygon({{-200, -20}, {-200, 0}, {200, 0}, {200, -20}}));
    Node* groundNode = addBodyNode(ground, {100.f, 100.f});
    Node* falling = addBodyNode(box(20.f), {100.f, 300.f});
    advance(3.f);
    EXPECT_EQ(groundNode->getPosition(), Vec2(100.f, 100.f));
    // The block's top is at 100 and half the box is 10, hence 110.
    EXPECT_NEAR(falling->getPositionY(), 110.f, 1.5f) << "resting on the block's top";
}

TEST_F(PhysicsWorldTest, PolygonsAddTheirMass) {
    PhysicsBody* body = PhysicsBody::create();
    ASSERT_TRUE(body->addPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {2.f, 0.f, 0.f}));
    ASSERT_TRUE(body->addPolygon({{20, 0}, {40, 0}, {40, 10}, {20, 10}}, {1.f, 0.f, 0.f}));
    EXPECT_FLOAT_EQ(body->getMass(), 200.f + 200.f);
    EXPECT_EQ(body->getShapeCount(), 2u);
}

TEST_F(PhysicsWorldTest, SceneDestroyedWithBodiesInIt) {
    Node* node = addBodyNode(box(20.f), {100.f, 1000.f});
    // This reference outlives the scene, so the test can see that the body's links to its world
    // and node are cleared and not left dangling.
    RefPtr<PhysicsBody> body(node->getPhysicsBody());
    step();
    runScene(Scene::create());  // the physics scene is released after it exits
    step(2);
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_EQ(body->getNode(), nullptr);
}

}  // namespace
}  // namespace vl
