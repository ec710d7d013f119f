// The action manager through nodes: who keeps what alive, order, tags and
// counts, removal and addition from inside a step, pausing.
#include <gtest/gtest.h>

#include "WatchedNode.h"

#include <functional>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "vl/actions/ActionManager.h"
#include "vl/actions/CallFunc.h"
#include "vl/actions/DelayTime.h"
#include "vl/actions/MoveBy.h"
#include "vl/actions/RemoveSelf.h"
#include "vl/actions/RepeatForever.h"
#include "vl/actions/Sequence.h"
#include "vl/base/RefPtr.h"
#include "vl/scene/Scheduler.h"

namespace {

using vl::Action;
using vl::CallFunc;
using vl::DelayTime;
using vl::MoveBy;
using vl::Node;
using vl::RefPtr;
using vl::Sequence;

using vl::test::WatchedNode;

// An action that reports its destruction; runs for a second.
class WatchedDelay : public vl::ActionInterval {
public:
    static WatchedDelay* create(bool* destroyed) {
        auto* action = new WatchedDelay(destroyed);
        // The duration of 1 s counts from the action's first step, which runs at time 0. At 60
        // frames a second it therefore ends on the 61st step after being added.
        action->initWithDuration(1.f);
        action->autorelease();
        return action;
    }
    // Writes through a borrowed pointer, so the flag has to outlive the action. The tests keep
    // their flags as locals and let the action die before they return.
    ~WatchedDelay() override { *m_destroyed = true; }
    // The copy shares the original's flag, so a set flag means that at least one of the two has
    // been destroyed.
    [[nodiscard]] WatchedDelay* clone() const override { return create(m_destroyed); }

private:
    explicit WatchedDelay(bool* destroyed) : m_destroyed(destroyed) {}
    bool* m_destroyed;
};

class ActionManagerTest : public vl::test::ActionFixture {
protected:
    // The call captures the fixture and a copy of the text, so it may fire long after the argument
    // is gone, but not after the fixture is.
    CallFunc* note(const std::string& what) {
        return CallFunc::create([this, what] { log.push_back(what); });
    }
    std::vector<std::string> log;
};

// The 61 steps are split as 30 and 31. After 30 the delay stands at 29/60 s and both objects must
// live; the last of the other 31 brings it to 60/60 s, and the manager lets go of the action and
// then of the target that has none left.
TEST_F(ActionManagerTest, TargetIsKeptAliveWhileItHasActionsAndFinishedActionsAreReleased) {
    bool nodeDestroyed = false;
    bool actionDestroyed = false;
    WatchedNode* node = WatchedNode::create(&nodeDestroyed);  // in no scene: only the manager holds it
    auto* action = WatchedDelay::create(&actionDestroyed);
    director->getActionManager().addAction(action, node, false);
    step(30);
    EXPECT_FALSE(nodeDestroyed);
    EXPECT_FALSE(actionDestroyed);
    // The pool's reference from creation has gone by now, so the one left is the manager's.
    EXPECT_EQ(node->getReferenceCount(), 1u);
    step(31);
    EXPECT_TRUE(actionDestroyed);
    EXPECT_TRUE(nodeDestroyed);
}

// Stepping goes target by target, not in the order of the runAction calls: a's two actions come
// first although b1 was added between them. A target keeps its place only while it has actions.
TEST_F(ActionManagerTest, TargetsInOrderOfFirstActionAndActionsInOrderOfAdding) {
    Node* a = addNode();
    Node* b = addNode();
    a->runAction(note("a1"));
    b->runAction(note("b1"));
    a->runAction(note("a2"));
    b->runAction(note("b2"));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b1", "b2"}));

    // a has had no action since; it comes after b now.
    log.clear();
    // Both targets ran out of actions in the last step, so the order is set afresh by who gets one
    // first, here b.
    b->runAction(note("b3"));
    a->runAction(note("a3"));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"b3", "a3"}));
}

// Targets that lose their last action leave their place in the order to the
// others, whether one at a time or many together, and a target that gets an
// action again goes to the back. Forty targets cross the point where the
// places left empty are swept out.
TEST_F(ActionManagerTest, OrderOfTheRestSurvivesTargetsLosingTheirActions) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 40; ++i) {
        Node* node = addNode();
        // The call leads the loop, so it fires on the first step, and the 1 s delay behind it
        // keeps the loop from logging a second time in this test.
        node->runAction(
            vl::RepeatForever::create(Sequence::create(note("n" + std::to_string(i)), DelayTime::create(1.f))));
        nodes.push_back(node);
    }
    // Empties twenty places spread through the order, so the odd nodes must close up without
    // changing their sequence.
    for (int i = 0; i < 40; i += 2) nodes[static_cast<std::size_t>(i)]->stopAllActions();
    // Node 4 had lost its place in the loop above, and node 1 loses its place on the next line.
    // Both join at the back, in the order of these calls: 4, then 1.
    nodes[4]->runAction(note("again4"));
    nodes[1]->stopAllActions();
    nodes[1]->runAction(note("again1"));
    step();
    std::vector<std::string> expected;
    // Starts at 3 because node 1 gave up its loop and its early place. That makes 19 odd nodes,
    // followed by the two late ones.
    for (int i = 3; i < 40; i += 2) expected.push_back("n" + std::to_string(i));
    expected.push_back("again4");
    expected.push_back("again1");
    EXPECT_EQ(log, expected);
    EXPECT_EQ(nodes[0]->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(nodes[3]->getNumberOfRunningActions(), 1u);
}

// No frame runs before the last line, so the pool still holds the stopped actions and their
// pointers can be read and passed again.
TEST_F(ActionManagerTest, TagsAndCounts) {
    Node* node = addNode();
    Action* first = node->runAction(DelayTime::create(1.f));
    Action* second = node->runAction(DelayTime::create(1.f));
    Action* other = node->runAction(DelayTime::create(1.f));
    first->setTag(100);
    second->setTag(100);
    other->setTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getActionByTag(100), first);
    EXPECT_EQ(node->getActionByTag(8), nullptr);

    // Two actions carry tag 100 and only the one added first is stopped, so the lookup then finds
    // the second. Stopping also clears the action's target.
    node->stopActionByTag(100);
    EXPECT_EQ(node->getActionByTag(100), second);
    EXPECT_EQ(first->getTarget(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);

    // Puts a second action under tag 100 again, next to the one left over, so that stopping by tag
    // has two to remove and only the one tagged 7 stays.
    node->runAction(DelayTime::create(1.f))->setTag(100);
    node->stopAllActionsByTag(100);
    EXPECT_EQ(node->getActionByTag(100), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    node->stopAction(other);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->stopAction(other);  // no longer running: nothing happens
    step();
}

// The call stops the sequence that is running it. The sequence must not go on to its next parts,
// neither in this step nor later, and must stay valid until the call returns.
TEST_F(ActionManagerTest, SequenceRemovingItselfFromItsOwnCallStopsThere) {
    Node* node = addNode({0.f, 0.f});
    // Declared before the call is built because the lambda captures it by reference. It is set by
    // the time the call runs, since runAction doesn't step the action.
    Action* seq = nullptr;
    seq = node->runAction(Sequence::create(MoveBy::create(0.5f, {10.f, 0.f}), CallFunc::create([&] {
                                               node->stopAction(seq);
                                               log.push_back("stopped");
                                           }),
                                           note("after"), MoveBy::create(0.5f, {0.f, 10.f})));
    step();
    // One second is the full length of the sequence, so if it had gone on, y would be 10 and
    // "after" would be in the log.
    advance(1.f);
    EXPECT_EQ(log, (std::vector<std::string>{"stopped"}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The node's three actions are stepped in the order of adding: x move, loop, y move. The loop's
// call stops them all in the middle of that round.
TEST_F(ActionManagerTest, StopAllActionsFromInsideOneOfThem) {
    Node* node = addNode({0.f, 0.f});
    node->runAction(MoveBy::create(1.f, {60.f, 0.f}));
    node->runAction(vl::RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] {
                                                                   node->stopAllActions();
                                                                   log.push_back("stop");
                                                               }))));
    node->runAction(MoveBy::create(1.f, {0.f, 60.f}));
    step();
    advance(0.25f);
    // The first move had its step of that frame, the later one did not.
    EXPECT_NEAR(node->getPositionX(), 15.f, 1e-3f);
    // Both moves cover 1 unit a frame. The call comes 15 frames after the start: the x move has
    // had its 15th step, while the y move is stopped after 14.
    EXPECT_NEAR(node->getPositionY(), 14.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    advance(1.f);
    EXPECT_EQ(log, (std::vector<std::string>{"stop"}));
    EXPECT_NEAR(node->getPositionX(), 15.f, 1e-3f);
}

// A call adds one action to its own target and one to a target whose turn is still to come in the
// same frame. Both must wait for the next frame, in whichever order the targets are stepped.
TEST_F(ActionManagerTest, ActionAddedDuringAStepStartsOnTheNextFrame) {
    Node* a = addNode();
    Node* b = addNode();
    a->runAction(CallFunc::create([&] {
        log.push_back("a");
        a->runAction(note("a-added"));
        b->runAction(note("b-added"));  // b is stepped after a in this same frame
    }));
    // Gives b its place after a before the call runs; the delay is long enough to stay out of the
    // way.
    b->runAction(DelayTime::create(5.f));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    // The finished call has been removed, and what counts here is the added action still waiting.
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a-added", "b-added"}));
}

TEST_F(ActionManagerTest, ChainStartedFromACallLastsItsFullDuration) {
    // A 0.75 s wait and eight 0.15 s steps (117 frames) ending in a call that
    // starts the same chain again, on its own node, on a node stepped after it
    // or on one stepped before it: every turn takes 117 frames.
    struct Case {
        const char* name;
        int next;  // node index the call restarts the chain on, by turn
    };
    for (const Case& c : {Case{"same node", 0}, Case{"node stepped later", 1}, Case{"node stepped earlier", -1}}) {
        SCOPED_TRACE(c.name);
        Node* earlier = addNode();
        Node* own = addNode();
        Node* later = addNode();
        earlier->runAction(DelayTime::create(100.f));  // fixes the stepping order: earlier, own, later
        later->runAction(DelayTime::create(100.f));
        int frame = 0;
        // Frame numbers at which the chain's last call fired, one for each turn.
        std::vector<int> turns;
        // Runs the chain on a node and picks the node for the next turn. The final call captures
        // `next` by value, because that local is gone when it fires, and `chain` by reference so
        // it can start itself again.
        std::function<void(Node*)> chain = [&](Node* node) {
            std::vector<vl::FiniteTimeAction*> steps{DelayTime::create(0.75f)};
            for (int i = 0; i < 8; ++i) steps.push_back(MoveBy::create(0.15f, {i % 2 == 0 ? 1.f : -1.f, 0.f}));
            Node* next = c.next == 0 ? node : (c.next > 0 ? later : earlier);
            steps.push_back(CallFunc::create([&, next] {
                turns.push_back(frame);
                // Ends the restarts at the third turn, so no chain is left over when the next case
                // begins.
                if (turns.size() < 3) chain(next);
            }));
            node->runAction(Sequence::createWithActions(steps));
        };
        chain(own);
        // The frame limit ends the loop if a chain never fires its call; the comparison below then
        // fails instead of the test hanging.
        while (turns.size() < 3 && frame < 600) {
            ++frame;
            step();
        }
        // The first chain spends frame 1 at time 0, so its call comes on frame 118. A chain
        // started from a call counts from that call's frame: 118 + 117 = 235 and 235 + 117 = 352.
        // Spending another frame at time 0 would give 236.
        EXPECT_EQ(turns, (std::vector<int>{118, 235, 352}));
        // Leaving the scene also ends the 100 s delays, so the next case sets up its stepping
        // order with new nodes only.
        earlier->removeFromParent();
        own->removeFromParent();
        later->removeFromParent();
    }
}

// Stopping everything inside the call ends both the long move and the sequence making the call, so
// "never" isn't logged. The loop added afterwards must survive as the only action.
TEST_F(ActionManagerTest, CallThatStopsItsNodesActionsAndStartsALoop) {
    Node* button = addNode();
    button->runAction(MoveBy::create(5.f, {100.f, 0.f}));
    button->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                           button->stopAllActions();
                                           button->runAction(vl::RepeatForever::create(Sequence::create(
                                               MoveBy::create(0.5f, {0.f, 10.f}), MoveBy::create(0.5f, {0.f, -10.f}))));
                                       }),
                                       note("never")));
    step();
    advance(0.5f);
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    const float x = button->getPositionX();
    advance(0.5f);  // the loop's start was the frame of the call: half a second on, its first move is done
    EXPECT_NEAR(button->getPositionY(), 10.f, 1e-3f);
    step();
    // The second move goes down 10 in 30 frames, a third of a unit each, so one frame after the
    // top y is 10 - 1/3 = 29/3.
    EXPECT_NEAR(button->getPositionY(), 29.f / 3.f, 1e-3f);
    EXPECT_FLOAT_EQ(button->getPositionX(), x);
    EXPECT_TRUE(log.empty());
}

// After removeFromParent inside the call, neither the scene nor the test holds the node, yet it
// must stay usable until the step is over. The pointer may not be used after that, so the checks
// read only the flags.
TEST_F(ActionManagerTest, NodeReleasedInsideItsOwnActionIsDestroyedAfterTheStep) {
    bool destroyed = false;
    bool usableInside = false;
    WatchedNode* round = WatchedNode::create(&destroyed);
    round->setTag(3);
    scene->addChild(round);
    round->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                          round->removeFromParent();  // the scene's reference and its actions go
                                          usableInside = !destroyed && round->getTag() == 3;
                                      }),
                                      MoveBy::create(1.f, {1.f, 1.f})));
    step();
    advance(0.5f);
    EXPECT_TRUE(usableInside);
    EXPECT_TRUE(destroyed);
}

// The 10 s delay would keep the node alive through the manager if it weren't dropped too, so the
// destroyed flag shows that the removal ended every action of the node.
TEST_F(ActionManagerTest, RemoveSelfTakesTheNodeOutAndEndsItsActions) {
    bool destroyed = false;
    WatchedNode* node = WatchedNode::create(&destroyed);
    scene->addChild(node);
    node->runAction(Sequence::create(MoveBy::create(0.25f, {5.f, 0.f}), vl::RemoveSelf::create(), note("never")));
    node->runAction(DelayTime::create(10.f));
    step();
    advance(0.25f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionManagerTest, ActionsWaitWhileTheNodeIsNotRunning) {
    // Held by the test because the node spends part of the time without a parent.
    RefPtr<Node> node = Node::create();
    node->runAction(MoveBy::create(1.f, {60.f, 0.f}));
    step(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.f);  // in no running scene yet

    scene->addChild(node.get());
    step();
    advance(0.5f);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);

    // Without cleanup the move stays with the manager and keeps its elapsed half second, while the
    // 20 frames outside the scene don't count.
    node->removeFromParentAndCleanup(false);  // kept, paused
    step(20);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    scene->addChild(node.get());
    // No extra step is needed first: the move was started earlier and goes on from 30, so half a
    // second completes it.
    advance(0.5f);
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3f);
}

// Pausing through the manager holds back a target's actions only. Its scheduled timer goes on
// ticking, and other targets go on moving.
TEST_F(ActionManagerTest, PausingOneTargetLeavesOthersAndItsTimersRunning) {
    Node* paused = addNode();
    Node* running = addNode();
    int ticks = 0;
    paused->schedule([&ticks](float) { ++ticks; }, "tick");
    paused->runAction(MoveBy::create(1.f, {60.f, 0.f}));
    running->runAction(MoveBy::create(1.f, {60.f, 0.f}));
    step();
    vl::ActionManager& manager = director->getActionManager();
    manager.pauseTarget(paused);
    EXPECT_TRUE(manager.isTargetPaused(paused));
    EXPECT_FALSE(manager.isTargetPaused(running));
    advance(0.5f);
    EXPECT_FLOAT_EQ(paused->getPositionX(), 0.f);
    EXPECT_NEAR(running->getPositionX(), 30.f, 1e-3f);
    EXPECT_GE(ticks, 30);

    // A target that is paused stays paused when it gets another action.
    paused->runAction(MoveBy::create(1.f, {0.f, 60.f}));
    step(5);
    EXPECT_FLOAT_EQ(paused->getPositionY(), 0.f);
    manager.resumeTarget(paused);
    advance(0.5f);
    // The move had only its step at time 0 before the pause, so half a second after resuming it is
    // halfway, whatever time passed while paused.
    EXPECT_NEAR(paused->getPositionX(), 30.f, 1e-3f);
}

TEST_F(ActionManagerTest, FinishedActionCanRunAgain) {
    Node* node = addNode();
    // The manager lets go of a finished action, so the test needs its own reference to run it a
    // second time.
    RefPtr<MoveBy> move = MoveBy::create(0.25f, {10.f, 0.f});
    node->runAction(move.get());
    step();
    advance(0.25f);
    EXPECT_EQ(move->getTarget(), nullptr);
    node->runAction(move.get());
    // A rerun starts over with a step at time 0 and moves from where the node is now: 10 + 10 =
    // 20.
    step();
    advance(0.25f);
    EXPECT_NEAR(node->getPositionX(), 20.f, 1e-3f);
}

// The loop never finishes by itself, so nothing but the teardown can release the action and the
// references to the node held by the scene and the manager.
TEST_F(ActionManagerTest, DirectorTeardownWithRunningActionsReleasesEverything) {
    bool nodeDestroyed = false;
    bool actionDestroyed = false;
    WatchedNode* node = WatchedNode::create(&nodeDestroyed);
    scene->addChild(node);
    node->runAction(vl::RepeatForever::create(WatchedDelay::create(&actionDestroyed)));
    step(5);
    // From here on only the two local flags are read, not the node or the fixture's director and
    // scene.
    vl::Director::destroyInstance();
    EXPECT_TRUE(nodeDestroyed);
    EXPECT_TRUE(actionDestroyed);
}

}  // namespace
