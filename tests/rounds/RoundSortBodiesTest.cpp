/*
 * Checks the bodies that SortPhysics makes, in a bare physics world without a round around them.
 * The fixture runs an empty scene with gravity and takes the content pack as its search path; the
 * tests hang bodies on plain nodes through addNode and then step the clock. Floating bodies are
 * followed frame by frame inside the column boxes, a drifting one is sent through the boxes and
 * past another element, and resting ones are dropped onto wall segments built from the bottle
 * outline.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EngineFixture.h"
#include "rounds/SortPhysics.h"
#include "vl/physics/PhysicsBody.h"
#include "vl/physics/PhysicsWorld.h"
#include "vl/platform/FileUtils.h"
#include "vl/scene/Node.h"
#include "vl/scene/Scene.h"

#ifdef VL_CONTENT_DIR

namespace {

using vl::test::EngineFixture;

// Column 1 of the round: (1195, 600, 550, 800), centre (1470, 1000).
const vl::Rect kColumn{1195.f, 600.f, 550.f, 800.f};
const vl::Vec2 kCentre{1470.f, 1000.f};

// The round's bodies in a physics scene with the stage's gravity, outlines
// from the real content pack.
class RoundSortBodiesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vl::FileUtils::getInstance()->setSearchPaths({VL_CONTENT_DIR});
        m_scene = vl::Scene::createWithPhysics();
        runScene(m_scene);
        // Floating bodies live in this world too, so the bounce test also shows that this pull
        // leaves their speed alone.
        m_scene->getPhysicsWorld()->setGravity({0.f, -500.f});
    }

    // A null parent means the scene itself. The parent holds the node, so the tests make
    // removeFromParent the last use of the returned pointer.
    vl::Node* addNode(vl::PhysicsBody* body, const vl::Vec2& pos, vl::Node* parent = nullptr) {
        vl::Node* node = vl::Node::create();
        node->setPosition(pos);
        node->setPhysicsBody(body);
        (parent != nullptr ? parent : m_scene)->addChild(node);
        return node;
    }

    // The boxes are 550 wide and 550 apart, so neighbours share an edge: x runs from 645 to 1195,
    // 1195 to 1745 and 1745 to 2295. The middle one is kColumn.
    void addColumnBoxes() {
        for (int i = 0; i < 3; ++i) {
            addNode(SortPhysics::createColumnBox({550.f, 800.f}), {920.f + 550.f * i, 1000.f});
        }
    }

    // Extents of a shape's floating outline around its origin.
    static vl::Rect outlineBounds(int shape) {
        // The extremes start inverted so that the first point replaces all four. An outline
        // without points would leave them that way and give a negative size.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const auto& polygon : SortPhysics::readOutlinePolygons("res/stage/stage_03/shape.plist", shape)) {
            for (const vl::Vec2& p : polygon) {
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }

    vl::Scene* m_scene = nullptr;
};

TEST_F(RoundSortBodiesTest, OutlinesOfEveryShapeAreReadAtBothSizes) {
    for (int shape = 0; shape < 3; ++shape) {
        SCOPED_TRACE(shape);
        const auto big = SortPhysics::readOutlinePolygons("res/stage/stage_03/shape.plist", shape);
        const auto small = SortPhysics::readOutlinePolygons("res/stage/stage_03/shapeSmall.plist", shape);
        ASSERT_FALSE(big.empty());
        ASSERT_FALSE(small.empty());
        EXPECT_GE(big[0].size(), 3u);
        // Only the first point is compared, so both files have to list their points in the same
        // order.
        EXPECT_NEAR(small[0][0].x, big[0][0].x * 0.3f, 0.2f) << "the resting outline is the floating one at 0.3";
        EXPECT_FALSE(log().contains("SortPhysics")) << "the real outlines read without complaint";
    }
}

TEST_F(RoundSortBodiesTest, FloatingElementBouncesInsideItsColumnForAMinute) {
    addColumnBoxes();
    for (int shape = 0; shape < 3; ++shape) {
        SCOPED_TRACE(shape);
        // Starts off centre at (1620, 1250). At 10 a second on each axis a minute covers 600,
        // enough to sink to the bottom wall at 600, because the outline touches it about 108
        // before the centre would.
        vl::Node* element = addNode(SortPhysics::createFloatingBody(shape), kCentre + vl::Vec2{150.f, 250.f});
        const vl::Rect bounds = outlineBounds(shape);
        const float speed = std::hypot(10.f, 10.f);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            step();
            const vl::Vec2 p = element->getPosition();
            minX = std::min(minX, p.x + bounds.getMinX()), maxX = std::max(maxX, p.x + bounds.getMaxX());
            minY = std::min(minY, p.y + bounds.getMinY()), maxY = std::max(maxY, p.y + bounds.getMaxY());
            const vl::Vec2 v = element->getPhysicsBody()->getVelocity();
            ASSERT_NEAR(std::hypot(v.x, v.y), speed, 0.05f) << "frame " << frame;
        }
        // The outline never leaves the box (half the 1-unit border on each side).
        EXPECT_GE(minX, kColumn.getMinX());
        EXPECT_LE(maxX, kColumn.getMaxX());
        EXPECT_GE(minY, kColumn.getMinY());
        EXPECT_LE(maxY, kColumn.getMaxY());
        // and it did reach the walls it was heading for (it bounced rather than stopped).
        EXPECT_LT(minY - kColumn.getMinY(), 2.f);
        // The extents above are the unturned outline added to the position, which holds only while
        // the element doesn't rotate.
        EXPECT_FLOAT_EQ(element->getRotation(), 0.f);
        // Taken out so that the next shape, started at the same point, has the column to itself.
        element->removeFromParent();
    }
}

TEST_F(RoundSortBodiesTest, DriftMaskPassesThroughColumnBoxesAndMissesFloatingElements) {
    addColumnBoxes();
    // A floating element sits in column 1, right on the drifting element's way.
    vl::Node* floating = addNode(SortPhysics::createFloatingBody(1), kCentre);
    // Held still, so that any movement found at the end can only come from a push.
    floating->getPhysicsBody()->setVelocity(vl::Vec2::ZERO);
    // Let go in column 2, at its centre height: it drifts home to column 0.
    vl::PhysicsBody* body = SortPhysics::createFloatingBody(0);
    vl::Node* drifting = addNode(body, {2020.f, 1000.f});
    body->setCategoryBitmask(2);
    body->setCollisionBitmask(2);
    // The way is level, so the velocity is (-25, 0). In 30 s the centre goes from 2020 to 1270,
    // past the shared wall at 1745 after 11 s and the element at 1470 after 22 s.
    body->setVelocity(SortPhysics::driftVelocity(drifting->getPosition(), {920.f, 1000.f}));
    advance(30.f);
    EXPECT_NEAR(drifting->getPositionX(), 2020.f - 25.f * 30.f, 1.f) << "at 25 a second, never stopped by a box";
    EXPECT_NEAR(drifting->getPositionY(), 1000.f, 0.01f);
    EXPECT_NEAR(floating->getPositionX(), kCentre.x, 0.01f) << "not pushed by the drifting element";
}

TEST_F(RoundSortBodiesTest, RestingElementFallsOntoTheBottleWallsAndStays) {
    // The walls hang under a carrier like the bottle front, in its coordinates.
    vl::Node* front = vl::Node::create();
    front->setPosition({935.f, 161.f});
    m_scene->addChild(front);
    const auto points = SortPhysics::readBottleOutline("res/json/stage/bottle.json");
    ASSERT_GE(points.size(), 2u);
    // n points make n - 1 walls, an open line. Writing k + 1 on the left keeps the unsigned bound
    // from wrapping at size 0.
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        addNode(SortPhysics::createWallSegment(points[k], points[k + 1]), vl::Vec2::ZERO, front);
    }
    float lowest = 1e9f;
    for (const vl::Vec2& p : points) lowest = std::min(lowest, p.y);
    for (int shape = 0; shape < 3; ++shape) {
        SCOPED_TRACE(shape);
        vl::Node* element = addNode(SortPhysics::createRestingBody(shape), {180.f, 300.f}, front);
        advance(4.f);
        const vl::Vec2 settled = element->getPosition();
        advance(4.f);
        EXPECT_NEAR(element->getPositionX(), settled.x, 1.f);
        EXPECT_NEAR(element->getPositionY(), settled.y, 1.f) << "it stays where it came to rest";
        // Above the bottom wall (its inner face is half the border above the line).
        EXPECT_GT(element->getPositionY(), lowest + SortPhysics::WALL_BORDER_WIDTH / 2);
        EXPECT_LT(element->getPositionY(), lowest + 120.f);
        element->removeFromParent();
    }
}

}  // namespace

#endif
