// The leading character's actions and their one-shot endings.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "ActorTestFiles.h"
#include "WatchedNode.h"

#include "actors/LeadingActor.h"
#include "vl/gaf/GafObject.h"

namespace {

class LeadingActorTest : public actortest::ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        m_actor = LeadingActor::createWithGafConfigFile(actorFile("hero", actortest::kCharacterAliases));
        ASSERT_NE(m_actor, nullptr);
        m_scene->addChild(m_actor);
        ASSERT_NE(m_actor->getGafObject(), nullptr);
        // Count the passes of every sequence: a pass is its first frame played.
        m_actor->getGafObject()->setFramePlayedDelegate([this](vl::GafObject* o, std::uint32_t f) {
            if (f == o->getRangeStart()) m_passes.push_back(o->getCurrentSequenceName());
        });
    }
    [[nodiscard]] std::string playing() const { return m_actor->getGafObject()->getCurrentSequenceName(); }
    [[nodiscard]] long passesOf(const std::string& sequence) const {
        return std::count(m_passes.begin(), m_passes.end(), sequence);
    }

    LeadingActor* m_actor = nullptr;
    std::vector<std::string> m_passes;
};

TEST_F(LeadingActorTest, HappyTwiceThenWaits) {
    EXPECT_TRUE(m_actor->isLeadingActor());
    EXPECT_EQ(m_actor->getActionState(), LeadingActor::STATE_NONE);
    m_actor->happy(2);
    EXPECT_EQ(m_actor->getActionState(), LeadingActor::STATE_HAPPY);
    step(6);  // "happy" is 3 frames: the first ending
    EXPECT_EQ(m_actor->getHappyTimes(), 1u);
    EXPECT_EQ(playing(), "s_happy");
    step(6);  // the second ending
    EXPECT_EQ(m_actor->getHappyTimes(), 0u);
    EXPECT_EQ(m_actor->getActionState(), LeadingActor::STATE_WAIT);
    EXPECT_EQ(playing(), "s_wait");
    step(20);
    EXPECT_EQ(passesOf("s_happy"), 2);
    EXPECT_TRUE(m_actor->IsAnimationRunning());
    EXPECT_TRUE(m_actor->getGafObject()->isLooped());
    EXPECT_GE(passesOf("s_wait"), 4);
}

TEST_F(LeadingActorTest, HappyOnceAndHappyZero) {
    m_actor->happy(1);
    step(30);
    EXPECT_EQ(passesOf("s_happy"), 1);
    EXPECT_EQ(playing(), "s_wait");

    // 0 wraps round at the first ending: happy goes on and on.
    m_passes.clear();
    m_actor->happy(0);
    step(60);
    EXPECT_EQ(playing(), "s_happy");
    EXPECT_EQ(passesOf("s_happy"), 10);
    EXPECT_EQ(m_actor->getHappyTimes(), std::numeric_limits<std::uint32_t>::max() - 9);
}

TEST_F(LeadingActorTest, UnhappyReturnsToWaiting) {
    m_actor->unhappy();
    EXPECT_EQ(m_actor->getActionState(), LeadingActor::STATE_UNHAPPY);
    step(3);
    EXPECT_EQ(playing(), "s_sad");
    step(1);
    EXPECT_EQ(playing(), "s_wait");
    EXPECT_EQ(m_actor->getActionState(), LeadingActor::STATE_WAIT);
    EXPECT_TRUE(m_actor->IsAnimationRunning());
}

TEST_F(LeadingActorTest, JumpWithoutCallbackRestsOnItsLastFrame) {
    m_actor->jump(nullptr);
    step(20);
    EXPECT_EQ(m_actor->getActionState(), LeadingActor::STATE_JUMP);
    EXPECT_FALSE(m_actor->IsAnimationRunning());
    EXPECT_EQ(m_actor->getGafObject()->getCurrentFrameIndex(), 7u);
}

TEST_F(LeadingActorTest, JumpEndingStaysInstalledUntilReplaced) {
    int landed = 0;
    m_actor->jump([&] { ++landed; });
    step(4);
    EXPECT_EQ(landed, 1);
    // wait and walk don't replace the ending: looping wait never ends, a
    // non-looped walk does and lands again.
    m_actor->wait();
    step(20);
    EXPECT_EQ(landed, 1);
    m_actor->walk(false);
    EXPECT_EQ(m_actor->getActionState(), LeadingActor::STATE_WALK);
    step(10);
    EXPECT_EQ(landed, 2);
    EXPECT_EQ(m_actor->getGafObject()->getCurrentFrameIndex(), 9u);
}

TEST_F(LeadingActorTest, LandingCallbackMayRemoveItsCharacter) {
    // The scene holds the only reference; the character must last until its
    // landing callback has returned, and go after it.
    bool destroyed = false;
    m_actor->addChild(vl::test::WatchedNode::create(&destroyed));
    step();  // the creation pool lets go
    LeadingActor* actor = m_actor;
    bool aliveAfterRemoval = false;
    std::int32_t stateAfterRemoval = -1;
    actor->jump([&] {
        actor->removeFromParent();
        aliveAfterRemoval = !destroyed;
        stateAfterRemoval = actor->getActionState();
        // A new ending installed from the ending itself replaces it safely.
        actor->jump(nullptr);
    });
    step(6);
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_EQ(stateAfterRemoval, LeadingActor::STATE_JUMP);
    EXPECT_TRUE(destroyed);  // and no longer
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
    m_actor = nullptr;
}

TEST_F(LeadingActorTest, OneShotEndingReplacesTheActorCallback) {
    int actorCallback = 0;
    m_actor->setAnimationFinishedPlayDelegate([&] { ++actorCallback; }, false);
    m_actor->unhappy();
    step(10);
    EXPECT_EQ(actorCallback, 0);
    EXPECT_EQ(playing(), "s_wait");
}

TEST_F(LeadingActorTest, CopyIsALeadingActorWithTheSameAliases) {
    LeadingActor* copy = LeadingActor::createWithLeadingActor(m_actor);
    ASSERT_NE(copy, nullptr);
    m_scene->addChild(copy);
    EXPECT_TRUE(copy->isLeadingActor());
    EXPECT_EQ(copy->getSequenceAliasMap(), m_actor->getSequenceAliasMap());
    EXPECT_TRUE(copy->isLooped());
    copy->happy(1);
    step(30);
    EXPECT_EQ(copy->getGafObject()->getCurrentSequenceName(), "s_wait");
}

}  // namespace
