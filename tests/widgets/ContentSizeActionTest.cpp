// The content-size actions on a running node: where the size is at each time,
// stacking with other resizes, reverses, and an end size already reached.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "vl/actions/Sequence.h"
#include "vl/base/RefPtr.h"
#include "vl/scene/Director.h"
#include "vl/scene/Node.h"
#include "vl/scene/Scene.h"
#include "widgets/ReSizeBy.h"
#include "widgets/ReSizeTo.h"

namespace {

constexpr float kEps = 1e-3f;

// As a macro, a failed check reports the line of the test that used it, which a helper function
// would not. The do/while makes it a single statement, and the size is read only once.
#define EXPECT_SIZE_NEAR(node, ew, eh)                  \
    do {                                                \
        const vl::Size s_ = (node)->getContentSize();   \
        EXPECT_NEAR(s_.width, (ew), kEps) << "width";   \
        EXPECT_NEAR(s_.height, (eh), kEps) << "height"; \
    } while (false)

class ContentSizeActionTest : public vl::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = vl::Scene::create();
        runScene(scene);
    }
    vl::Node* addNode(const vl::Size& size) {
        vl::Node* node = vl::Node::create();
        node->setContentSize(size);
        scene->addChild(node);
        return node;
    }
    vl::Scene* scene = nullptr;
};

TEST_F(ContentSizeActionTest, ReSizeToShrinksTheWidthHalfwayThenToZero) {
    vl::Node* node = addNode({120.f, 40.f});
    ReSizeTo* action = ReSizeTo::create(0.15f, {0.f, 40.f});
    ASSERT_NE(action, nullptr);
    // The test plays the engine's part: it starts the action and passes update a fraction of the
    // duration, not seconds. At 0.5 the width is halfway from 120 to 0, which is 60.
    action->startWithTarget(node);
    action->update(0.5f);
    EXPECT_SIZE_NEAR(node, 60.f, 40.f);
    action->update(1.f);
    EXPECT_SIZE_NEAR(node, 0.f, 40.f);
}

TEST_F(ContentSizeActionTest, ReSizeToRunByTheEngineEndsExactlyAtItsSize) {
    vl::Node* node = addNode({120.f, 40.f});
    node->runAction(ReSizeTo::create(0.15f, {0.f, 40.f}));
    step(4);  // first step shows t = 0, then 3 frames of 1/60 s
    // Three frames are 0.05 s, a third of 0.15 s, so the width has shrunk by 40 to about 80.
    EXPECT_NEAR(node->getContentSize().width, 120.f - 120.f * (3.f / 60.f) / 0.15f, 0.5f);
    advance(0.2f);
    EXPECT_SIZE_NEAR(node, 0.f, 40.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ContentSizeActionTest, TwoReSizeByOnOneNodeStack) {
    vl::Node* node = addNode({100.f, 100.f});
    node->runAction(ReSizeBy::create(0.5f, {50.f, 0.f}));
    // The two actions overlap for 0.3 s. Each adds only its own change, so neither overwrites the
    // other's: 100 + 50 wide and 100 + 30 high.
    node->runAction(ReSizeBy::create(0.3f, {0.f, 30.f}));
    advance(0.7f);
    EXPECT_SIZE_NEAR(node, 150.f, 130.f);
}

TEST_F(ContentSizeActionTest, AResizeMadeBySomethingElseMidwayIsKept) {
    vl::Node* node = addNode({100.f, 10.f});
    ReSizeBy* action = ReSizeBy::create(1.f, {100.f, 0.f});
    action->startWithTarget(node);
    action->update(0.5f);
    EXPECT_SIZE_NEAR(node, 150.f, 10.f);
    // The outside change takes the width from 150 to 170. The action then adds what is due since
    // its last update, 25 up to t = 0.75, and gets 195. Setting start plus share would give 175
    // and lose the 20.
    node->setContentSize({node->getContentSize().width + 20.f, 10.f});
    action->update(0.75f);
    EXPECT_SIZE_NEAR(node, 195.f, 10.f);
    action->update(1.f);
    EXPECT_SIZE_NEAR(node, 220.f, 10.f);  // 120 wider than at the start
}

TEST_F(ContentSizeActionTest, ReversesAndCopies) {
    // The actions are kept in RefPtr because a plain create result belongs to the autorelease pool
    // and would be gone once frames run.
    vl::RefPtr<ReSizeBy> by(ReSizeBy::create(0.4f, {40.f, -10.f}));
    vl::RefPtr<ReSizeBy> back(by->reverse());
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->getDuration(), 0.4f);
    EXPECT_FLOAT_EQ(back->getSizeDelta().x, -40.f);
    EXPECT_FLOAT_EQ(back->getSizeDelta().y, 10.f);
    vl::RefPtr<ReSizeBy> copy(by->clone());
    EXPECT_FLOAT_EQ(copy->getSizeDelta().x, 40.f);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.4f);

    vl::RefPtr<ReSizeTo> to(ReSizeTo::create(0.2f, {5.f, 6.f}));
    // A ReSizeTo knows its end size but not where it will start, so there is no opposite to build
    // and the result is null.
    EXPECT_EQ(to->reverse(), nullptr);
    vl::RefPtr<ReSizeTo> toCopy(to->clone());
    EXPECT_FLOAT_EQ(toCopy->getEndSize().x, 5.f);
    EXPECT_FLOAT_EQ(toCopy->getEndSize().y, 6.f);
    EXPECT_FLOAT_EQ(toCopy->getDuration(), 0.2f);

    // A reverse run after the original brings the node back.
    vl::Node* node = addNode({100.f, 100.f});
    // Both halves take 0.4 s, so one second covers the sequence with time to spare.
    node->runAction(vl::Sequence::create(by->clone(), by->reverse()));
    advance(1.f);
    EXPECT_SIZE_NEAR(node, 100.f, 100.f);
}

TEST_F(ContentSizeActionTest, ACloneOfReSizeToStartsFromTheSizeAtItsOwnStart) {
    vl::Node* node = addNode({80.f, 20.f});
    vl::RefPtr<ReSizeTo> to(ReSizeTo::create(0.1f, {40.f, 20.f}));
    // Only clones are run, so `to` itself keeps no start size from an earlier run.
    node->runAction(to->clone());
    advance(0.2f);
    EXPECT_SIZE_NEAR(node, 40.f, 20.f);
    node->setContentSize({10.f, 20.f});
    // The second clone reads 10 as its start and grows to 40, where the first one shrank from 80.
    node->runAction(to->clone());
    step(1);
    EXPECT_SIZE_NEAR(node, 10.f, 20.f);  // starts where the node is now
    advance(0.2f);
    EXPECT_SIZE_NEAR(node, 40.f, 20.f);
}

TEST_F(ContentSizeActionTest, ReSizeToAnEndSizeAlreadyReachedChangesNothing) {
    vl::Node* node = addNode({30.f, 30.f});
    ReSizeTo* action = ReSizeTo::create(0.5f, {30.f, 30.f});
    action->startWithTarget(node);
    // Start and end are equal, so the change is zero at each share of the time, including the very
    // first update.
    for (float t : {0.f, 0.25f, 0.5f, 1.f}) {
        action->update(t);
        EXPECT_SIZE_NEAR(node, 30.f, 30.f);
    }
}

TEST_F(ContentSizeActionTest, RefusedDurationGivesNoAction) {
    // A negative duration makes create return null, so a caller has to check before running the
    // action.
    EXPECT_EQ(ReSizeBy::create(-1.f, {1.f, 1.f}), nullptr);
    EXPECT_EQ(ReSizeTo::create(-1.f, {1.f, 1.f}), nullptr);
}

}  // namespace
