// Delivery rules of the event dispatcher, driven through the input router of
// a headless director.
#include <gtest/gtest.h>

#include "WatchedNode.h"

#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "vl/base/RefPtr.h"
#include "vl/events/Event.h"
#include "vl/events/EventDispatcher.h"
#include "vl/events/EventListenerKeyboard.h"
#include "vl/events/EventListenerTouchOneByOne.h"
#include "vl/events/InputRouter.h"
#include "vl/events/Touch.h"
#include "vl/scene/Director.h"
#include "vl/scene/Node.h"
#include "vl/scene/Scene.h"

namespace {

using vl::Event;
using vl::EventListenerKeyboard;
using vl::EventListenerTouchOneByOne;
using vl::KeyCode;
using vl::Node;
using vl::RefPtr;
using vl::Touch;
using vl::Vec2;
using Lines = std::vector<std::string>;

// The recorders do no hit testing of their own and the nodes are given no size, so this point does
// not have to lie over anything: whether a listener hears it depends only on order, claims and
// state.
const Vec2 kPoint{100.f, 100.f};

// Builds a running scene, hangs recording listeners on its nodes and compares the journal with the
// exact sequence a rule predicts. Since whole sequences are compared, a call too many fails a test
// as surely as a missing one.
class EventDispatcherTest : public vl::test::EngineFixture {
protected:
    // The scene has to be running before a test touches anything, because listeners of nodes that
    // are not running are skipped.
    void SetUp() override {
        EngineFixture::SetUp();
        scene = vl::Scene::create();
        scene->setName("scene");
        runScene(scene);
    }

    vl::EventDispatcher& dispatcher() { return vl::Director::getInstance()->getEventDispatcher(); }

    // The parent keeps the new node, so the raw pointer is good for as long as the node stays in
    // the tree. A test that takes a node out and still needs it must hold a RefPtr.
    Node* child(Node* parent, const std::string& name, int z = 0) {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        return node;
    }

    // A touch listener that writes "<name>:<phase>" for every call.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claim = false, bool swallow = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name and the claim are captured by value because the handler runs long after this
        // helper has returned. The value returned here is the claim: with false the listener hears
        // the began and nothing more of that touch, which is why many expected journals hold only
        // began lines.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            journal.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { journal.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { journal.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { journal.push_back(name + ":cancelled"); };
        return l;
    }

    // Ties the listener to a node, so that its turn follows the node's place in the drawing order.
    // The listener is returned so that a test can replace its handlers after registration; the
    // dispatcher uses whichever handler is set when the event arrives.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim = false, bool swallow = false) {
        auto* l = recorder(name, claim, swallow);
        dispatcher().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }

    // Negative priorities are asked before the scene graph's listeners and positive ones after
    // them, lower numbers first.
    EventListenerTouchOneByOne* listenFixed(int priority, const std::string& name, bool claim = false) {
        auto* l = recorder(name, claim);
        dispatcher().addEventListenerWithFixedPriority(l, priority);
        return l;
    }

    vl::Scene* scene = nullptr;
    Lines journal;
};

// No listener claims here, so a single began visits the whole list and the journal shows the full
// order. Two listeners on one node keep their registration order (A before A2), although the nodes
// themselves are asked in reverse drawing order.
TEST_F(EventDispatcherTest, AsksInVisualOrderTopmostFirstBetweenTheFixedPriorities) {
    Node* a = child(scene, "A", 0);
    Node* b = child(scene, "B", 1);
    Node* c = child(scene, "C", -1);
    Node* f = child(scene, "F", 1);  // same z as B, arrives later: drawn later
    Node* d = child(a, "D", -1);     // drawn before its parent
    Node* e = child(a, "E", 0);
    // Registration order deliberately unrelated to the expected order.
    listen(c, "C");
    listenFixed(3, "fix+3");
    listen(a, "A");
    listen(scene, "scene");
    listenFixed(-1, "fix-1");
    listen(d, "D");
    listen(b, "B");
    listen(e, "E");
    listen(a, "A2");  // second listener of A: after the first
    listen(f, "F");
    listenFixed(-5, "fix-5");
    listenFixed(1, "fix+1");

    // Drawing order: C, scene, D, A, E, B, F.
    touchBegin(kPoint);
    EXPECT_EQ(journal, (Lines{"fix-5:began", "fix-1:began", "F:began", "B:began", "E:began", "A:began", "A2:began",
                              "D:began", "scene:began", "C:began", "fix+1:began", "fix+3:began"}));
    touchEnd(kPoint);

    // The order follows z-order changes made since.
    journal.clear();
    // C rises from behind the scene to above F, and D from behind its parent to above its sibling
    // E. The drawing order becomes scene, A, E, D, B, F, C, and no listener is registered again,
    // so the dispatcher has to notice the change by itself.
    c->setLocalZOrder(5);
    d->setLocalZOrder(1);
    touchBegin(kPoint);
    EXPECT_EQ(journal, (Lines{"fix-5:began", "fix-1:began", "C:began", "F:began", "B:began", "D:began", "E:began",
                              "A:began", "A2:began", "scene:began", "fix+1:began", "fix+3:began"}));
}

// One setting of the top listener and the journal it must lead to. The two listeners below are the
// same in every case: the middle one claims without swallowing, the bottom one would swallow but
// refuses.
struct ClaimCase {
    const char* name;
    bool topClaims;
    bool topSwallows;
    Lines expected;
};

// Readable, stable test names (the default prints the bytes, addresses included).
void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.name; }

class EventClaimTest : public EventDispatcherTest, public ::testing::WithParamInterface<ClaimCase> {};

// With a swallowing claim on top, the middle and bottom listeners are not even asked. If the top
// refuses, its swallow setting has no effect: the middle one is asked, claims, and is the only one
// to hear the move and the end. The bottom one refuses in every case, so it gets no further than
// its began.
TEST_P(EventClaimTest, OnlyClaimersHearTheRestAndASwallowingClaimHidesTheBegan) {
    const ClaimCase& c = GetParam();
    listen(child(scene, "top", 2), "top", c.topClaims, c.topSwallows);
    listen(child(scene, "middle", 1), "middle", true, false);
    listen(child(scene, "bottom", 0), "bottom", false, true);
    touchBegin(kPoint);
    touchMove({110.f, 100.f});
    touchEnd({120.f, 100.f});
    touchMove({130.f, 100.f});  // after the end: nobody
    EXPECT_EQ(journal, c.expected) << c.name;
}

// The cases differ only in the top listener's two flags, so a difference between the journals can
// come only from them.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventClaimTest,
    ::testing::Values(ClaimCase{"swallowing claim", true, true, {"top:began", "top:moved", "top:ended"}},
                      ClaimCase{"claim without swallowing",
                                true,
                                false,
                                {"top:began", "middle:began", "bottom:began", "top:moved", "middle:moved", "top:ended",
                                 "middle:ended"}},
                      ClaimCase{"refusal: swallowing does not apply",
                                false,
                                true,
                                {"top:began", "middle:began", "bottom:began", "middle:moved", "middle:ended"}}));

TEST_F(EventDispatcherTest, ClaimsArePerTouch) {
    // Left claims touches on the left half, right the others; two fingers.
    auto claimIfLeft = [this](const std::string& name, bool left) {
        auto* l = recorder(name);
        // Replaces the recorder's handler with one that decides by position. At x = 100 the
        // comparison is true, so left claims and right refuses; at x = 2000 it is false, so right
        // claims and left refuses.
        l->onTouchBegan = [this, name, left](Touch* t, Event*) {
            journal.push_back(name + ":began#" + std::to_string(t->getId()));
            return (t->getLocation().x < 1000.f) == left;
        };
        l->onTouchMoved = [this, name](Touch* t, Event*) {
            journal.push_back(name + ":moved#" + std::to_string(t->getId()));
        };
        return l;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(claimIfLeft("left", true), child(scene, "l", 1));
    dispatcher().addEventListenerWithSceneGraphPriority(claimIfLeft("right", false), child(scene, "r", 0));
    touchBegin({100.f, 100.f}, 11);
    touchBegin({2000.f, 100.f}, 22);
    // Neither listener swallows, so both were asked about both fingers. Those lines are dropped to
    // leave only the moves, which must reach the claimer of that finger alone.
    journal.clear();
    touchMove({150.f, 100.f}, 11);
    touchMove({2100.f, 100.f}, 22);
    // The touches carry ids 0 and 1 in order of arrival, not the 11 and 22 passed in by the test.
    EXPECT_EQ(journal, (Lines{"left:moved#0", "right:moved#1"}));
}

TEST_F(EventDispatcherTest, SkipsListenersOfNodesNotRunningPausedOrDisabled) {
    // No parent owns this node, so the RefPtr keeps it alive. Its listener would claim if asked,
    // but the node is in no running scene and its name must not appear in any journal of this
    // test.
    RefPtr<Node> orphan = Node::create();
    listen(orphan.get(), "orphan", true);
    Node* parent = child(scene, "parent", 1);
    Node* kid = child(parent, "kid");
    listen(kid, "kid");
    auto* other = listen(child(scene, "other", 0), "other");

    tap(kPoint);
    EXPECT_EQ(journal, (Lines{"kid:began", "other:began"}));

    journal.clear();
    // The listener belongs to the kid, not to the parent named here, so the pause works only
    // because the second argument carries it down to the children. The other listener is silenced
    // by its own enabled flag instead, which shows the two ways apart.
    dispatcher().pauseEventListenersForTarget(parent, true);
    other->setEnabled(false);
    tap(kPoint);
    EXPECT_TRUE(journal.empty());

    dispatcher().resumeEventListenersForTarget(parent, true);
    other->setEnabled(true);
    tap(kPoint);
    EXPECT_EQ(journal, (Lines{"kid:began", "other:began"}));

    // Taken out of the scene without clean-up: kept, but not running.
    journal.clear();
    // Removal drops the parent's hold on the node, and this reference keeps it for the return to
    // the scene below.
    RefPtr<Node> keep(parent);
    parent->removeFromParentAndCleanup(false);
    tap(kPoint);
    EXPECT_EQ(journal, (Lines{"other:began"}));
    // Back in: its listeners resume with it.
    journal.clear();
    // No resume call is made: entering the running scene again is enough for the kid's listener to
    // be asked.
    scene->addChild(parent, 1);
    tap(kPoint);
    EXPECT_EQ(journal, (Lines{"kid:began", "other:began"}));
}

TEST_F(EventDispatcherTest, ListenersChangedDuringDispatchTakeEffectAfterTheEvent) {
    Node* top = child(scene, "top", 2);
    Node* middle = child(scene, "middle", 1);
    Node* bottom = child(scene, "bottom", 0);
    // Held here: the assertions below look at listeners the dispatcher let go.
    RefPtr<EventListenerTouchOneByOne> topHandle(listen(top, "top"));
    EventListenerTouchOneByOne* topListener = topHandle.get();
    auto* middleListener = listen(middle, "middle");
    listen(bottom, "bottom");
    // Replaced after registration, so that the handler can refer to the listeners around it. The
    // locals are captured by reference, which holds because the touches are sent before the test
    // returns.
    topListener->onTouchBegan = [&, this](Touch*, Event*) {
        journal.push_back("top:began");
        dispatcher().removeEventListener(middleListener);  // not asked any more, even now
        listen(bottom, "late");                            // first asked by the next event
        dispatcher().removeEventListener(topListener);     // itself, while running
        return true;                                       // a removed listener keeps no claim
    };
    touchBegin(kPoint);
    touchEnd(kPoint);
    // The bottom one is still asked although the top returned true, and the touch end reaches
    // nobody: the top has lost its claim by removing itself, and the bottom refused.
    EXPECT_EQ(journal, (Lines{"top:began", "bottom:began"}));
    EXPECT_FALSE(topListener->isRegistered());

    journal.clear();
    tap(kPoint);
    // Both remaining listeners sit on the same node, so the one added during the earlier event
    // comes second.
    EXPECT_EQ(journal, (Lines{"bottom:began", "late:began"}));
}

TEST_F(EventDispatcherTest, RemovingAllListenersOfATargetFromItsOwnHandlerIsSafe) {
    Node* round = child(scene, "round", 1);
    Node* element = child(round, "element");
    auto* l = listen(element, "element", true, true);
    listen(element, "second");
    l->onTouchEnded = [&, this](Touch*, Event*) {
        journal.push_back("element:ended");
        // The removal names the grandparent-level node, yet must reach the listener on its child
        // whose handler is running at this moment.
        dispatcher().removeEventListenersForTarget(round, true);
    };
    touchBegin(kPoint);
    touchEnd(kPoint);
    // The second listener is missing because a swallowing claim also hides the began from later
    // listeners of the same node.
    EXPECT_EQ(journal, (Lines{"element:began", "element:ended"}));
    EXPECT_TRUE(dispatcher().getListenersForTarget(element).empty());
}

using vl::test::WatchedNode;

TEST_F(EventDispatcherTest, NodeRemovedInsideItsOwnHandlerSurvivesUntilTheHandlerReturns) {
    bool destroyed = false;
    bool usable = false;
    auto* button = WatchedNode::create(&destroyed);
    button->setTag(3);
    scene->addChild(button);
    step();  // the pool lets go: the scene is the only owner
    auto* l = listen(button, "button", true, true);
    // The listener would otherwise go with its node, and its registration is read after the node
    // is gone.
    RefPtr<EventListenerTouchOneByOne> keepListener(l);
    l->onTouchEnded = [&](Touch*, Event* event) {
        Node* target = event->getCurrentTarget();
        target->removeFromParent();
        // Evaluated inside the handler, right after the scene gave up its hold. Reading the tag
        // back shows that the node is still a working object there; the check for destruction
        // after the tap shows that it is kept no longer than needed.
        usable = !destroyed && target->getTag() == 3;
    };
    tap(kPoint);
    EXPECT_TRUE(usable);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(l->isRegistered());  // a destroyed node's listeners are removed
}

TEST_F(EventDispatcherTest, DisabledDispatcherDeliversNothingAndForgetsTouchesThatEnd) {
    Touch* claimed = nullptr;
    auto* l = listen(child(scene, "n"), "n", true);
    l->onTouchBegan = [&](Touch* t, Event*) {
        journal.push_back("n:began");
        claimed = t;
        return true;
    };
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode, Event*) { journal.push_back("key"); };
    dispatcher().addEventListenerWithFixedPriority(keys, -1);

    touchBegin(kPoint, 5);
    // The claim is confirmed first, so that its absence later is the effect of the end and not of
    // a touch that was refused from the start.
    ASSERT_TRUE(l->hasClaimed(claimed));
    dispatcher().setEnabled(false);  // a transition starts
    touchMove({120.f, 100.f}, 5);
    touchEnd({120.f, 100.f}, 5);
    // This second touch stays down across the moment the dispatcher is enabled again. Its began
    // was not delivered, so there is no claim for its later move and end to follow.
    touchBegin(kPoint, 6);
    pressBack();
    EXPECT_FALSE(l->hasClaimed(claimed));
    dispatcher().setEnabled(true);
    touchMove({130.f, 100.f}, 6);  // began while disabled: unclaimed
    touchEnd({130.f, 100.f}, 6);
    EXPECT_EQ(journal, (Lines{"n:began"}));

    tap(kPoint);
    pressBack();
    // A fresh touch and a fresh key press work as before, so being disabled leaves nothing stuck.
    EXPECT_EQ(journal, (Lines{"n:began", "n:began", "n:ended", "key"}));

    // A handler that starts a transition stops the rest of its own event too.
    journal.clear();
    auto* top = listen(child(scene, "top", 5), "top");
    top->onTouchBegan = [this](Touch*, Event*) {
        journal.push_back("top:began");
        dispatcher().setEnabled(false);
        // Refusing the touch rules out a swallowing claim as the reason for the silence: the node
        // below is not asked only because the dispatcher was disabled in the middle of the event.
        return false;
    };
    touchBegin(kPoint, 7);
    EXPECT_EQ(journal, (Lines{"top:began"}));
}

TEST_F(EventDispatcherTest, CloneCopiesHandlersAndSettingsNotState) {
    Node* first = child(scene, "first", 1);
    Node* second = child(scene, "second", 0);
    auto* original = EventListenerTouchOneByOne::create();
    original->setSwallowTouches(true);
    // Takes the name from the event's current target instead of capturing it, so the same copied
    // handler writes a different name once the clone is registered on another node.
    original->onTouchBegan = [this](Touch* t, Event* e) {
        journal.push_back(e->getCurrentTarget()->getName() + ":began");
        return t->getLocation().x > 500.f;  // only touches on the right are claimed
    };
    original->onTouchEnded = [this](Touch*, Event* e) {
        journal.push_back(e->getCurrentTarget()->getName() + ":ended");
    };
    dispatcher().addEventListenerWithSceneGraphPriority(original, first);
    touchBegin({600.f, 10.f});

    // Cloned while the original holds a claim, the only moment at which a copied claim would show.
    EventListenerTouchOneByOne* copy = original->clone();
    EXPECT_FALSE(copy->isRegistered());
    EXPECT_TRUE(copy->isSwallowTouches());
    EXPECT_TRUE(original->hasClaimed(vl::Director::getInstance()->getInputRouter().findTouch(0)));
    EXPECT_FALSE(copy->hasClaimed(vl::Director::getInstance()->getInputRouter().findTouch(0)));
    // The clone joins while the touch is still down. It has not claimed that touch, so the end
    // goes to the original alone.
    dispatcher().addEventListenerWithSceneGraphPriority(copy, second);
    touchEnd({600.f, 10.f});
    EXPECT_EQ(journal, (Lines{"first:began", "first:ended"}));

    journal.clear();
    tap({100.f, 10.f});  // refused by the first: the clone is asked
    EXPECT_EQ(journal, (Lines{"first:began", "second:began"}));
    EXPECT_EQ(copy->getSceneGraphPriority(), second);
}

TEST_F(EventDispatcherTest, KeyboardListenersHearTheBackKeyInOrderUntilPropagationStops) {
    // The expected lines below spell the code out as 6, so a changed value stops the build here.
    static_assert(static_cast<int>(KeyCode::BACK) == 6);
    Lines keys;
    auto keyboard = [&](const std::string& name, bool stop) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyPressed = [&keys, name](KeyCode code, Event*) {
            keys.push_back(name + ":pressed:" + std::to_string(static_cast<int>(code)));
        };
        l->onKeyReleased = [&keys, name, stop](KeyCode code, Event* e) {
            keys.push_back(name + ":released:" + std::to_string(static_cast<int>(code)));
            if (stop) e->stopPropagation();
        };
        return l;
    };
    Node* layer = child(scene, "layer");
    dispatcher().addEventListenerWithSceneGraphPriority(keyboard("layer", false), layer);
    dispatcher().addEventListenerWithFixedPriority(keyboard("first", false), -1);
    auto* last = keyboard("last", false);
    dispatcher().addEventListenerWithFixedPriority(last, 1);
    // Sends the press and then the release. The press passes through the whole list before the
    // release starts, and the layer's listener has its turn between the fixed priorities -1 and 1.
    pressBack();
    EXPECT_EQ(keys, (Lines{"first:pressed:6", "layer:pressed:6", "last:pressed:6", "first:released:6",
                           "layer:released:6", "last:released:6"}));

    keys.clear();
    dispatcher().removeEventListener(last);
    dispatcher().addEventListenerWithFixedPriority(keyboard("stopper", true), -2);
    dispatcher().addEventListenerWithFixedPriority(keyboard("after", false), 2);
    // Only the release is sent, since the stopper stops propagation in that handler alone. At
    // priority -2 it comes before the listener at -1, so neither that one, nor the layer, nor the
    // one at 2 hears the key.
    vl::Director::getInstance()->getInputRouter().keyReleased(KeyCode::BACK);
    EXPECT_EQ(keys, (Lines{"stopper:released:6"}));
}

}  // namespace
