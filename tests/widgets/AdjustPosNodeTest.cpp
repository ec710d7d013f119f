// The position adjusting tool: taps and holds on its buttons, the size and
// scale steps, dragging, the direction arrow, and nodes it cannot or can no
// longer adjust.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../gaf/GafTestFiles.h"
#include "EngineFixture.h"

#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "vl/gaf/GafObject.h"
#include "vl/media/Sprite.h"
#include "vl/platform/FileUtils.h"
#include "vl/scene/Scene.h"
#include "widgets/adjustPosNode.h"

namespace {

// The arrow picture is 90 x 110, like the game's: button k's centre is
// (col * 90, row * 110) in the tool.
constexpr float kW = 90.f;
constexpr float kH = 110.f;

// Tags run from 1 to 12 and index the table at tag - 1; other values would read outside it. Tag 5,
// for example, is {0.5, 2.5} and gives (45, 275). The results serve as touch points as well, since
// the tool is added to the scene without being moved.
vl::Vec2 buttonCentre(int tag) {
    static const float pos[][2] = {{0.5f, 0.5f}, {1.5f, 0.5f}, {2.5f, 0.5f}, {1.5f, 1.5f}, {0.5f, 2.5f}, {1.5f, 2.5f},
                                   {2.5f, 2.5f}, {1.5f, 3.5f}, {0.5f, 4.5f}, {1.5f, 4.5f}, {2.5f, 4.5f}, {1.5f, 5.5f}};
    return {pos[tag - 1][0] * kW, pos[tag - 1][1] * kH};
}

// The tests use a real animation file, configuration and arrow picture, written to a temporary
// directory, so actors and the tool load them by path in the usual way.
class AdjustPosNodeTest : public vl::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Relative names such as "res/chars/hero.gaf" are resolved through this directory, so it
        // has to be registered before anything is loaded.
        vl::FileUtils::getInstance()->addSearchPath(tempDir().path(), true);
        tempDir().write("res/common/.keep", "");
        ASSERT_TRUE(gaftest::solidImage(90, 110).savePng(tempDir().file(adjustPosNode::ARROW_IMAGE)));
        tempDir().write("res/chars/.keep", "");
        // The sequence name must match the one that the "standby" alias in addActor refers to.
        ASSERT_TRUE(gaftest::timeline(30.f, 4, {{"s_wait", 0, 3}}).writeToFile(tempDir().file("res/chars/hero.gaf")));
        m_scene = vl::Scene::create();
        runScene(m_scene);
    }
    void TearDown() override {
        // The asset cache is a singleton. Without this call, an animation loaded by one test could
        // still be held when the next one writes its own file under the same path.
        GafAssetCache::destroyInstance();
        EngineFixture::TearDown();
    }

    // An actor of the test animation (stage 100 x 50) with a configured size.
    Actor* addActor(const std::string& size, const vl::Vec2& pos = {600.f, 400.f}) {
        // `size` is pasted in as raw JSON, so callers pass a whole object such as {"w": 300, "h":
        // 200}. Each call overwrites the same file, which is read straight afterwards.
        const std::string file = tempDir().write(
            "res/json/hero.json", R"({"key": "hero", "gafFile": "res/chars/hero.gaf", "size": )" + size +
                                      R"(, "sequenceAlias": [{"alias": "standby", "sequence": "s_wait"}]})");
        Actor* actor = Actor::createWithGafConfigFile(file);
        EXPECT_NE(actor, nullptr);
        actor->setPosition(pos);
        m_scene->addChild(actor);
        return actor;
    }
    adjustPosNode* attach(vl::Node* node) {
        adjustPosNode* tool = adjustPosNode::createWithNode(node);
        EXPECT_NE(tool, nullptr);
        // The tool becomes a sibling of the node it adjusts, not its child, so moving the node
        // does not carry the buttons along. Order 100 draws it above the node.
        m_scene->addChild(tool, 100);
        step();
        return tool;
    }
    void holdButton(int tag, float seconds) {
        touchBegin(buttonCentre(tag));
        advance(seconds);
        // The release is on the button and therefore makes a step of its own, in addition to those
        // of the repeat.
        touchEnd(buttonCentre(tag));
    }
    // The direction the arrow points in: its picture points down, rotations turn clockwise.
    static vl::Vec2 arrowDirection(const adjustPosNode* tool) {
        // Turning the downward vector (0, -1) clockwise by r gives (-sin r, -cos r). At 0 degrees
        // that is straight down, at 90 degrees it is (-1, 0), to the left.
        const float r = tool->getChildByTag(adjustPosNode::ARROW_TAG)->getRotation() * 3.14159265f / 180.f;
        return {-std::sin(r), -std::cos(r)};
    }

    vl::Scene* m_scene = nullptr;
};

TEST_F(AdjustPosNodeTest, BuildsTwelveButtonsAndTheArrow) {
    adjustPosNode* tool = attach(addActor(R"({"w": 300, "h": 200})"));
    for (int tag = 1; tag <= 12; ++tag) {
        vl::Node* button = tool->getChildByTag(tag);
        ASSERT_NE(button, nullptr) << tag;
        EXPECT_EQ(button->getPosition(), buttonCentre(tag)) << tag;
        EXPECT_EQ(button->getLocalZOrder(), 1);
    }
    // Left buttons turn the downward picture by 90 degrees, right ones by -90, up ones flip it.
    EXPECT_FLOAT_EQ(tool->getChildByTag(5)->getRotation(), 90.f);
    EXPECT_FLOAT_EQ(tool->getChildByTag(7)->getRotation(), -90.f);
    EXPECT_FLOAT_EQ(tool->getChildByTag(8)->getScaleY(), -1.f);
    vl::Node* arrow = tool->getChildByTag(adjustPosNode::ARROW_TAG);
    ASSERT_NE(arrow, nullptr);
    // The same point is the start of the expected direction in
    // TheArrowPointsAtTheMiddleOfTheCurrentFrame.
    EXPECT_EQ(arrow->getPosition(), vl::Vec2(1365.f, 768.f));
}

TEST_F(AdjustPosNodeTest, ATapMovesOneUnitAndLogsTheNewPosition) {
    Actor* actor = addActor(R"({"w": 300, "h": 200})");
    adjustPosNode* tool = attach(actor);
    struct Case {
        int tag;
        vl::Vec2 node, anim;
        const char* line;
    };
    // The rows share one actor and build on each other, so their order matters: tag 3 moves it to
    // 601 and tag 1 back to 600. Tags 1 to 4 move the node, tags 5 to 8 move the animation inside
    // it and leave the node at (600, 400).
    const Case cases[] = {
        {3, {601, 400}, {0, 0}, "new pos x = 601.000000 y = 400.000000"},
        {1, {600, 400}, {0, 0}, "new pos x = 600.000000 y = 400.000000"},
        {4, {600, 401}, {0, 0}, "new pos x = 600.000000 y = 401.000000"},
        {2, {600, 400}, {0, 0}, "new pos x = 600.000000 y = 400.000000"},
        {7, {600, 400}, {1, 0}, "new posAtNode x = 1.000000 y = 0.000000"},
        {8, {600, 400}, {1, 1}, "new posAtNode x = 1.000000 y = 1.000000"},
        {5, {600, 400}, {0, 1}, "new posAtNode x = 0.000000 y = 1.000000"},
        {6, {600, 400}, {0, 0}, "new posAtNode x = 0.000000 y = 0.000000"},
    };
    for (const Case& c : cases) {
        // Tags 1 and 2 end at the same position and log the same line, so the count of one needs a
        // fresh log for each row.
        log().clear();
        tap(buttonCentre(c.tag));
        step();
        EXPECT_EQ(actor->getPosition(), c.node) << "button " << c.tag;
        EXPECT_EQ(actor->getPosAtNode(), c.anim) << "button " << c.tag;
        EXPECT_EQ(actor->getGafObject()->getPosition(), c.anim) << "button " << c.tag;
        EXPECT_EQ(log().count(c.line), 1u) << "button " << c.tag;
        // Zero stands for no button held; the buttons' tags start at 1.
        EXPECT_EQ(tool->getPressedTag(), 0);
    }
}

TEST_F(AdjustPosNodeTest, HoldingRepeatsAfterOneSecondWithGrowingSteps) {
    Actor* actor = addActor(R"({"w": 300, "h": 200})");
    attach(actor);

    // 1.2 s: the repeat has begun but its steps are still 0 units long.
    holdButton(4, 1.2f);
    EXPECT_EQ(actor->getPositionY(), 401.f);

    // 3 s, frame by frame.
    actor->setPosition(600.f, 400.f);
    touchBegin(buttonCentre(4));
    std::vector<float> perFrame;
    float last = actor->getPositionY();
    // At 60 frames a second, 181 frames reach just past 3 s, so the last recorded frame is already
    // in the stage of 4 units.
    for (int f = 0; f < 181; ++f) {
        step();
        // Only the change within a frame is recorded. The step made by the release comes after the
        // loop and is checked separately against `last`.
        perFrame.push_back(actor->getPositionY() - last);
        last = actor->getPositionY();
    }
    touchEnd(buttonCentre(4));
    // Still until 1.5 s, then faster and faster, never slowing down.
    for (int f = 0; f < 88; ++f) EXPECT_EQ(perFrame[static_cast<std::size_t>(f)], 0.f) << "frame " << f;
    EXPECT_TRUE(std::is_sorted(perFrame.begin(), perFrame.end()));
    // The step grows by one unit every half second: 1 from 1.5 s, 2 from 2 s, 3 from 2.5 s. Half a
    // second is 30 frames, and one frame either way is allowed for rounding at the borders.
    for (float units : {1.f, 2.f, 3.f}) {
        const auto n = std::count(perFrame.begin(), perFrame.end(), units);
        EXPECT_GE(n, 29) << units << " units a frame for half a second";
        EXPECT_LE(n, 31) << units;
    }
    EXPECT_EQ(perFrame.back(), 4.f) << "4 units a frame after 3 s";
    EXPECT_EQ(actor->getPositionY(), last + 1.f) << "the release makes one more step";
}

TEST_F(AdjustPosNodeTest, ReleasingAwayFromTheButtonStopsTheRepeatWithoutAStep) {
    Actor* actor = addActor(R"({"w": 300, "h": 200})");
    adjustPosNode* tool = attach(actor);
    touchBegin(buttonCentre(3));
    advance(0.5f);
    touchMove({1000.f, 1000.f});
    touchEnd({1000.f, 1000.f});
    // The hold lasted 0.5 s, too short for the repeat to begin. Three more seconds would show it
    // if the release had left it running.
    advance(3.f);
    EXPECT_EQ(actor->getPosition(), vl::Vec2(600.f, 400.f));
    EXPECT_EQ(tool->getPressedTag(), 0);
}

TEST_F(AdjustPosNodeTest, SizeStepsStopAtZeroAndLogTheNewSize) {
    Actor* actor = addActor(R"({"w": 0, "h": 1})");
    attach(actor);
    // Tags 9 and 10 take one unit off the width and the height, tags 11 and 12 add one. A step
    // that would go below zero changes nothing and logs nothing.
    tap(buttonCentre(9));
    EXPECT_EQ(actor->getActorSize(), vl::Size(0.f, 1.f)) << "width 0 stays";
    EXPECT_FALSE(log().contains("new size"));

    tap(buttonCentre(10));
    EXPECT_EQ(actor->getActorSize(), vl::Size(0.f, 0.f));
    EXPECT_TRUE(log().contains("new size width = 0.000000 height = 0.000000"));
    tap(buttonCentre(10));
    EXPECT_EQ(actor->getActorSize(), vl::Size(0.f, 0.f)) << "height 0 stays";

    tap(buttonCentre(11));
    tap(buttonCentre(12));
    EXPECT_EQ(actor->getActorSize(), vl::Size(1.f, 1.f));
    EXPECT_EQ(actor->getContentSize(), vl::Size(1.f, 1.f)) << "the hit box follows";
    EXPECT_FLOAT_EQ(actor->getScale(), 1.f) << "an actor is sized, not scaled";
}

TEST_F(AdjustPosNodeTest, ScaleStepsOnASpriteLeaveItsSize) {
    vl::Sprite* sprite = vl::Sprite::create(adjustPosNode::ARROW_IMAGE);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(1500.f, 300.f);
    m_scene->addChild(sprite);
    attach(sprite);
    tap(buttonCentre(12));
    EXPECT_NEAR(sprite->getScale(), 1.01f, 1e-6f);
    EXPECT_TRUE(log().contains("new scale = 1.010000"));
    EXPECT_EQ(sprite->getContentSize(), vl::Size(90.f, 110.f));
    // Each tap changes the scale by 0.01, so 1.01 goes down to 0.99 after two. The sums are
    // compared with a tolerance because 0.01 has no exact float value.
    tap(buttonCentre(10));
    tap(buttonCentre(10));
    EXPECT_NEAR(sprite->getScale(), 0.99f, 1e-6f);
    EXPECT_FALSE(log().contains("new size"));

    // Width steps and animation steps mean nothing for a sprite.
    log().clear();
    tap(buttonCentre(9));
    tap(buttonCentre(11));
    tap(buttonCentre(7));
    // The message after << is evaluated only when the check fails, so lines()[0] is read only if
    // there is a line.
    EXPECT_TRUE(log().lines().empty()) << log().lines()[0];
    EXPECT_EQ(sprite->getPosition(), vl::Vec2(1500.f, 300.f));
}

TEST_F(AdjustPosNodeTest, DraggingMovesByTheFingersWayWhereverItGrabs) {
    Actor* actor = addActor(R"({"w": 300, "h": 200})");
    attach(actor);
    // Grabbing near the lower left corner, in the middle and near the upper right corner must give
    // the same result. Placing the node at the finger instead of adding the finger's way would
    // give three different ones.
    for (const vl::Vec2 grab : {vl::Vec2{1.f, 1.f}, vl::Vec2{150.f, 100.f}, vl::Vec2{299.f, 199.f}}) {
        actor->setPosition(600.f, 400.f);
        log().clear();
        const vl::Vec2 start = vl::Vec2{600.f, 400.f} + grab;
        touchBegin(start);
        touchMove(start + vl::Vec2{10.f, -4.f});
        touchMove(start + vl::Vec2{30.f, -12.f});
        touchEnd(start + vl::Vec2{30.f, -12.f});
        // The finger's whole way is (30, -12), so (600, 400) becomes (630, 388). The first move
        // counts as part of that way and is not added on top.
        EXPECT_EQ(actor->getPosition(), vl::Vec2(630.f, 388.f)) << grab.x << "," << grab.y;
        EXPECT_EQ(log().count("m_pNode   pos X === 630.000000,   Y ==== 388.000000  "), 1u);
    }
    // A touch outside the node is not the tool's.
    touchBegin({100.f, 1400.f});
    touchMove({300.f, 1400.f});
    touchEnd({300.f, 1400.f});
    EXPECT_EQ(actor->getPosition(), vl::Vec2(630.f, 388.f));
}

TEST_F(AdjustPosNodeTest, DraggingInsideAScaledParentFollowsTheFinger) {
    vl::Node* parent = vl::Node::create();
    parent->setScale(2.f);
    m_scene->addChild(parent);
    Actor* actor = addActor(R"({"w": 100, "h": 100})", {300.f, 300.f});
    // addActor has already put the actor into the scene. The extra reference keeps it alive
    // between leaving the scene and joining the scaled parent, and is given back once the parent
    // holds it.
    actor->retain();
    actor->removeFromParent();
    parent->addChild(actor);
    actor->release();
    // The tool is attached only after the change of parent, because it lets go of a node that
    // leaves the scene.
    attach(actor);
    // At scale 2 the actor covers 600..800 in the world on both axes, so this grabs it. The finger
    // then goes (60, -24) in the world, which is (30, -12) in the parent's units.
    touchBegin({650.f, 650.f});
    touchMove({710.f, 626.f});
    touchEnd({710.f, 626.f});
    EXPECT_EQ(actor->getPosition(), vl::Vec2(330.f, 288.f));
}

TEST_F(AdjustPosNodeTest, TheArrowPointsAtTheMiddleOfTheCurrentFrame) {
    Actor* actor = addActor(R"({"w": 300, "h": 200})", {2200.f, 768.f});
    adjustPosNode* tool = attach(actor);
    // The positions lie to the right of the arrow, below it and to its upper left, which tests
    // both signs of the angle. The arrow is read right after setNewPos, with no frame in between.
    for (const vl::Vec2 pos : {vl::Vec2{2200.f, 768.f}, vl::Vec2{1365.f, 100.f}, vl::Vec2{200.f, 1400.f}}) {
        tool->setNewPos(pos);
        vl::GafObject* object = actor->getGafObject();
        const vl::Vec2 centre = object->convertToWorldSpace(object->getBoundingBoxForCurrentFrame().center());
        const vl::Vec2 expected = (centre - vl::Vec2{1365.f, 768.f}).normalized();
        const vl::Vec2 shown = arrowDirection(tool);
        EXPECT_NEAR(shown.x, expected.x, 1e-4f) << pos.x << "," << pos.y;
        EXPECT_NEAR(shown.y, expected.y, 1e-4f) << pos.x << "," << pos.y;
    }
}

TEST_F(AdjustPosNodeTest, ANodeThatIsNoActorMovesAndKeepsTheArrowStill) {
    vl::Sprite* sprite = vl::Sprite::create(adjustPosNode::ARROW_IMAGE);
    sprite->setPosition(500.f, 500.f);
    m_scene->addChild(sprite);
    adjustPosNode* tool = attach(sprite);
    log().clear();
    // An arbitrary angle as a marker: if the tool worked out a direction for a node without an
    // animation, 33 would be overwritten.
    tool->getChildByTag(adjustPosNode::ARROW_TAG)->setRotation(33.f);
    tap(buttonCentre(3));
    EXPECT_EQ(sprite->getPosition(), vl::Vec2(501.f, 500.f));
    EXPECT_TRUE(log().contains("cur gaf animtion is NULL!"));
    EXPECT_FLOAT_EQ(tool->getChildByTag(adjustPosNode::ARROW_TAG)->getRotation(), 33.f);
}

TEST_F(AdjustPosNodeTest, AZeroSizeActorCannotBeGrabbedButStillSteps) {
    // Created straight from the animation file, the actor has no configured size, so its hit box
    // is 0 x 0 and even a touch half a unit away misses it.
    Actor* actor = Actor::createWithGafFile("res/chars/hero.gaf");
    ASSERT_NE(actor, nullptr);
    actor->setPosition(800.f, 800.f);
    m_scene->addChild(actor);
    ASSERT_EQ(actor->getContentSize(), vl::Size(0.f, 0.f));
    attach(actor);
    touchBegin({800.5f, 800.5f});
    touchMove({900.f, 900.f});
    touchEnd({900.f, 900.f});
    EXPECT_EQ(actor->getPosition(), vl::Vec2(800.f, 800.f));
    tap(buttonCentre(9));
    tap(buttonCentre(10));
    EXPECT_EQ(actor->getActorSize(), vl::Size(0.f, 0.f));
    tap(buttonCentre(2));
    EXPECT_EQ(actor->getPosition(), vl::Vec2(800.f, 799.f));
}

TEST_F(AdjustPosNodeTest, ANodeRemovedWhileHeldIsLetGo) {
    Actor* actor = addActor(R"({"w": 300, "h": 200})");
    adjustPosNode* tool = attach(actor);
    touchBegin(buttonCentre(3));
    // 1.6 s is past the point where the repeat starts to move the node, so the node disappears
    // while steps are being made. The test does not use `actor` after removing it, as it holds no
    // reference of its own.
    advance(1.6f);
    actor->removeFromParent();
    advance(1.f);
    touchEnd(buttonCentre(3));
    EXPECT_EQ(tool->getNode(), nullptr);
    // Many frames pass after the removal, yet the message may appear only once.
    EXPECT_EQ(log().count("adjustPosNode: the node has left the scene; the tool lets it go"), 1u);

    // Everything keeps working on nothing.
    tap(buttonCentre(1));
    tap(buttonCentre(12));
    tool->setNewPos({1.f, 2.f});
    tool->setGafNewPos({1.f, 2.f});
    tool->updateArrawDirection();
    touchBegin({700.f, 450.f});
    touchEnd({700.f, 450.f});
    step();
}

TEST_F(AdjustPosNodeTest, TheToolCanGoBeforeItsNode) {
    Actor* actor = addActor(R"({"w": 300, "h": 200})");
    adjustPosNode* tool = attach(actor);
    tool->removeFromParent();
    step();
    // The point lies inside the actor's 600..900 by 400..600. If the tool's touch listener had
    // outlived it, this drag would move the actor by 100.
    touchBegin({700.f, 450.f});
    touchMove({800.f, 450.f});
    touchEnd({800.f, 450.f});
    EXPECT_EQ(actor->getPosition(), vl::Vec2(600.f, 400.f));
}

}  // namespace
