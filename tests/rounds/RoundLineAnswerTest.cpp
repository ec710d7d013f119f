/*
 * Plays rounds of type 1 with simulated fingers and checks how lines are answered, failed, left
 * open and cleared away, and when the round reports progress and completion. A test opens a stage,
 * steps until touch is open, takes the groups still to be answered and touches their elements. An
 * answered or failed group leaves the round's list, and the tests use this to find the moment of
 * an answer. Later events are then timed against that moment on the fixture's clock. Tests that
 * check reports call countReports before they touch anything.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RoundLineFixture.h"
#include "vl/base/RefPtr.h"
#include "vl/media/DrawNode.h"

namespace {

using vl::test::RoundLineFixture;

// Adds the times that the answers are measured with. The explosion lengths are read from the
// animation file, so the expected times follow the art.
class RoundLineAnswerTest : public RoundLineFixture {
protected:
    // Explosion timings of the pack (the same for every colour).
    static float bompSeconds() {
        // The length is the number of frames, both ends included, over the frame rate: frames 10
        // to 39 at 30 a second give 30 / 30 = 1 s. A missing file or sequence gives 0, which would
        // show as an expected time that is too short.
        return sequenceSeconds("res/stage/common/GD-TX-baozha-01/GD-TX-baozha-01.gaf", "bomp");
    }
    static float moveSeconds() {
        return sequenceSeconds("res/stage/common/GD-TX-baozha-01/GD-TX-baozha-01.gaf", "move");
    }
    // Steps until the group of `element` is no longer to be answered; the time it left.
    float untilAnswered(const _ElementLineUnit* element) {
        // A fatal assertion needs a function that returns void, so this one only records a
        // failure. After a time-out the value returned is the end of the wait, not the time of an
        // answer.
        EXPECT_TRUE(until([&] { return !inGroups(element); }, 3.f));
        return m_clock;
    }
    // Events are noticed between steps, so a measured time can be some frames off; three frames
    // are allowed.
    static constexpr float kSlack = 3.f * kFrame;
};

TEST_F(RoundLineAnswerTest, ACleanRoundReportsProgressOnceAndEndsTwoAndAHalfSecondsAfterItsLastAnswer) {
    openStage(0);
    untilPlayable();
    countReports();
    // These are copies of the lists, so they still name a group's elements after the round has
    // dropped the group.
    const std::vector<Group> all = groups();
    ASSERT_EQ(all.size(), 2u);
    for (const Group& g : all) {
        for (const _ElementLineUnit* e : g) EXPECT_EQ(e->getTotal(), 2);
    }
    ASSERT_TRUE(m_stage->isClockRunning());

    drawLine(all[0]);
    // Lifting the finger need not answer the line at once, since its last segment may still be
    // growing. The answer is therefore waited for.
    untilAnswered(all[0][0]);
    EXPECT_TRUE(m_stage->isClockRunning()) << "a group is still to be answered";
    seconds(1.f);
    drawLine(all[1]);
    // Both reports are measured from this moment: progress 0.5 s after it and completion 2 s after
    // the progress.
    const float answered = untilAnswered(all[1][0]);
    EXPECT_FALSE(m_stage->isClockRunning()) << "the last answer stops the clock";
    EXPECT_EQ(played("daui.mp3"), 2u);
    EXPECT_EQ(played("win_chongwu.mp3"), 1u);

    ASSERT_TRUE(until([this] { return m_completeCount > 0; }, 5.f));
    EXPECT_EQ(m_progressCount, 1);
    EXPECT_NEAR(m_progressAt - answered, 0.5f, kSlack);
    EXPECT_NEAR(m_completeAt - answered, 2.5f, kSlack);
    EXPECT_EQ(round()->getRoundState(), 2);
    EXPECT_EQ(m_stage->getErrorTimes(), 0);
    EXPECT_FALSE(isPlayable()) << "the round ended its touch";
    // Waits longer than the whole ending took, so a second report would be counted.
    seconds(3.f);
    EXPECT_EQ(m_completeCount, 1);
    EXPECT_EQ(m_progressCount, 1);
}

TEST_F(RoundLineAnswerTest, ACorrectLineStaysUntilItsGroupExplodesHalfASecondLater) {
    openStage(0);
    untilPlayable();
    countReports();
    // A copy, not a reference: groups() returns a temporary, and a reference into it would dangle
    // after this line.
    const Group g = groups().at(0);
    drawLine(g);
    const float answered = untilAnswered(g[0]);
    RoundLine* r = round();
    // The round gives up its current line as soon as the group is answered and keeps the graphics
    // in a retired list. That leaves the line state empty for the next group while the old line is
    // still on screen.
    EXPECT_TRUE(r->getLineElements().empty());
    EXPECT_TRUE(r->getLineSegments().empty());
    EXPECT_EQ(r->getDotLayer(), nullptr);
    ASSERT_EQ(r->getRetiredLineCount(), 1u);

    // The retired graphics are still children of the round.
    std::vector<vl::RefPtr<vl::Node>> lineNodes;  // held: removed, they may be destroyed
    for (vl::Node* child : r->getChildren()) {
        if (dynamic_cast<vl::DrawNode*>(child) != nullptr) lineNodes.emplace_back(child);
    }
    ASSERT_EQ(lineNodes.size(), 1u) << "one dot layer on screen";
    for (const _ElementLineUnit* e : g) {
        EXPECT_NE(e->getHighedLight(), nullptr);
        EXPECT_TRUE(e->getParentNode()->isVisible());
    }

    // The element's container is hidden when its explosion starts, so this wait ends at that
    // moment.
    ASSERT_TRUE(until([&] { return !g[0]->getParentNode()->isVisible(); }, 1.f));
    EXPECT_NEAR(m_clock - answered, 0.5f, kSlack);
    EXPECT_EQ(r->getRetiredLineCount(), 0u);
    EXPECT_EQ(lineNodes[0]->getParent(), nullptr) << "the dots went with the explosions";
    // One explosion is in the air for each of the group's two elements.
    EXPECT_EQ(r->getFlyingCount(), 2);
    for (const _ElementLineUnit* e : g) EXPECT_FALSE(e->getParentNode()->isVisible());
    EXPECT_EQ(played("PPB.mp3"), 2u);

    ASSERT_TRUE(until([&] { return r->getFlyingCount() == 0; }, 5.f));
    // The count drops to zero after the half-second wait, the burst and the flight, one after the
    // other.
    EXPECT_NEAR(m_clock - answered, 0.5f + bompSeconds() + moveSeconds(), kSlack);
    EXPECT_EQ(m_completeCount, 0) << "another group is left";
}

TEST_F(RoundLineAnswerTest, ASpoiledRoundEndsWhenItsLastExplosionHasFlownOffWithoutProgress) {
    openStage(0);
    untilPlayable();
    countReports();
    const std::vector<Group> all = groups();
    const Group& a = all.at(0);
    const Group& b = all.at(1);

    // A line of a is left open, then an element of b is touched.
    touchBegin(at(a[0]));
    // A lift over empty space leaves the line open with one element, which is the state the next
    // touch has to spoil.
    touchEnd(kEmpty);
    ASSERT_EQ(round()->getLineElements().size(), 1u);
    touchBegin(at(b[0]));
    // Checked without a step in between: the failure happens inside the touch itself, and the same
    // touch goes on to start a line on b.
    EXPECT_EQ(m_stage->getErrorTimes(), 1);
    EXPECT_EQ(played("dacuo.mp3"), 1u);
    // A mistake sets the state to 0, where clean play shows 1. It stays the mark of a round that
    // earns no progress.
    EXPECT_EQ(round()->getRoundState(), 0);
    EXPECT_FALSE(inGroups(a[0])) << "the open line's whole group is gone";
    for (const _ElementLineUnit* e : a) {
        EXPECT_EQ(e->getHighedLight(), nullptr);
        EXPECT_TRUE(e->getFace()->getAnimRunning("shibai"));
    }
    ASSERT_EQ(round()->getLineElements().size(), 1u);
    EXPECT_EQ(round()->getLineElements()[0], b[0]) << "the touch starts a new line";
    EXPECT_NE(b[0]->getHighedLight(), nullptr);

    // The finger that failed a is still down, so it simply goes on to complete b.
    touchMove(at(b[1]));
    touchEnd(at(b[1]));
    const float answered = untilAnswered(b[0]);
    ASSERT_TRUE(until([this] { return m_completeCount > 0; }, 6.f));
    // The end follows the explosions here and not the fixed 2.5 s of a clean round.
    EXPECT_NEAR(m_completeAt - answered, 0.5f + bompSeconds() + moveSeconds(), kSlack);
    EXPECT_EQ(m_progressCount, 0);
    EXPECT_EQ(round()->getFlyingCount(), 0);
    seconds(3.f);
    EXPECT_EQ(m_completeCount, 1);
}

// Where the finger is lifted with a line of one element open, and with it
// what happens to the line.
TEST_F(RoundLineAnswerTest, LiftingOverAnotherGroupFailsTheLineElsewhereItStaysOpen) {
    enum class Over { OtherGroup, Empty, OwnUnjoined, Itself };
    // Every case starts the same line and differs in the place of the lift. A lift over another
    // group is the one that fails.
    const struct {
        const char* name;
        Over over;
        bool fails;
    } cases[] = {
        {"over an element of another group", Over::OtherGroup, true},
        {"over empty space", Over::Empty, false},
        {"over an unjoined element of its own group", Over::OwnUnjoined, false},
        {"over the element it started on", Over::Itself, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh stage for each case, as a failed line removes its group and raises the error
        // count.
        openStage(0);
        untilPlayable();
        const std::vector<Group> all = groups();
        const Group& a = all.at(0);
        const Group& b = all.at(1);
        const vl::Vec2 lift = c.over == Over::OtherGroup    ? at(b[0])
                              : c.over == Over::Empty       ? kEmpty
                              : c.over == Over::OwnUnjoined ? at(a[1])
                                                            : at(a[0]);
        touchBegin(at(a[0]));
        // Moving over another group's element draws nothing.
        touchMove(at(b[0]));
        EXPECT_EQ(round()->getLineElements().size(), 1u);
        EXPECT_TRUE(round()->getLineSegments().empty());
        EXPECT_FALSE(round()->isSegmentGrowing());
        touchEnd(lift);
        // The table's flag decides the checks below: a failed line costs one error and its whole
        // group, an open line costs nothing and keeps its element.
        EXPECT_EQ(m_stage->getErrorTimes(), c.fails ? 1 : 0);
        EXPECT_EQ(inGroups(a[0]), !c.fails);
        EXPECT_TRUE(inGroups(b[0]));
        EXPECT_EQ(round()->getLineElements().size(), c.fails ? 0u : 1u);
        EXPECT_EQ(round()->getRetiredLineCount(), 0u) << "a failed line goes at once";
        EXPECT_EQ(round()->getActiveTouchId(), -1);
        if (c.fails) {
            EXPECT_EQ(a[0]->getHighedLight(), nullptr);
            continue;
        }
        // The open line goes on: touching the unjoined element links it to
        // the line, and the full line is answered on the lift.
        touchBegin(at(a[1]));
        // The link is made on the touch, without a move: the element has joined while its segment
        // is still being drawn.
        EXPECT_TRUE(round()->isSegmentGrowing());
        EXPECT_EQ(round()->getLineElements().size(), 2u);
        touchEnd(at(a[1]));
        untilAnswered(a[0]);
        EXPECT_EQ(m_stage->getErrorTimes(), 0);
    }
}

TEST_F(RoundLineAnswerTest, TouchingAnElementAlreadyOnTheLineContinuesTheLineFromIt) {
    openStage(1);  // two groups of three
    untilPlayable();
    const Group a = groups().at(0);
    ASSERT_EQ(a.size(), 3u);
    touchBegin(at(a[0]));
    touchMove(at(a[1]));
    touchEnd(kEmpty);
    // The segment goes on growing after the lift. Waiting for it here makes sure that the later
    // check for no growth speaks of the second touch.
    ASSERT_TRUE(until([this] { return !round()->isSegmentGrowing(); }, 1.f));
    ASSERT_EQ(round()->getLineElements().size(), 2u);
    ASSERT_EQ(round()->getLineSegments().size(), 1u);
    EXPECT_EQ(round()->getCurrentElement(), a[1]);

    // Touching an element of the line moves the current element back from a[1] to a[0] and draws
    // nothing. The line then branches: one segment runs from a[0] to a[1], the other from a[0] to
    // a[2].
    touchBegin(at(a[0]));
    EXPECT_EQ(round()->getLineSegments().size(), 1u) << "nothing new is drawn";
    EXPECT_FALSE(round()->isSegmentGrowing());
    EXPECT_EQ(round()->getCurrentElement(), a[0]);
    touchMove(at(a[2]));
    ASSERT_EQ(round()->getLineSegments().size(), 2u);
    EXPECT_EQ(round()->getLineSegments().back()->getPosition(), a[0]->getParentNode()->getPosition())
        << "the new segment starts at the touched element";
    touchEnd(at(a[2]));
    untilAnswered(a[0]);
    EXPECT_EQ(m_stage->getErrorTimes(), 0);
}

TEST_F(RoundLineAnswerTest, ASecondFingerIsIgnoredWhileTheFirstIsDown) {
    openStage(0);
    untilPlayable();
    const std::vector<Group> all = groups();
    const Group& a = all.at(0);
    const Group& b = all.at(1);
    touchBegin(at(a[0]), 0);
    touchBegin(at(b[0]), 1);
    // Finger 1 does two things that would count if it were heeded: it moves over a[1], which would
    // join the line, and lifts over b[0], which would fail it.
    touchMove(at(a[1]), 1);
    touchEnd(at(b[0]), 1);
    EXPECT_EQ(m_stage->getErrorTimes(), 0);
    ASSERT_EQ(round()->getLineElements().size(), 1u);
    // The round still follows finger 0, so the moves below can finish the line.
    EXPECT_EQ(round()->getActiveTouchId(), 0);
    EXPECT_EQ(b[0]->getHighedLight(), nullptr);

    touchMove(at(a[1]), 0);
    touchEnd(at(a[1]), 0);
    untilAnswered(a[0]);
    // With the first finger up, another finger plays.
    touchBegin(at(b[0]), 1);
    // The test asks that some finger is being followed, not which id the round stores for it.
    EXPECT_NE(round()->getActiveTouchId(), -1);
    EXPECT_EQ(round()->getLineElements().size(), 1u);
}

TEST_F(RoundLineAnswerTest, TheLastGroupCannotBeFailedByATouch) {
    openStage(0);
    untilPlayable();
    countReports();
    const std::vector<Group> all = groups();
    const Group& a = all.at(0);
    const Group& b = all.at(1);
    // Read while the element is still in place, since the point is touched again after its
    // explosion.
    const vl::Vec2 gone = at(a[0]);
    drawLine(a);
    untilAnswered(a[0]);
    seconds(3.f);  // a's explosions have flown off

    // Where a's elements were, nothing can be hit any more.
    touchBegin(gone);
    touchEnd(gone);
    EXPECT_TRUE(round()->getLineElements().empty());
    touchBegin(at(b[0]));
    // With a still there, a lift at this point would fail the line on b. The group is gone, so the
    // lift counts as one over empty space.
    touchMove(gone);
    touchEnd(gone);
    EXPECT_EQ(m_stage->getErrorTimes(), 0);
    EXPECT_EQ(round()->getRoundState(), 1);
    EXPECT_EQ(round()->getLineElements().size(), 1u) << "the line stays open";
    // Starts on b[0], which is already on the open line, so this continues that line and does not
    // begin a second one.
    drawLine({b[0], b[1]});
    untilAnswered(b[0]);
    ASSERT_TRUE(until([this] { return m_completeCount > 0; }, 4.f));
    EXPECT_EQ(m_progressCount, 1);
}

TEST_F(RoundLineAnswerTest, AGroupOfOneIsAnsweredByTouchingIt) {
    openStage(3);  // groups of two, one and three
    untilPlayable();
    // Built by a function called on the spot, so that the filtered list can be const.
    const std::vector<Group> ones = [this] {
        std::vector<Group> out;
        for (const Group& g : groups()) {
            if (g.size() == 1) out.push_back(g);
        }
        return out;
    }();
    ASSERT_EQ(ones.size(), 1u);
    _ElementLineUnit* lone = ones[0][0];
    EXPECT_EQ(lone->getTotal(), 1);
    // The single touch already fills the line, since the group's total is 1. The face and the
    // highlight show this before the finger is lifted.
    touchBegin(at(lone));
    EXPECT_EQ(round()->getLineElements().size(), 1u);
    EXPECT_NE(lone->getHighedLight(), nullptr);
    EXPECT_TRUE(lone->getFace()->getAnimRunning("chenggong"));
    touchEnd(at(lone));
    // Needs no wait, because a line of one element has no segment that could still be growing.
    EXPECT_FALSE(inGroups(lone)) << "answered on the lift";
    EXPECT_EQ(played("daui.mp3"), 1u);
    EXPECT_EQ(round()->getGroups().size(), 2u);
}

TEST_F(RoundLineAnswerTest, LiftingWhileTheLastSegmentGrowsAnswersWhenItIsDrawn) {
    openStage(0);
    untilPlayable();
    const Group a = groups().at(0);
    touchBegin(at(a[0]));
    touchMove(at(a[1]));
    touchEnd(at(a[1]));
    EXPECT_TRUE(inGroups(a[0])) << "not yet: the segment is still growing";
    EXPECT_TRUE(round()->isSegmentGrowing());
    int drawnFrame = -1;
    int answeredFrame = -1;
    // Steps one frame at a time and notes the first frame of each event, with -1 for not seen yet.
    // The limit of 60 frames ends the loop if the answer does not come.
    for (int frame = 1; frame <= 60 && answeredFrame < 0; ++frame) {
        frames(1);
        if (drawnFrame < 0 && !round()->isSegmentGrowing()) drawnFrame = frame;
        if (!inGroups(a[0])) answeredFrame = frame;
    }
    ASSERT_GT(drawnFrame, 0);
    // Equality is meant: the answer falls on the frame in which the segment is finished, neither
    // before it nor one frame later.
    EXPECT_EQ(answeredFrame, drawnFrame);
    EXPECT_EQ(m_stage->getErrorTimes(), 0);
}

}  // namespace
