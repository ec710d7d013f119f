// The NPC: its actions, the bobbing arrow and the platform beside it.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "ActorTestFiles.h"

#include "actors/NpcActor.h"
#include "vl/gaf/GafObject.h"
#include "vl/media/Sprite.h"

namespace {

class NpcActorTest : public actortest::ActorFixture {
protected:
    // The two empty files go first, so that both directories exist before the image and the
    // timeline are saved into them. The config's size of 200 x 400 is what the arrow and platform
    // positions in the tests derive from.
    void SetUp() override {
        ActorFixture::SetUp();
        tempDir().write("res/common/.keep", "");
        tempDir().write("res/npc/NPC-pingtai/.keep", "");
        ASSERT_TRUE(gaftest::solidImage(20, 30).savePng(tempDir().file("res/common/npcArrow.png")));
        ASSERT_TRUE(gaftest::timeline(30.f, 4).writeToFile(tempDir().file("res/npc/NPC-pingtai/NPC-pingtai.gaf")));
        m_file = actorFile("npc", actortest::kCharacterAliases, R"("size": {"w": 200, "h": 400})");
    }
    // The NPC is handed over without a parent; each test adds it where it needs it, which matters
    // for the platform.
    NpcActor* npc(bool arrow) {
        NpcActor* actor = NpcActor::createWithGafConfigFile(m_file, arrow);
        EXPECT_NE(actor, nullptr);
        return actor;
    }
    std::string m_file;
};

TEST_F(NpcActorTest, Actions) {
    NpcActor* actor = npc(false);
    m_scene->addChild(actor);
    EXPECT_TRUE(actor->isNpcActor());
    EXPECT_FALSE(actor->isLeadingActor());
    // Each row pairs a call with the sequence it must select and whether that sequence loops.
    // sleep() takes no loop argument and must play once.
    const std::tuple<std::function<void()>, const char*, bool> actions[] = {
        {[&] { actor->sleep(); }, "s_idle", false},
        {[&] { actor->standby(true); }, "s_wait", true},
        {[&] { actor->trigger(false); }, "s_happy", false},
    };
    // No frame is stepped between the call and the checks, so even the one-shot sequences still
    // count as running.
    for (const auto& [play, sequence, looped] : actions) {
        play();
        EXPECT_EQ(actor->getGafObject()->getCurrentSequenceName(), sequence);
        EXPECT_EQ(actor->getGafObject()->isLooped(), looped);
        EXPECT_TRUE(actor->IsAnimationRunning());
    }
}

TEST_F(NpcActorTest, ArrowBobsAboveTheHead) {
    NpcActor* actor = npc(true);
    m_scene->addChild(actor);
    vl::Sprite* arrow = actor->getArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getParent(), actor);
    EXPECT_EQ(arrow->getLocalZOrder(), 11);
    EXPECT_EQ(arrow->getAnchorPoint(), vl::Vec2(0.5f, 0.f));
    // Half the width across and 100 above the top: 200 / 2 = 100 and 400 + 100 = 500.
    EXPECT_EQ(arrow->getPosition(), vl::Vec2(100.f, 500.f));

    actor->showNpcArrow(true);  // a second call makes no second arrow
    EXPECT_EQ(actor->getArrow(), arrow);
    EXPECT_EQ(actor->getChildrenCount(), 2u);  // the animation and one arrow

    // One bob lasts two seconds: 20 down in the first half second, 40 up in the next second, then
    // 20 down to the start. The tolerance of 1 absorbs frame rounding.
    advance(0.5f);
    EXPECT_NEAR(arrow->getPositionY(), 480.f, 1.f);
    advance(1.0f);
    EXPECT_NEAR(arrow->getPositionY(), 520.f, 1.f);
    advance(0.5f);
    EXPECT_NEAR(arrow->getPositionY(), 500.f, 1.f);

    actor->showNpcArrow(false);
    EXPECT_EQ(actor->getArrow(), nullptr);
    EXPECT_EQ(actor->getChildrenCount(), 1u);
    // Hiding an arrow that is already gone must do nothing.
    actor->showNpcArrow(false);
}

TEST_F(NpcActorTest, PlatformNeedsAParentAndStaysWithIt) {
    NpcActor* actor = npc(false);
    EXPECT_EQ(actor->getArrow(), nullptr);
    // The platform becomes a sibling of the NPC, not its child, so without a parent there is
    // nowhere to put it and the call leaves none behind.
    actor->showNpcBase(true);
    EXPECT_EQ(actor->getBase(), nullptr);  // no parent yet

    vl::Node* layer = vl::Node::create();
    m_scene->addChild(layer);
    layer->addChild(actor, 5);
    actor->setPosition(1000.f, 300.f);
    actor->showNpcBase(true);
    Actor* base = actor->getBase();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->getParent(), layer);
    // One below the NPC's own order of 5, so the platform is drawn behind it.
    EXPECT_EQ(base->getLocalZOrder(), 4);
    // x is the NPC's 1000 plus half its width, 100; y is its 300 lowered by the default offset of
    // 88.
    EXPECT_EQ(base->getPosition(), vl::Vec2(1100.f, 212.f));
    EXPECT_EQ(base->getAnchorPoint(), vl::Vec2(0.5f, 0.f));
    EXPECT_EQ(base->getActorSize(), vl::Size(540.f, 540.f));
    ASSERT_NE(base->getGafObject(), nullptr);
    EXPECT_EQ(base->getGafObject()->getPosition(), vl::Vec2(-140.f, 820.f));
    EXPECT_TRUE(base->IsAnimationRunning());
    EXPECT_TRUE(base->getGafObject()->isLooped());

    // Moving the NPC leaves the platform until it is placed again.
    actor->setPosition(0.f, 0.f);
    EXPECT_EQ(base->getPosition(), vl::Vec2(1100.f, 212.f));
    // Setting the offset places the existing platform afresh from the NPC's current position: 0 +
    // 100 across and 0 - 50 up.
    actor->setBaseVerticalOffset(-50.f);
    EXPECT_EQ(actor->getBase(), base);
    EXPECT_EQ(base->getPosition(), vl::Vec2(100.f, -50.f));
    EXPECT_EQ(layer->getChildrenCount(), 2u);

    actor->showNpcBase(false);
    EXPECT_EQ(actor->getBase(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

TEST_F(NpcActorTest, PlatformOutlivesTheNpc) {
    vl::Node* layer = vl::Node::create();
    m_scene->addChild(layer);
    NpcActor* actor = npc(false);
    layer->addChild(actor);
    actor->showNpcBase(true);
    ASSERT_NE(actor->getBase(), nullptr);
    // From here only the layer is asked, since the NPC may be destroyed once its parent lets go.
    actor->removeFromParent();
    step();
    EXPECT_EQ(layer->getChildrenCount(), 1u);  // the platform stays with the parent
}

}  // namespace
