// Node timers through the director: running state, clean-up and a node that
// ends itself from inside its own timer.
#include <gtest/gtest.h>

#include "WatchedNode.h"

#include <vector>

#include "EngineFixture.h"

#include "vl/base/RefPtr.h"
#include "vl/scene/Director.h"
#include "vl/scene/Node.h"
#include "vl/scene/Scene.h"
#include "vl/scene/Scheduler.h"

namespace {

using vl::Director;
using vl::Node;

// Puts nodes into a running scene, steps the engine by fixed frames and counts what their timers
// do. The fixture starts an empty scene first, because a node's timers advance only while it is
// part of a running scene. The tests then add, remove, pause and resume nodes and compare the
// counts after a known number of steps; one uses the director's scheduler directly, with no node
// at all. This frame length has to equal the one the fixture steps by.
constexpr float kStep = 1.f / 60.f;

using vl::test::WatchedNode;

class NodeScheduleTest : public vl::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        director = Director::getInstance();
        scene = vl::Scene::create();
        runScene(scene);
        ASSERT_TRUE(scene->isRunning());
    }

    Director* director = nullptr;
    vl::Scene* scene = nullptr;
};

TEST_F(NodeScheduleTest, TimersRunOnlyWhileTheNodeIsRunning) {
    vl::RefPtr<Node> node = Node::create();
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0.f, "tick");
    step(3);
    EXPECT_EQ(fired, 0);  // not in the running scene yet

    scene->addChild(node.get());
    step(3);
    EXPECT_EQ(fired, 3);

    node->removeFromParentAndCleanup(false);  // kept, paused
    step(3);
    EXPECT_EQ(fired, 3);
    // Removal without clean-up keeps the timer registered, which is why the count goes on from 3
    // to 4 below without a new schedule call.
    EXPECT_TRUE(node->isScheduled("tick"));

    scene->addChild(node.get());
    step(1);
    EXPECT_EQ(fired, 4);

    node->removeFromParent();  // with clean-up: the timers are gone
    EXPECT_FALSE(node->isScheduled("tick"));
    scene->addChild(node.get());
    step(2);
    EXPECT_EQ(fired, 4);
}

TEST_F(NodeScheduleTest, NodeRemovedInsideItsOwnTimerIsDestroyedAfterTheCallbackReturns) {
    bool destroyed = false;
    bool usableAfterRemoval = false;
    WatchedNode* round = WatchedNode::create(&destroyed);
    round->setTag(7);
    scene->addChild(round);
    round->scheduleOnce(
        [&, round](float) {
            round->removeFromParent();  // the parent's and the scheduler's references go
            // Reading the tag after the removal is valid only because the node outlives its own
            // callback; the flag is set by its destructor, so it must still be false here.
            usableAfterRemoval = !destroyed && round->getTag() == 7;
        },
        0.5f, "delayEnd");
    step(60);
    EXPECT_TRUE(usableAfterRemoval);
    EXPECT_TRUE(destroyed);
}

TEST_F(NodeScheduleTest, MemberTimersAndUpdateFollowTheNode) {
    struct Ticker : Node {
        int ticks = 0;
        int updates = 0;
        void tick(float) { ++ticks; }
        void update(float) override { ++updates; }
    };
    auto* ticker = new Ticker();
    ticker->autorelease();
    scene->addChild(ticker);
    ticker->schedule(&Ticker::tick, 0.5f);
    ticker->scheduleUpdate();
    step(60);
    // 60 steps of 1/60 s make 1 s, which holds two intervals of 0.5 s, while the update runs on
    // each step.
    EXPECT_EQ(ticker->ticks, 2);
    EXPECT_EQ(ticker->updates, 60);
    ticker->unschedule(&Ticker::tick);
    EXPECT_FALSE(ticker->isScheduled(&Ticker::tick));
    ticker->pause();
    step(10);
    EXPECT_EQ(ticker->updates, 60);
    ticker->resume();
    step(10);
    EXPECT_EQ(ticker->ticks, 2);
    // 60 updates before the pause and 10 after the resume; the 10 paused steps add none.
    EXPECT_EQ(ticker->updates, 70);
}

TEST_F(NodeScheduleTest, GlobalTimerOnTheDirectorsScheduler) {
    std::vector<float> dts;
    director->getScheduler().schedule([&](float dt) { dts.push_back(dt); }, nullptr, 0.f, false, "mainloop");
    step(3);
    ASSERT_EQ(dts.size(), 3u);
    EXPECT_FLOAT_EQ(dts[2], kStep);
    // Key and target together identify a timer, so the null target has to be given again.
    director->getScheduler().unschedule("mainloop", nullptr);
    step(1);
    EXPECT_EQ(dts.size(), 3u);
}

}  // namespace
