/*
 * Checks the scene graph's Node: its transforms and their caching, child order and ownership,
 * colour cascade, life-cycle calls, timers, and drawing. Many tests are tables of cases that build
 * a small tree, change one thing and compare the result with values worked out separately. Nodes
 * come from create() already autoreleased, so a test either puts them under a parent or holds them
 * in a RefPtr when it needs them after a step(). Timers and actions advance just while their node
 * is in the running scene, so those tests call runScene() and then count frames. The drawing tests
 * need no frame and call visit() with a recording renderer.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "RecordingRenderer.h"
#include "vl/actions/MoveBy.h"
#include "vl/base/RefPtr.h"
#include "vl/scene/Director.h"
#include "vl/scene/Layer.h"
#include "vl/scene/Node.h"
#include "vl/scene/Scene.h"

namespace vl {
namespace {

using test::EngineFixture;

// An absolute tolerance, since the sine and cosine of angles such as 90 degrees are not exact in
// float.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class NodeTest : public EngineFixture {
protected:
    // Outlives the nodes that write to it (they go when the fixture tears down).
    std::vector<std::string> trace;
};

TEST_F(NodeTest, TransformAppliesAnchorRotationAndScale) {
    struct Case {
        const char* name;
        Vec2 anchor;
        bool ignoreAnchor;
        float rotation;
        float scale;
        Vec2 local;
        Vec2 expectedInParent;
    };
    // A 100 x 50 node placed at (200, 300).
    const Case cases[] = {
        {"anchor at origin", {0, 0}, false, 0, 1, {0, 0}, {200, 300}},
        {"centred anchor", {0.5f, 0.5f}, false, 0, 1, {50, 25}, {200, 300}},
        {"centred anchor ignored", {0.5f, 0.5f}, true, 0, 1, {0, 0}, {200, 300}},
        {"scaled about the anchor", {0.5f, 0.5f}, false, 0, 2, {100, 50}, {300, 350}},
        // Clockwise: the local +x axis turns to -y.
        {"rotated 90 clockwise", {0, 0}, false, 90, 1, {10, 0}, {200, 290}},
        {"rotated about the anchor", {0.5f, 0.5f}, false, 90, 1, {100, 25}, {200, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node(Node::create());
        node->setContentSize({100, 50});
        node->setPosition(200, 300);
        node->setAnchorPoint(c.anchor);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        node->setRotation(c.rotation);
        node->setScale(c.scale);
        // The transform takes the anchor off, scales, turns and then adds the position. Scaled
        // about the anchor: (100, 50) - (50, 25) = (50, 25), doubled to (100, 50), plus (200, 300)
        // gives (300, 350). Rotated about the anchor: (100, 25) - (50, 25) = (50, 0) turns
        // clockwise to (0, -50) and lands on (200, 250).
        expectNear(node->getNodeToParentTransform().apply(c.local), c.expectedInParent);
    }
}

TEST_F(NodeTest, WorldConversionsRoundTripThroughNestedNodes) {
    RefPtr<Node> root(Node::create());
    Node* child = Node::create();
    Node* grandChild = Node::create();
    root->setPosition(100, 100);
    root->setScale(2);
    child->setPosition(10, 20);
    // With a turn between a scaled root and an anchored grandchild, matrices multiplied or
    // inverted in the wrong order would no longer give the same point.
    child->setRotation(30);
    grandChild->setPosition(5, 5);
    grandChild->setContentSize({40, 40});
    grandChild->setAnchorPoint({0.5f, 0.5f});
    root->addChild(child);
    child->addChild(grandChild);

    const Vec2 local{7, 9};
    const Vec2 world = grandChild->convertToWorldSpace(local);
    // Going out and back must return the starting point, whatever the world point is.
    expectNear(grandChild->convertToNodeSpace(world), local);
    // The anchor-relative forms are offset by the anchor in points.
    expectNear(grandChild->convertToNodeSpaceAR(world), local - Vec2{20, 20});
    // Child origin: root maps (10, 20) to (120, 140).
    expectNear(child->convertToWorldSpace({0, 0}), {120, 140});
}

TEST_F(NodeTest, BoundingBoxIsInParentSpace) {
    RefPtr<Node> node(Node::create());
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(0, 0);
    node->setRotation(90);
    const Rect box = node->getBoundingBox();
    // A quarter turn swaps the sides, so 100 x 50 becomes 50 x 100. The centre stays at 0, 0
    // because the anchor is the node's middle and sits on the position.
    EXPECT_NEAR(box.size.width, 50, 1e-3f);
    EXPECT_NEAR(box.size.height, 100, 1e-3f);
    EXPECT_NEAR(box.getMidX(), 0, 1e-3f);
    EXPECT_NEAR(box.getMidY(), 0, 1e-3f);
}

TEST_F(NodeTest, ChildrenSortByZOrderThenArrival) {
    RefPtr<Node> parent(Node::create());
    // One-letter names let the child order be read off as a string.
    auto add = [&](const char* name, int z) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    };
    add("a", 1);
    Node* b = add("b", -1);
    add("c", 1);
    add("d", 0);
    // The list is read directly below, so the test sorts it first and doesn't rely on addChild()
    // to leave it in order.
    parent->sortAllChildren();
    std::string order;
    for (Node* n : parent->getChildren()) order += n->getName();
    EXPECT_EQ(order, "bdac");

    // Reordering puts the child after the others of its new z-order.
    b->setLocalZOrder(1);
    parent->sortAllChildren();
    order.clear();
    for (Node* n : parent->getChildren()) order += n->getName();
    EXPECT_EQ(order, "dacb");
    EXPECT_EQ(parent->getHighestChildZOrder(), 1);
}

TEST_F(NodeTest, LookupByTagNameAndRecursiveSearch) {
    RefPtr<Node> root(Node::create());
    Node* panel = Node::create();
    Node* button = Node::create();
    // The third argument of addChild() is either a name or a tag: the panel gets a name here, the
    // button the tag 7 and its name separately.
    root->addChild(panel, 0, "panel");
    panel->addChild(button, 0, 7);
    button->setName("OkButton");

    EXPECT_EQ(root->getChildByName("panel"), panel);
    EXPECT_EQ(root->getChildByName("OkButton"), nullptr) << "direct children only";
    EXPECT_EQ(root->findDescendantByName("OkButton"), button);
    EXPECT_EQ(panel->getChildByTag(7), button);
    EXPECT_EQ(root->findDescendantByName("missing"), nullptr);
    EXPECT_EQ(Node::create()->getTag(), Node::INVALID_TAG);
}

TEST_F(NodeTest, ParentRetainsChildrenAndRemovalReleases) {
    RefPtr<Node> parent(Node::create());
    RefPtr<Node> child(Node::create());
    step();  // drain the pool: only the handles hold the nodes now
    EXPECT_EQ(child->getReferenceCount(), 1u);
    parent->addChild(child.get());
    EXPECT_EQ(child->getReferenceCount(), 2u);
    EXPECT_EQ(child->getParent(), parent.get());
    // The handle keeps the child alive when the parent drops its reference, so its count and
    // parent can still be read.
    child->removeFromParent();
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTest, OpacityAndColourCascade) {
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, stored as
    // 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setColor({255, 0, 128});
    // Opacity no longer cascades at this point, but colour has its own switch and still does. The
    // child's own colour is white, so the parent's comes through unchanged.
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
}

// Records life-cycle calls of a subtree in order.
class TracingNode : public Node {
public:
    // Returns a node owned by the autorelease pool; the parent it is added to keeps it after the
    // frame.
    static TracingNode* create(const std::string& name, std::vector<std::string>& trace) {
        auto* node = new TracingNode(name, trace);
        node->autorelease();
        return node;
    }
    void onEnter() override {
        // Recorded before the base call, so that a parent's entry stands ahead of those of the
        // children it passes the call on to.
        m_trace.push_back(getName() + ".enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        m_trace.push_back(getName() + ".enterDone");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        m_trace.push_back(getName() + ".exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        m_trace.push_back(getName() + ".exit");
        Node::onExit();
    }

private:
    TracingNode(const std::string& name, std::vector<std::string>& trace) : m_trace(trace) { setName(name); }
    std::vector<std::string>& m_trace;
};

TEST_F(NodeTest, LifeCycleFollowsTheRunningScene) {
    Scene* scene = Scene::create();
    TracingNode* a = TracingNode::create("a", trace);
    scene->addChild(a);
    bool callbackRan = false;
    // Set before the scene runs, because the callback is invoked as the node enters.
    a->setOnEnterCallback([&] { callbackRan = true; });
    runScene(scene);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(callbackRan);

    // A child added to a running node enters at once, transition included.
    TracingNode* b = TracingNode::create("b", trace);
    a->addChild(b);
    EXPECT_TRUE(b->isRunning());
    // No frame is stepped between adding and removing, so all four of b's calls must come directly
    // from addChild() and removeFromParent().
    b->removeFromParent();
    EXPECT_EQ(trace,
              (std::vector<std::string>{"a.enter", "a.enterDone", "b.enter", "b.enterDone", "b.exitStart", "b.exit"}));
}

TEST_F(NodeTest, NodeRemovingItselfFromItsOwnExitCallsLeavesOnce) {
    using Install = void (Node::*)(Node::Callback);
    struct Case {
        const char* name;
        // A pointer to the Node setter that installs the callback, so one loop can test both exit
        // calls.
        Install install;
    };
    const Case cases[] = {
        {"transition-out started", &Node::setOnExitTransitionDidStartCallback},
        {"exit", &Node::setOnExitCallback},
    };
    Scene* scene = Scene::create();
    runScene(scene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        scene->addChild(node);
        int calls = 0;
        (node->*c.install)([&calls, node] {
            if (++calls > 3) return;  // keeps a failing run finite
            // Runs while the outer removeFromParent() is still taking the node out. The nested
            // call must not start the exit calls again, or this callback would call itself over
            // and over.
            node->removeFromParent();
        });
        // Keeps the node for the checks below, once the scene has dropped its own reference.
        RefPtr<Node> keep(node);
        node->removeFromParent();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(node->getParent(), nullptr);
        EXPECT_FALSE(node->isRunning());
        // The scene is shared by both cases, so an empty child list also shows that this case
        // leaves nothing behind for the next.
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
}

TEST_F(NodeTest, TimersAndActionsPauseWhileNotRunning) {
    RefPtr<Node> detached(Node::create());
    int fired = 0;
    detached->schedule([&](float) { ++fired; }, "tick");
    step(3);
    EXPECT_EQ(fired, 0) << "a node outside the running scene does not tick";

    Scene* scene = Scene::create();
    scene->addChild(detached.get());
    runScene(scene);
    // Read instead of assumed, as the frames inside runScene() already fire the timer; the later
    // checks count from this value.
    const int afterEnter = fired;
    EXPECT_GE(afterEnter, 1);
    step(2);
    EXPECT_EQ(fired, afterEnter + 2);

    // Passing false pauses the timer but keeps it, which is what lets it carry on when the node is
    // added again.
    detached->removeFromParentAndCleanup(false);
    step(2);
    EXPECT_EQ(fired, afterEnter + 2) << "paused while out of the scene";
    EXPECT_TRUE(detached->isScheduled("tick")) << "kept without clean-up";

    scene->addChild(detached.get());
    step(1);
    EXPECT_EQ(fired, afterEnter + 3);
    // Without an argument the removal cleans up, so the timer is deleted and another entry would
    // not bring it back.
    detached->removeFromParent();
    EXPECT_FALSE(detached->isScheduled("tick")) << "clean-up stops timers";
}

TEST_F(NodeTest, RemovalWithCleanUpStopsTheWholeSubtree) {
    struct Case {
        const char* name;
        bool cleanup;
    };
    for (const Case& c : {Case{"with clean-up", true}, Case{"without clean-up", false}}) {
        SCOPED_TRACE(c.name);
        Scene* scene = Scene::create();
        runScene(scene);
        // The handle carries the branch across the time between its removal and its second
        // addChild(), when no parent holds it.
        RefPtr<Node> branch(Node::create());
        Node* grandChild = Node::create();
        branch->addChild(grandChild);
        scene->addChild(branch.get());
        int ticks = 0;
        // The timer and the action sit on the grandchild while the branch is what gets removed, so
        // clean-up and pausing have to reach down the tree.
        grandChild->schedule([&](float) { ++ticks; }, "tick");
        // Moves about one point a frame for a full second, so it is still unfinished after the few
        // frames stepped here and any progress shows in x.
        grandChild->runAction(MoveBy::create(1.f, {60.f, 0.f}));
        step(2);

        branch->removeFromParentAndCleanup(c.cleanup);
        EXPECT_EQ(grandChild->isScheduled("tick"), !c.cleanup);
        EXPECT_EQ(grandChild->getNumberOfRunningActions(), c.cleanup ? 0u : 1u);
        const int ticksOut = ticks;
        const float xOut = grandChild->getPositionX();
        step(3);
        EXPECT_EQ(ticks, ticksOut) << "nothing runs off the scene";
        EXPECT_EQ(grandChild->getPositionX(), xOut);

        scene->addChild(branch.get());
        step(1);
        // Entering again resumes what was paused: one more tick and a larger x without clean-up,
        // no change in either with it.
        EXPECT_EQ(ticks, c.cleanup ? ticksOut : ticksOut + 1) << "what was kept resumes on entry";
        EXPECT_EQ(grandChild->getPositionX() > xOut, !c.cleanup);
    }
}

TEST_F(NodeTest, MemberTimersAreKeyedByMemberFunction) {
    struct Ticker : Node {
        int a = 0;
        int b = 0;
        void tickA(float) { ++a; }
        void tickB(float) { ++b; }
    };
    auto* ticker = new Ticker();
    ticker->autorelease();
    Scene* scene = Scene::create();
    scene->addChild(ticker);
    runScene(scene);
    // Scheduled after the scene is running, so that the ticks match the stepped frames exactly:
    // both timers run for 2 frames, then tickB alone for 2 more, giving 2 and 4.
    ticker->schedule(&Ticker::tickA);
    // Same node and same signature as the timer before it; if the key were less than the member
    // function itself, this would replace tickA.
    ticker->schedule(&Ticker::tickB);
    step(2);
    ticker->unschedule(&Ticker::tickA);
    step(2);
    EXPECT_EQ(ticker->a, 2);
    EXPECT_EQ(ticker->b, 4);
    EXPECT_FALSE(ticker->isScheduled(&Ticker::tickA));
    EXPECT_TRUE(ticker->isScheduled(&Ticker::tickB));
}

TEST_F(NodeTest, KeptTransformFollowsEveryChange) {
    // The transform is kept between reads: every setter must make it new again.
    struct Case {
        const char* name;
        void (*change)(Node&);
    };
    const Case cases[] = {
        {"position", [](Node& n) { n.setPosition(7.f, -3.f); }},
        {"rotation", [](Node& n) { n.setRotation(33.f); }},
        {"scale x", [](Node& n) { n.setScaleX(0.5f); }},
        {"scale y", [](Node& n) { n.setScaleY(3.f); }},
        {"anchor",
         [](Node& n) {
             n.setAnchorPoint({0.25f, 1.f});
         }},
        {"content size",
         [](Node& n) {
             n.setContentSize({40.f, 10.f});
         }},
        {"ignore anchor", [](Node& n) { n.setIgnoreAnchorPointForPosition(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node(Node::create());
        // The starting values differ from those the cases set, so a transform left over from
        // before the change gives a different point.
        node->setPosition(100.f, 50.f);
        node->setContentSize({20.f, 30.f});
        node->setAnchorPoint({0.5f, 0.5f});
        (void)node->getNodeToParentTransform();
        // The transform was read just before this, which stores it. Without that read nothing
        // would be kept yet, and a setter that forgot to mark it as out of date would still pass.
        c.change(*node);
        const Vec2 anchor = node->isIgnoreAnchorPointForPosition() ? Vec2{} : node->getAnchorPointInPoints();
        // The same local point in all cases, even where the content size changes and it is no
        // longer a corner. Scale x: the anchor is (10, 15), the difference (10, 15) becomes (5,
        // 15), and the result is (105, 65). Content size: the anchor moves to (20, 5), the
        // difference is (0, 25), and the result is (100, 75).
        const Vec2 corner{20.f, 30.f};
        // By hand: scale, turn clockwise, move to the position.
        const Vec2 scaled{(corner.x - anchor.x) * node->getScaleX(), (corner.y - anchor.y) * node->getScaleY()};
        const float rad = node->getRotation() * 3.14159265f / 180.f;
        const Vec2 turned{scaled.x * std::cos(rad) + scaled.y * std::sin(rad),
                          -scaled.x * std::sin(rad) + scaled.y * std::cos(rad)};
        expectNear(node->getNodeToParentTransform().apply(corner), turned + node->getPosition());
    }
}

TEST_F(NodeTest, TransformHasTheBitsOfTheFullComposition) {
    // The node writes its matrix out term by term; it must give exactly what
    // composing translate * rotate * scale * translate(-anchor) gives, signed
    // zeros and infinities included, since drawing and hit tests have always
    // seen those bits. A NaN term only has to be a NaN: nothing reads its sign
    // or payload, and the optimiser is free to change them.
    const auto sameTerm = [](float a, float b) {
        // A NaN on one side alone is a mismatch. This has to come before the bit comparison, which
        // could tell two NaNs apart.
        if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): bitwise on purpose, signed zeros must match
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float rotations[] = {0.f, -0.f, 90.f, 180.f, -270.f, 33.3f, 7200.5f, inf, nan};
    // 3e38 lies just below the largest float, so multiplying it by an anchor of 50 or 100 points
    // overflows to infinity. The zeros of both signs check that the sign survives.
    const float scales[] = {1.f, -1.f, 0.f, -0.f, 0.25f, 1e-30f, 3e38f, inf};
    const Vec2 positions[] = {{0.f, 0.f}, {-0.f, -0.f}, {200.f, -300.f}, {3e38f, 1.f}};
    const Vec2 anchors[] = {{0.f, 0.f}, {0.5f, 0.5f}, {-1.f, 2.f}};
    const Size sizes[] = {{0.f, 0.f}, {100.f, 50.f}, {inf, 1.f}};
    // The loops cover 9 x 8 x 3 x 4 x 3 x 3 x 2 = 15552 combinations, each with a fresh node so
    // that no kept transform carries over.
    for (float rotation : rotations)
        for (float sx : scales)
            for (float sy : {1.f, -0.f, 2.5f})
                for (const Vec2& position : positions)
                    for (const Vec2& anchor : anchors)
                        for (const Size& size : sizes)
                            for (bool ignoreAnchor : {false, true}) {
                                RefPtr<Node> node(Node::create());
                                node->setRotation(rotation);
                                node->setScaleX(sx);
                                node->setScaleY(sy);
                                node->setPosition(position);
                                node->setAnchorPoint(anchor);
                                node->setContentSize(size);
                                node->setIgnoreAnchorPointForPosition(ignoreAnchor);
                                // Read from the right: a local point is scaled first, then turned,
                                // then moved. Floating-point products depend on grouping, so the
                                // order of these multiplications is part of the expected bits.
                                AffineTransform expected = AffineTransform::translation(position.x, position.y) *
                                                           AffineTransform::rotation(rotation) *
                                                           AffineTransform::scaling(sx, sy);
                                // An ignored anchor leaves the last factor out altogether.
                                // Multiplying by a translation of zero is not the same in bits: it
                                // can turn -0 into +0, and infinity times 0 into NaN.
                                if (!ignoreAnchor) {
                                    // An anchor of 0 on an infinite size is 0 * infinity, a NaN,
                                    // which is one way the NaN terms arise.
                                    const Vec2 inPoints{anchor.x * size.width, anchor.y * size.height};
                                    expected = expected * AffineTransform::translation(-inPoints.x, -inPoints.y);
                                }
                                const AffineTransform& actual = node->getNodeToParentTransform();
                                // ASSERT stops at the first combination that differs, so a failure
                                // prints one full set of inputs and not thousands.
                                ASSERT_TRUE(sameTerm(actual.a, expected.a) && sameTerm(actual.b, expected.b) &&
                                            sameTerm(actual.c, expected.c) && sameTerm(actual.d, expected.d) &&
                                            sameTerm(actual.tx, expected.tx) && sameTerm(actual.ty, expected.ty))
                                    << "rotation " << rotation << ", scale " << sx << " x " << sy << ", position "
                                    << position.x << "," << position.y << ", anchor " << anchor.x << "," << anchor.y
                                    << " of " << size.width << " x " << size.height
                                    << (ignoreAnchor ? " (ignored)" : "") << ": " << actual.a << " " << actual.b << " "
                                    << actual.c << " " << actual.d << " " << actual.tx << " " << actual.ty
                                    << " instead of " << expected.a << " " << expected.b << " " << expected.c << " "
                                    << expected.d << " " << expected.tx << " " << expected.ty;
                            }
}

TEST_F(NodeTest, KeptDisplayedColourFollowsAncestorsAndMoves) {
    RefPtr<Node> top(Node::create());
    Node* middle = Node::create();
    Node* leaf = Node::create();
    top->addChild(middle);
    middle->addChild(leaf);
    // This read stores the displayed value in the leaf, so the checks that follow fail if a change
    // further up doesn't reach it.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    top->setOpacity(102);  // two levels up
    EXPECT_EQ(leaf->getDisplayedOpacity(), 102);
    middle->setCascadeOpacityEnabled(false);  // the chain stops at the parent
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    // The top's opacity of 102 applies to the leaf again from here; the next check looks at
    // colour, which is switched separately.
    middle->setCascadeOpacityEnabled(true);
    top->setColor({0, 255, 255});
    EXPECT_EQ(leaf->getDisplayedColor(), (Color3B{0, 255, 255}));

    // Moved elsewhere, the leaf shows its new parent's values, then its own.
    RefPtr<Node> other(Node::create());
    other->setOpacity(51);
    // The middle node is the leaf's owner, so without this handle the removal could leave nothing
    // to hold the leaf while it has no parent.
    RefPtr<Node> keep(leaf);
    leaf->removeFromParent();
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    EXPECT_EQ(leaf->getDisplayedColor(), (Color3B{255, 255, 255}));
    other->addChild(leaf);
    // The new parent's 51 times the leaf's own 255 / 255 is 51; nothing of the old ancestors'
    // values may remain.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 51);
}

// Calls a hook from draw().
class HookNode : public Node {
public:
    static HookNode* create(bool* destroyed, std::function<void(HookNode&)> hook) {
        auto* node = new HookNode(destroyed, std::move(hook));
        node->autorelease();
        return node;
    }
    // Tells the test when the node is really destroyed. The flag is written through a pointer, so
    // it must outlive the node.
    ~HookNode() override { *m_destroyed = true; }
    void draw(Renderer&, const AffineTransform&) override {
        // Counted before the hook runs, so the hook already sees its own draw as 1.
        ++draws;
        // An empty hook is allowed and gives a node that merely counts its draws.
        if (m_hook) m_hook(*this);
    }
    int draws = 0;

private:
    HookNode(bool* destroyed, std::function<void(HookNode&)> hook) : m_destroyed(destroyed), m_hook(std::move(hook)) {}
    bool* m_destroyed;
    std::function<void(HookNode&)> m_hook;
};

TEST_F(NodeTest, ChildrenRemovedWhileDrawingLiveUntilTheDrawingEnds) {
    test::RecordingRenderer renderer;
    bool firstGone = false;
    bool secondGone = false;
    bool thirdGone = false;
    RefPtr<Node> parent(Node::create());  // goes before the flags its children set
    HookNode* third = HookNode::create(&thirdGone, nullptr);
    // Made before the first child, whose hook refers to it.
    HookNode* second = HookNode::create(&secondGone, nullptr);
    // The first child takes itself and the second out while it draws; nothing
    // else holds them.
    HookNode* first = HookNode::create(&firstGone, [&](HookNode& self) {
        // Fetched while the node still has a parent. Afterwards the removed nodes must stay alive
        // until visit() is done, since draw() and this hook are still running inside one of them.
        Node* p = self.getParent();
        p->removeChild(second);
        self.removeFromParent();
        EXPECT_FALSE(firstGone);
        EXPECT_FALSE(secondGone);
        EXPECT_EQ(self.draws, 1);  // still usable
    });
    parent->addChild(first);
    parent->addChild(second);
    parent->addChild(third);
    step();  // drain the pool: the parent alone holds the children

    parent->visit(renderer, AffineTransform::IDENTITY);
    // Drawn from the list of the moment, as the frame began; released after it.
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(secondGone);
    EXPECT_FALSE(thirdGone);
    // Two children left the list during the loop, yet the third is drawn once: it is neither
    // skipped because the list became shorter nor drawn twice.
    EXPECT_EQ(third->draws, 1);
    EXPECT_EQ(parent->getChildrenCount(), 1u);

    parent->visit(renderer, AffineTransform::IDENTITY);
    EXPECT_EQ(third->draws, 2);
}

// Keeps the matrix it was last drawn with.
class CaptureNode : public Node {
public:
    static CaptureNode* create() {
        auto* node = new CaptureNode();
        node->autorelease();
        return node;
    }
    void draw(Renderer&, const AffineTransform& transform) override { drawnWith = transform; }
    // Starts as all zeros. The cases place their nodes at (12, -7), so a node that was not drawn
    // can't match the expected matrix.
    AffineTransform drawnWith{0, 0, 0, 0, 0, 0};
};

TEST_F(NodeTest, EveryNodeIsDrawnWithTheProductOfItsAncestorsMatrices) {
    // Under an unmoved root the product is skipped when it would change
    // nothing; the bits drawn must be those of the product all the same,
    // for matrices with -0 (a zero scale) and NaN (no rotation to speak of)
    // too, and below a parent that did move.
    struct Case {
        const char* name;
        void (*setUp)(Node&);
    };
    const Case cases[] = {
        {"turned and scaled",
         [](Node& n) {
             n.setRotation(33.f);
             n.setScale(1.5f);
         }},
        {"anchored",
         [](Node& n) {
             n.setContentSize({40.f, 20.f});
             n.setAnchorPoint({0.5f, 0.5f});
         }},
        {"flattened to -0",
         [](Node& n) {
             n.setScaleX(-0.f);
             n.setRotation(-30.f);
         }},
        {"rotation not a number", [](Node& n) { n.setRotation(std::numeric_limits<float>::quiet_NaN()); }},
    };
    const auto bits = [](const AffineTransform& t) {
        std::array<std::uint32_t, 6> out{};
        // Copies the whole matrix as six 32-bit words, which requires AffineTransform to be
        // exactly six floats. Comparing words is needed because == on floats treats -0 and +0 as
        // equal and a NaN as different from itself.
        std::memcpy(out.data(), &t, sizeof t);
        return out;
    };
    test::RecordingRenderer renderer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> root(Node::create());
        Node* layer = Node::create();
        root->addChild(layer);
        CaptureNode* top = CaptureNode::create();
        CaptureNode* below = CaptureNode::create();
        for (CaptureNode* n : {top, below}) {
            n->setPosition(12.f, -7.f);
            c.setUp(*n);
        }
        // The same set-up is drawn along two paths: top hangs directly under the unmoved root,
        // below hangs under a layer that is moved and turned.
        root->addChild(top);
        layer->addChild(below);
        layer->setPosition(100.f, 50.f);
        layer->setRotation(10.f);

        root->visit(renderer, AffineTransform::IDENTITY);
        // Multiplied out and not taken to be the identity, so that the expected value goes through
        // the same arithmetic as a full product.
        const AffineTransform rootWorld = AffineTransform::IDENTITY * root->getNodeToParentTransform();
        EXPECT_EQ(bits(top->drawnWith), bits(rootWorld * top->getNodeToParentTransform()));
        // The brackets matter: the product is built from the root downwards, and another grouping
        // could round differently in the last bits.
        EXPECT_EQ(bits(below->drawnWith),
                  bits((rootWorld * layer->getNodeToParentTransform()) * below->getNodeToParentTransform()));
    }
}

TEST_F(NodeTest, ScenesAndLayersCoverTheVisibleArea) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    const Size visible = Director::getInstance()->getVisibleSize();
    EXPECT_EQ(scene->getContentSize(), visible);
    EXPECT_EQ(layer->getContentSize(), visible);
    // With the anchor ignored, a layer's lower left corner sits on its position, so at the origin
    // it covers the area whatever its anchor is. A plain node starts with the anchor in use.
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_FALSE(Node::create()->isIgnoreAnchorPointForPosition());
}

}  // namespace
}  // namespace vl
