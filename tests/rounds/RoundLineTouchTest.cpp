#include <gtest/gtest.h>

#include <cmath>

#include "RoundLineFixture.h"
#include "vl/events/EventDispatcher.h"
#include "vl/events/InputRouter.h"
#include "vl/media/DrawNode.h"
#include "vl/ui/ImageView.h"

namespace {

using vl::test::RoundLineFixture;

class RoundLineTouchTest : public RoundLineFixture {};

// The touch is taken away before the finger is lifted, in the three ways the
// system does it. The round lets it go without judging the line, and takes the
// next touch.
TEST_F(RoundLineTouchTest, ATouchTakenAwayReleasesTheRoundForTheNextTouch) {
    enum class Way { Cancel, Background, Transition };
    const struct {
        const char* name;
        Way way;
    } cases[] = {{"cancelled by the system", Way::Cancel},
                 {"the app goes to the background", Way::Background},
                 {"lifted while a transition holds the input", Way::Transition}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openStage(0);
        untilPlayable();
        const std::vector<Group> all = groups();
        const Group& a = all.at(0);
        touchBegin(at(a[0]));
        touchMove(kEmpty);
        frames(1);
        ASSERT_TRUE(round()->getAssistLine()->isVisible());
        vl::EventDispatcher& events = vl::Director::getInstance()->getEventDispatcher();
        switch (c.way) {
            case Way::Cancel:
                touchCancel(kEmpty);
                break;
            case Way::Background:
                vl::Director::getInstance()->getInputRouter().cancelAll();
                break;
            case Way::Transition:
                events.setEnabled(false);
                touchEnd(kEmpty);
                events.setEnabled(true);
                break;
        }
        frames(12);
        EXPECT_EQ(m_stage->getErrorTimes(), 0) << "nothing is judged";
        EXPECT_EQ(round()->getLineElements().size(), 1u) << "the line stays open";
        EXPECT_TRUE(inGroups(a[0]));

        // The next finger continues the line and answers it.
        touchBegin(at(a[1]));
        EXPECT_NE(round()->getActiveTouchId(), -1);
        EXPECT_EQ(round()->getLineElements().size(), 2u);
        touchEnd(at(a[1]));
        ASSERT_TRUE(until([this, &a] { return !inGroups(a[0]); }, 1.f));
        EXPECT_EQ(m_stage->getErrorTimes(), 0);
        EXPECT_EQ(round()->getActiveTouchId(), -1);
    }
}

// Opens the protected steps of the line for a round made by the test.
class ProbeRound : public RoundLine {
public:
    static ProbeRound* make(StageScene* stage) {
        auto* round = new ProbeRound();
        round->initRoundWithIndex(0, stage);
        round->autorelease();
        return round;
    }
    using RoundLine::createLightLine;
    using RoundLine::createLightLineImidately;
};

TEST_F(RoundLineTouchTest, ASegmentOfZeroLengthIsDrawnAtOnceWithoutGrowingForEver) {
    // Two equal elements on one spot.
    openCustomStage(95, "[2]", "[2]", R"([{"posx": 1300, "posy": 700}, {"posx": 1300, "posy": 700}])");
    ProbeRound* probe = ProbeRound::make(m_stage);
    m_stage->getFactorLayer()->addChild(probe);
    const Group g = [probe] {
        Group out;
        for (const auto& [key, elements] : probe->getGroups()) out = elements;
        return out;
    }();
    ASSERT_EQ(g.size(), 2u);
    ASSERT_EQ(g[0]->getParentNode()->getPosition(), g[1]->getParentNode()->getPosition());

    probe->createLightLine(g[0], g[1]);
    ASSERT_TRUE(probe->isSegmentGrowing());
    frames(1);
    EXPECT_FALSE(probe->isSegmentGrowing());
    EXPECT_EQ(probe->getSegmentCursor(), probe->getSegmentEnd());
    ASSERT_EQ(probe->getLineSegments().size(), 1u);
    const vl::Node* segment = probe->getLineSegments().back().get();
    EXPECT_EQ(segment->getContentSize().width, 0.f);
    EXPECT_TRUE(std::isfinite(segment->getRotation()));
    ASSERT_NE(probe->getDotLayer(), nullptr);
    EXPECT_FALSE(probe->getDotLayer()->getTriangleVertices().empty()) << "one dot at the spot";

    // Completing one at once (a second segment starting) ends too.
    probe->createLightLine(g[1], g[0]);
    probe->createLightLine(g[0], g[1]);
    probe->createLightLineImidately();
    EXPECT_TRUE(std::isfinite(probe->getSegmentCursor().x));
    EXPECT_EQ(probe->getLineSegments().size(), 3u);
}

TEST_F(RoundLineTouchTest, AFingerThatDoesNotMoveLaysNoAssistLine) {
    openStage(0);
    untilPlayable();
    const Group a = groups().at(0);
    touchBegin(at(a[0]));
    // The element bobs no more once touched; its own centre is the container's position.
    touchMove(at(a[0]));
    vl::ui::ImageView* assist = round()->getAssistLine();
    ASSERT_NE(assist, nullptr);
    EXPECT_NEAR(assist->getContentSize().width, 0.f, 1e-3f);
    EXPECT_TRUE(std::isfinite(assist->getRotation()));
    EXPECT_EQ(assist->getContentSize().height, 50.f);
    // Dragged away, it reaches the finger.
    touchMove(kEmpty);
    const vl::Vec2 s = a[0]->getParentNode()->getPosition();
    const vl::Vec2 q = round()->convertToNodeSpace(kEmpty);
    EXPECT_NEAR(assist->getContentSize().width, s.distance(q), 1e-2f);
    EXPECT_NEAR(assist->getRotation(), -std::atan2(q.y - s.y, q.x - s.x) * 180.f / 3.141592653f, 1e-3f);
    // Lifted, it shrinks to nothing in 0.15 s and hides.
    touchEnd(kEmpty);
    frames(5);
    EXPECT_GT(assist->getContentSize().width, 0.f);
    frames(5);
    EXPECT_EQ(assist->getContentSize().width, 0.f);
    EXPECT_FALSE(assist->isVisible());
    // A new drag right after a lift is not cut short by the shrink.
    touchBegin(at(a[0]));
    frames(3);
    touchEnd(kEmpty);
    touchBegin(at(a[0]));
    touchMove(kEmpty);
    frames(15);
    EXPECT_TRUE(assist->isVisible());
    EXPECT_NEAR(assist->getContentSize().width, s.distance(q), 1e-2f);
}

// Every 8 s an element still to be answered pulls a face, never one on the line.
TEST_F(RoundLineTouchTest, GrimacesSkipTheElementsOnTheLine) {
    openStage(0);
    untilPlayable();
    const Group a = groups().at(0);
    touchBegin(at(a[0]));
    touchEnd(kEmpty);  // a[0] stays on the open line
    ASSERT_EQ(round()->getLineElements().size(), 1u);
    std::vector<_ElementLineUnit*> all;
    for (const Group& g : groups()) all.insert(all.end(), g.begin(), g.end());
    const auto grimacing = [&all] {
        std::vector<const _ElementLineUnit*> out;
        for (const _ElementLineUnit* e : all) {
            if (e->getFace()->getAnimRunning("guilian")) out.push_back(e);
        }
        return out;
    };
    for (int tick = 1; tick <= 3; ++tick) {
        SCOPED_TRACE(tick);
        ASSERT_TRUE(until([&] { return !grimacing().empty(); }, 8.5f));
        const auto faces = grimacing();
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_NE(faces[0], a[0]);
        EXPECT_EQ(played("guilian"), static_cast<std::size_t>(tick));
        // The grimace ends in the idle loop.
        ASSERT_TRUE(until([&] { return grimacing().empty(); }, 2.f));
        EXPECT_TRUE(faces[0]->getFace()->getAnimRunning("daiji"));
    }
    EXPECT_TRUE(a[0]->getFace()->getAnimRunning("chenggong"));
}

}  // namespace
