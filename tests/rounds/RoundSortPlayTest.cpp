/*
 * Plays whole shape-sorting rounds by touch and checks what the player sees, what the stage is
 * told and when the round ends. A test opens a custom stage, waits for untilPlayable, calls
 * countReports if it counts progress or completion, then drags elements and advances the clock
 * until the round has reacted. An answered element stays in live() until it arrives in its bottle
 * or explodes, so isLive turning false is the usual sign of the end of its journey. Later tests
 * cover the time-out, the demonstration, the background and a full run through the stages of type
 * 2.
 */
#include <algorithm>
#include <set>

#include "RoundSortFixture.h"
#include "app/AppDelegate.h"

namespace vl::test {
namespace {

using SortPlay = RoundSortFixture;

// Column boxes of the round, by column.
Rect columnRect(int column) { return {645.f + 550.f * static_cast<float>(column), 600.f, 550.f, 800.f}; }
const Size kFaceSize{240.f, 240.f};  // the pack's expression actors

// Bottle i belongs to element i by key, while its place on the screen comes from getBottleSlots.
// The two sets prove that no column and no slot is used twice.
TEST_F(SortPlay, OpensWithThreeFloatingElementsUnderThreeKeyedBottles) {
    openCustomStage(90, {});
    untilPlayable();
    RoundSort* r = round();
    ASSERT_EQ(live().size(), 3u);
    ASSERT_EQ(r->getBottles().size(), 3u);
    std::set<int> columns, slots;
    for (std::size_t i = 0; i < 3; ++i) {
        const _ElementSortUnit* e = live()[i];
        columns.insert(e->getRectIndex());
        slots.insert(r->getBottleSlots()[i]);
        EXPECT_EQ(r->getBottles()[i]->getUserData(), e->getColor()) << "bottle i is keyed by element i's colour";
        EXPECT_EQ(e->getImage()->getUserData(), e->getColor());
        ASSERT_NE(e->getImage()->getPhysicsBody(), nullptr);
        EXPECT_TRUE(SortPhysics::isContained(columnRect(e->getRectIndex()), e->getImage()->getPosition(), kFaceSize));
        EXPECT_NEAR(r->getBottles()[i]->getPositionY(), -265.f + RoundSort::kBottleRise, 0.5f) << "risen into view";
    }
    EXPECT_EQ(columns.size(), 3u);
    EXPECT_EQ(slots.size(), 3u);
    // The gauge's 670 is shared among all six elements of the stage, not the three that float at
    // the start: about 111.67 for each.
    EXPECT_NEAR(m_stage->getProgressStep(), 670.f / 6.f, 1e-3f);
    EXPECT_TRUE(m_stage->isClockRunning());
}

TEST_F(SortPlay, FloatingElementsStayInTheirColumnsForAMinute) {
    openCustomStage(90, {});
    untilPlayable();
    const auto elements = live();
    // 60 * 60 frames are one minute. Nothing is dropped, so the list taken before the loop stays
    // valid throughout.
    for (int f = 0; f < 60 * 60; ++f) {
        frames(1);
        for (const _ElementSortUnit* e : elements) {
            // The outline is 216 across at most; the box allows the centre within 550 - 216.
            const Vec2 p = e->getImage()->getPosition();
            const Rect column = columnRect(e->getRectIndex());
            // 104 and 108 are half of the 208 x 216 outline. In column 0 the centre may therefore
            // lie between 749 and 1091 in x and between 708 and 1292 in y, give or take half a
            // unit.
            ASSERT_TRUE(p.x - 104.f >= column.getMinX() - 0.5f && p.x + 104.f <= column.getMaxX() + 0.5f &&
                        p.y - 108.f >= column.getMinY() - 0.5f && p.y + 108.f <= column.getMaxY() + 0.5f)
                << "frame " << f << " at " << p.x << ", " << p.y;
            const Vec2 v = e->getImage()->getPhysicsBody()->getVelocity();
            // Both parts of the velocity start at 10, so the speed is about 14.14. Bounces may
            // turn it but mustn't use it up.
            ASSERT_NEAR(std::hypot(v.x, v.y), std::hypot(10.f, 10.f), 0.05f) << "frame " << f;
        }
    }
}

// The centre is dropped at x = 1135, so the face reaches 1255, 60 past the edge at 1195. At 25 a
// second the way back takes 60 / 25 = 2.4 s, or 144 frames. The height of 1000 is the column's
// centre, so the drift runs along x alone.
TEST_F(SortPlay, DropHalfOutsideDriftsBackAt25AndStopsOnTheFirstFrameInside) {
    openCustomStage(90, {});
    untilPlayable();
    _ElementSortUnit* e = inColumn(0);
    ASSERT_NE(e, nullptr);
    // Let go with the right half of the face 60 past the column's right edge.
    drag(e, {1195.f - 120.f + 60.f, 1000.f});
    PhysicsBody* body = e->getImage()->getPhysicsBody();
    ASSERT_TRUE(e->getIsOpenBack());
    // A drifting element changes from category 1 to a mask of its own and collides with that mask
    // alone, so the column walls and the other floating elements don't hold it up.
    EXPECT_EQ(body->getCategoryBitmask(), 2u);
    EXPECT_EQ(body->getCollisionBitmask(), 2u);
    bool wasInside = false;
    int driftFrames = 0;
    for (int f = 0; f < 600 && e->getIsOpenBack(); ++f) {
        const float x = e->getImage()->getPositionX();
        frames(1);
        // wasInside comes from the frame before. The round may need one frame to see that the face
        // is inside, but not two.
        if (wasInside && e->getIsOpenBack()) {
            ADD_FAILURE() << "still drifting a frame after all four corners were inside";
            break;
        }
        if (e->getIsOpenBack()) {
            EXPECT_NEAR(x - e->getImage()->getPositionX(), 25.f / 60.f, 1e-3f) << "25 a second, frame " << f;
            ++driftFrames;
        }
        wasInside = SortPhysics::isContained(columnRect(0), e->getImage()->getPosition(), kFaceSize);
    }
    EXPECT_FALSE(e->getIsOpenBack());
    EXPECT_NEAR(static_cast<float>(driftFrames) / 60.f, 60.f / 25.f, 0.1f);
    EXPECT_EQ(body->getCategoryBitmask(), 1u);
    // Floating starts again at the usual (10, -10), whatever the direction of the drift was.
    EXPECT_NEAR(body->getVelocity().x, 10.f, 1e-3f);
    EXPECT_NEAR(body->getVelocity().y, -10.f, 1e-3f);
    EXPECT_EQ(m_stage->getErrorTimes(), 0) << "empty space is no answer";
    EXPECT_EQ(round()->getAnsweredCount(), 0);
}

TEST_F(SortPlay, DropInAnotherColumnDriftsHomeThroughTheColumnBoxes) {
    openCustomStage(90, {});
    untilPlayable();
    _ElementSortUnit* e = inColumn(0);
    _ElementSortUnit* other = inColumn(2);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(other, nullptr);
    drag(e, at(other));  // right onto the element floating in column 2
    ASSERT_TRUE(e->getIsOpenBack());
    // Column 2 allows a centre up to 2295 - 104 = 2191, and the face is home in column 0 at 1075.
    // That is at most 1116 units, about 45 s at 25 a second, which leaves a margin below 60 s.
    ASSERT_TRUE(until([&] { return !e->getIsOpenBack(); }, 60.f)) << "never came home";
    EXPECT_TRUE(SortPhysics::isContained(columnRect(0), e->getImage()->getPosition(), kFaceSize));
    seconds(20.f);
    // The drift ends by the 240 face, but the bouncing goes by the 208 x 216 outline. The face may
    // then stick out by up to 16 at the sides and 12 at top or bottom, so the smaller size is the
    // right one here.
    EXPECT_TRUE(SortPhysics::isContained(columnRect(0), e->getImage()->getPosition(), {208.f, 216.f}))
        << "bounces inside its own box again";
    EXPECT_TRUE(SortPhysics::isContained(columnRect(2), other->getImage()->getPosition(), {208.f, 216.f}));
}

// The masks go round in a ring of three, so the fourth drift gets 2 again. That drop takes the
// element of column 0 while it is still drifting from the first, which shows that a drifting
// element can be picked up and gets a fresh mask.
TEST_F(SortPlay, SecondDriftsGetTheNextMasks) {
    openCustomStage(90, {});
    untilPlayable();
    std::vector<std::uint32_t> masks;
    for (int column : {0, 1, 2, 0}) {
        _ElementSortUnit* e = inColumn(column);
        ASSERT_NE(e, nullptr);
        // With the centre at 500 the face spans 380 to 620 and crosses the column's lower edge at
        // 600, so it isn't contained and has to drift.
        drag(e, {at(e).x, 500.f});  // below the column, above the bottles
        masks.push_back(e->getImage()->getPhysicsBody()->getCategoryBitmask());
        frames(1);
    }
    EXPECT_EQ(masks, (std::vector<std::uint32_t>{2, 4, 8, 2}));
}

TEST_F(SortPlay, CorrectDropJumpsInRestsOnTheWallsAndIsReplaced) {
    openCustomStage(90, {});
    untilPlayable();
    countReports();
    _ElementSortUnit* e = live()[0];
    const int column = e->getRectIndex();
    const int bottle = bottleWithKey(e->getImage()->getUserData());
    ASSERT_GE(bottle, 0);
    const int slot = slotOf(bottle);
    // The sound may have been played before, so the count is compared with this starting value.
    const std::size_t feiru = played("feiru");
    ASSERT_TRUE(dropCorrect(e));
    EXPECT_EQ(m_progressCount, 1) << "each correct element raises the gauge";
    EXPECT_EQ(played("feiru"), feiru + 1);
    EXPECT_EQ(e->getImage()->getPhysicsBody(), nullptr) << "the floating body goes before the jump";
    ASSERT_TRUE(until([&] { return !isLive(e); }, 2.f));
    EXPECT_NEAR(e->getImage()->getScale(), 0.3f, 1e-3f);
    EXPECT_EQ(e->getImage()->getLocalZOrder(), 5) << "behind the glass";
    // The jump runs without a body; on arrival the element gets a new one, this time with gravity,
    // to fall onto the glass walls.
    ASSERT_NE(e->getImage()->getPhysicsBody(), nullptr);
    EXPECT_TRUE(e->getImage()->getPhysicsBody()->isGravityEnabled());
    EXPECT_EQ(round()->getCreatedCount(), 4);
    ASSERT_NE(live().back()->getRectIndex(), -1);
    EXPECT_EQ(live().back()->getRectIndex(), column) << "the replacement drops into the emptied column";

    seconds(3.f);
    // Two positions 3 s apart that agree within 1 unit show that the element has come to rest and
    // isn't just slow.
    const Vec2 rest = e->getImage()->getPosition();
    seconds(3.f);
    EXPECT_NEAR(e->getImage()->getPositionX(), rest.x, 1.f);
    EXPECT_NEAR(e->getImage()->getPositionY(), rest.y, 1.f) << "it rests";
    // On the bottom wall of the glass it went into, inside the screen.
    const Vec2 mouth = round()->getBottleMouthPos(slot);
    EXPECT_NEAR(rest.x, mouth.x, 140.f);
    // The bottle carries its walls up with it, so the expected band of 10 to 80 moves by the same
    // amount as the rise.
    const float lift = RoundSort::kBottleRise - 400.f;  // higher than with a rise of 400
    EXPECT_GT(rest.y, 10.f + lift);
    EXPECT_LT(rest.y, 80.f + lift);
    ASSERT_EQ(round()->getBottleContents(slot).size(), 1u);
    EXPECT_EQ(round()->getBottleContents(slot)[0], e);
}

TEST_F(SortPlay, ABottleNeverShowsTwoRestingElements) {
    Custom c;
    c.colours = "[3]";  // every bottle takes every element: all drops go to one bottle
    c.shapes = "[1, 1, 1]";
    openCustomStage(91, c);
    untilPlayable();
    const int slot = slotOf(0);
    std::vector<_ElementSortUnit*> dropped;
    std::vector<RefPtr<Node>> images;  // held here, to look at them once the round let go
    for (int k = 0; k < 3; ++k) {
        _ElementSortUnit* e = nullptr;
        // The assignment inside the condition keeps the element found. Each pass takes another
        // column, 0, 1 and then 2.
        ASSERT_TRUE(until([&] { return (e = inColumn(k % 3)) != nullptr; }, 3.f));
        images.emplace_back(e->getImage());
        drag(e, bottlePoint(0));
        dropped.push_back(e);
        ASSERT_TRUE(until(
            [&] {
                // Checked on each poll: during a jump the bottle may list the resting element and
                // the arriving one, but no third.
                EXPECT_LE(round()->getBottleContents(slot).size(), 2u);
                return !isLive(e);
            },
            2.f));
        EXPECT_EQ(round()->getBottleContents(slot).size(), 1u) << "the older one leaves as the new one arrives";
        if (k > 0) {
            const Node* older = images[static_cast<std::size_t>(k) - 1].get();
            // The older image is out of the contents list at once but stays in the scene while it
            // shrinks, so list and picture are checked apart.
            EXPECT_NE(older->getParent(), nullptr);
            seconds(0.2f + 2 * kFrame);
            EXPECT_EQ(older->getParent(), nullptr) << "shrunk away in 0.2 s, drop " << k;
        }
        seconds(1.f);
    }
    EXPECT_EQ(round()->getBottleContents(slot).size(), 1u);
    EXPECT_EQ(round()->getBottleContents(slot)[0], dropped.back());
    EXPECT_EQ(images[0]->getParent(), nullptr) << "the older ones are gone";
    EXPECT_EQ(images[1]->getParent(), nullptr);
    EXPECT_NE(images[2]->getParent(), nullptr);
}

TEST_F(SortPlay, WrongDropCountsOneErrorExplodesAndIsReplaced) {
    openCustomStage(90, {});
    untilPlayable();
    countReports();
    _ElementSortUnit* e = live()[0];
    const int column = e->getRectIndex();
    const int bottle = bottleWithKey(e->getImage()->getUserData(), false);
    ASSERT_GE(bottle, 0);
    // Read by slot before the drop; the surprised element is later expected 400 above this point.
    const Vec2 mouth = round()->getBottleMouthPos(slotOf(bottle));
    const RefPtr<Node> image(e->getImage());  // to see it after the round has let it go
    ASSERT_TRUE(dropWrong(e));
    EXPECT_EQ(m_stage->getErrorTimes(), 1);
    EXPECT_EQ(m_progressCount, 0);
    EXPECT_EQ(round()->getAnsweredCount(), 1);
    seconds(0.55f);
    EXPECT_NEAR(e->getImage()->getPositionX(), mouth.x, 1.f) << "above the wrong bottle";
    EXPECT_NEAR(e->getImage()->getPositionY(), mouth.y + 400.f, 1.f);
    // The replacement comes when the element reaches its place above the wrong bottle, well before
    // the explosion. Both are in the live list for a while, with the newer one last.
    EXPECT_EQ(round()->getCreatedCount(), 4) << "replaced on arrival";
    EXPECT_EQ(live().back()->getRectIndex(), column);
    ASSERT_TRUE(until([&] { return !e->getImage()->isVisible(); }, 5.f)) << "the surprise ends in an explosion";
    EXPECT_FALSE(isLive(e));
    // From here on the test looks at the held image alone, since the round may have let the
    // element go.
    ASSERT_TRUE(until([&] { return image->getParent() == nullptr; }, 5.f)) << "gone after the bomp";
    EXPECT_EQ(m_stage->getErrorTimes(), 1) << "one error for one drop";
    // The element can't be dragged again on its way.
    EXPECT_EQ(round()->getAnsweredCount(), 1);
}

// Three elements float at the start and the first three arrivals bring one more each, which makes
// six; the last three arrivals bring none.
TEST_F(SortPlay, ExactlyTheStagesElementCountThenTheEnd) {
    openCustomStage(90, {});
    untilPlayable();
    countReports();
    std::set<int> serials;
    float lastArrival = -1.f;
    for (int answered = 0; answered < 6; ++answered) {
        _ElementSortUnit* e = nullptr;
        ASSERT_TRUE(until(
            [&] {
                for (_ElementSortUnit* l : live()) {
                    if (l->getImage()->getPhysicsBody() != nullptr && l->getImage()->getPhysicsBody()->isEnabled()) {
                        e = l;
                        return true;
                    }
                }
                return false;
            },
            3.f));
        // Serial numbers are collected so that six different elements are proven, not one counted
        // several times.
        serials.insert(e->getElementUserData());
        ASSERT_TRUE(dropCorrect(e));
        ASSERT_TRUE(until([&] { return !isLive(e); }, 2.f));
        lastArrival = m_clock;
    }
    EXPECT_EQ(round()->getCreatedCount(), 6);
    EXPECT_TRUE(live().empty()) << "no replacement past the count";
    EXPECT_EQ(serials.size(), 6u);
    EXPECT_EQ(m_progressCount, 6);
    EXPECT_FALSE(m_stage->isClockRunning()) << "the clock stops with the last answer";
    ASSERT_TRUE(until([&] { return round()->getCelebrationCount() > 0; }, 3.f));
    // Both moments are seen by polling once a frame, hence the tolerance of two frames.
    EXPECT_NEAR(m_clock - lastArrival, 1.5f, 2 * kFrame) << "the end 1.5 s after the last correct arrival";
    EXPECT_EQ(round()->getCelebrationCount(), 45u);
    ASSERT_TRUE(until([&] { return m_completeCount > 0; }, 15.f));
    // More time passes after the completion so that a second report would show up in the count.
    seconds(3.f);
    EXPECT_EQ(m_completeCount, 1);
    EXPECT_EQ(round()->getCreatedCount(), 6);
}

TEST_F(SortPlay, LastAnswerWrongEndsOneSecondAfterTheExplosionBegan) {
    Custom c;
    // As many elements as bottles means no replacements, so the three drops answer the whole
    // round.
    c.elementNum = 3;
    openCustomStage(90, c);
    untilPlayable();
    countReports();
    ASSERT_TRUE(dropCorrect(touchable().at(0)));
    ASSERT_TRUE(dropCorrect(touchable().at(0)));
    _ElementSortUnit* last = touchable().at(0);
    ASSERT_TRUE(dropWrong(last));
    ASSERT_TRUE(until([&] { return !last->getImage()->isVisible(); }, 5.f));
    // The image turns invisible when the explosion starts, and the end is timed from there: 1 s
    // after it, against 1.5 s after a correct last arrival.
    const float exploded = m_clock;
    EXPECT_EQ(round()->getCreatedCount(), 3);
    ASSERT_TRUE(until([&] { return round()->getCelebrationCount() > 0; }, 3.f));
    EXPECT_NEAR(m_clock - exploded, 1.0f, 2 * kFrame);
}

TEST_F(SortPlay, TheGrimaceStopsForGoodAtTheFirstTouch) {
    openCustomStage(90, {});
    untilPlayable();
    EXPECT_TRUE(round()->isScheduled("guilian"));
    _ElementSortUnit* e = live()[0];
    touchBegin(at(e));
    EXPECT_FALSE(round()->isScheduled("guilian"));
    // Let go where it was picked up, so the touch gives no answer and yet has to stop the grimace.
    touchEnd(at(e));
    const std::size_t grimaces = played("guilian");
    // The drop brings in a replacement, which must not start the schedule again during the 20 s
    // that follow.
    ASSERT_TRUE(dropCorrect(touchable().at(1)));
    seconds(20.f);
    EXPECT_FALSE(round()->isScheduled("guilian"));
    EXPECT_EQ(played("guilian"), grimaces) << "no grimace after the first touch";
}

TEST_F(SortPlay, ASecondFingerIsIgnoredWhileDragging) {
    openCustomStage(90, {});
    untilPlayable();
    _ElementSortUnit* a = inColumn(0);
    _ElementSortUnit* b = inColumn(1);
    const Vec2 bStart = b->getImage()->getPosition();
    touchBegin(at(a), 0);
    // The second finger presses, moves and lifts on b while the first still holds a. If it were
    // obeyed, b would end 300 lower and drift home.
    touchBegin(at(b), 1);
    frames(1);
    touchMove(at(b) + Vec2{0.f, -300.f}, 1);
    touchEnd(at(b) + Vec2{0.f, -300.f}, 1);
    frames(1);
    EXPECT_LT((b->getImage()->getPosition() - bStart).x, 2.f) << "b floats on as before";
    // Two frames at 10 a second move b down by about 0.33, far less than the 300 the second finger
    // tried.
    EXPECT_NEAR(b->getImage()->getPositionY(), bStart.y - 2.f * 10.f / 60.f, 1.f);
    EXPECT_FALSE(b->getIsOpenBack());
    ASSERT_NE(b->getImage()->getPhysicsBody(), nullptr);
    EXPECT_TRUE(b->getImage()->getPhysicsBody()->isEnabled());
    // The first finger still owns its drag after the other has lifted, and ends it without an
    // answer.
    touchMove(at(a) + Vec2{0.f, 100.f}, 0);
    touchEnd(at(a), 0);
    EXPECT_EQ(round()->getAnsweredCount(), 0);
}

TEST_F(SortPlay, ACancelledDragLetsGoAndTheNextDragWorks) {
    openCustomStage(90, {});
    untilPlayable();
    _ElementSortUnit* e = inColumn(1);
    touchBegin(at(e));
    frames(1);
    // 400 to the right takes the element out of column 1, which is 550 wide, so letting go has to
    // start a drift.
    touchMove(at(e) + Vec2{400.f, 0.f});
    touchCancel(at(e));
    ASSERT_NE(e->getImage()->getPhysicsBody(), nullptr);
    EXPECT_TRUE(e->getImage()->getPhysicsBody()->isEnabled()) << "floats again";
    EXPECT_TRUE(e->getIsOpenBack()) << "and drifts home from where it was left";
    EXPECT_EQ(round()->getAnsweredCount(), 0);
    // A drag left open by the cancel would turn this touch into an ignored second finger.
    ASSERT_TRUE(dropCorrect(touchable().at(0))) << "the round still takes touches";
    EXPECT_EQ(round()->getAnsweredCount(), 1);
}

TEST_F(SortPlay, TimeOutSinksOneASecondAndEndsOnceAfterTheLast) {
    Custom c;
    c.seconds = 6.f;
    openCustomStage(90, c);
    untilPlayable();
    countReports();
    // A copy of the list taken before the time-out, so the three elements can be followed whatever
    // the round does with its own list.
    const auto elements = live();
    ASSERT_TRUE(until([&] { return m_stage->isOverTime(); }, 8.f));
    const float timeout = m_clock;
    for (const _ElementSortUnit* e : elements) {
        EXPECT_TRUE(Director::getInstance()->getEventDispatcher().getListenersForTarget(e->getImage()).empty())
            << "no more dragging";
    }
    std::vector<float> sinkStart(elements.size(), -1.f);
    ASSERT_TRUE(until(
        [&] {
            for (std::size_t i = 0; i < elements.size(); ++i) {
                // Floating is done by physics, so the first running action marks the start of the
                // sinking. -1 means not yet seen and keeps later frames from overwriting the time.
                if (sinkStart[i] < 0 && elements[i]->getImage()->getNumberOfRunningActions() > 0)
                    sinkStart[i] = m_clock;
            }
            return m_completeCount > 0;
        },
        10.f));
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // The elements start to sink 1, 2 and 3 s after the time-out, and the completion follows 1
        // s after the third start, at about 4 s.
        EXPECT_NEAR(sinkStart[i] - timeout, 1.f + static_cast<float>(i), 2 * kFrame) << "element " << i;
        EXPECT_LT(elements[i]->getImage()->getPositionY(), -300.f);
    }
    EXPECT_NEAR(m_completeAt - sinkStart.back(), 1.0f, 2 * kFrame);
    EXPECT_EQ(round()->getCreatedCount(), 3) << "nothing new after the time-out";
    seconds(5.f);
    EXPECT_EQ(m_completeCount, 1);
}

// Two ways to the end meet here: the sinking after the time-out and the delayed end after the last
// correct arrival. One of them has to give way, or the stage would hear of the completion twice.
TEST_F(SortPlay, AnswerInFlightAtTheTimeOutReportsOnceAndBringsNoReplacement) {
    Custom c;
    c.seconds = 6.f;
    c.elementNum = 3;
    openCustomStage(90, c);
    untilPlayable();
    countReports();
    ASSERT_TRUE(dropCorrect(touchable().at(0)));
    ASSERT_TRUE(dropCorrect(touchable().at(0)));
    // The last correct drop 0.3 s before the time runs out: its arrival (and
    // "delayEnd") come after the sinking has begun.
    ASSERT_TRUE(until([&] { return m_stage->getRoundTime() >= 5.f; }, 8.f));
    seconds(0.7f);
    ASSERT_TRUE(dropCorrect(touchable().at(0)));
    ASSERT_TRUE(until([&] { return m_completeCount > 0; }, 10.f));
    seconds(5.f);
    EXPECT_EQ(m_completeCount, 1);
    EXPECT_EQ(round()->getCreatedCount(), 3);
    EXPECT_EQ(round()->getCelebrationCount(), 0u) << "the round ended by the time-out path only";
}

TEST_F(SortPlay, NoReplacementForAnArrivalAfterTheTimeOut) {
    Custom c;
    c.seconds = 6.f;
    // Nine elements leave six still to come, so it is the time-out and not the count that holds
    // the replacement back.
    c.elementNum = 9;
    openCustomStage(90, c);
    untilPlayable();
    countReports();
    ASSERT_TRUE(until([&] { return m_stage->getRoundTime() >= 5.f; }, 8.f));
    seconds(0.7f);
    _ElementSortUnit* late = touchable().at(0);
    ASSERT_TRUE(dropCorrect(late));
    ASSERT_TRUE(until([&] { return m_stage->isOverTime(); }, 2.f));
    EXPECT_TRUE(isLive(late)) << "still jumping when the time ran out";
    ASSERT_TRUE(until([&] { return !isLive(late); }, 2.f));
    // Checked right after the arrival and again after the end, so a replacement that came late
    // would be noticed too.
    EXPECT_EQ(round()->getCreatedCount(), 3);
    ASSERT_TRUE(until([&] { return m_completeCount > 0; }, 10.f));
    EXPECT_EQ(round()->getCreatedCount(), 3);
    EXPECT_EQ(m_completeCount, 1);
}

TEST_F(SortPlay, DemonstrationSortsOneElementThenOpensPlay) {
    AppData::getInstance()->resetShowOperate();  // the demonstration runs
    openCustomStage(90, {});
    // Counting starts before the demonstration drops its element, since that answer raises the
    // gauge like a child's own.
    countReports();
    ASSERT_TRUE(until([&] { return round()->getAnsweredCount() == 1; }, 6.f)) << "the finger answers one";
    EXPECT_FALSE(round()->isPlayable()) << "touch opens when the demonstration has finished";
    EXPECT_FALSE(m_stage->isClockRunning());
    EXPECT_EQ(m_progressCount, 1);
    EXPECT_EQ(m_stage->getErrorTimes(), 0);
    untilPlayable();
    EXPECT_TRUE(m_stage->isClockRunning());
    // Three at the start and one to replace the demonstrated element, so play opens with three
    // floating again.
    EXPECT_EQ(round()->getCreatedCount(), 4);
    EXPECT_EQ(live().size(), 3u);
}

TEST_F(SortPlay, BackgroundKeepsRestingElementsInPlace) {
    openCustomStage(90, {});
    untilPlayable();
    // The application callbacks reach the stage through Player, so the scene has to be attached
    // there first.
    Player::getInstance()->attachStageScene(m_stage);
    _ElementSortUnit* e = live()[0];
    ASSERT_TRUE(dropCorrect(e));
    ASSERT_TRUE(until([&] { return !isLive(e); }, 2.f));
    // A few frames after the arrival the element is still falling; a body already at rest would
    // stay put whether it was paused or not.
    frames(5);  // falling inside the bottle now
    // The sorted element has left the live list, so index 0 is now another one.
    _ElementSortUnit* floating = live()[0];
    const Vec2 resting = e->getImage()->getPosition();
    const Vec2 floatingAt = floating->getImage()->getPosition();
    AppDelegate app;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(e->getImage()->getPhysicsBody()->isEnabled());
    EXPECT_TRUE(floating->getImage()->getPhysicsBody()->isEnabled()) << "floating elements are left to the engine";
    seconds(1.f);
    EXPECT_NEAR(e->getImage()->getPositionY(), resting.y, 1e-3f) << "held while in the background";
    app.applicationWillEnterForeground();
    EXPECT_TRUE(e->getImage()->getPhysicsBody()->isEnabled());
    seconds(1.f);
    EXPECT_LT(e->getImage()->getPositionY(), resting.y - 1.f) << "falls on when back";
    EXPECT_NE(floating->getImage()->getPosition().x, floatingAt.x);

    // With another scene running the stored (now stale) pointer is never followed.
    Director::getInstance()->replaceScene(Scene::create());
    // The new scene takes over in the frames that follow, not in the call itself. The fixture's
    // own pointer is then cleared, as the old stage may be gone.
    frames(2);
    m_stage = nullptr;
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
}

TEST_F(SortPlay, EveryType2StageIsPlayedByTouchesFromEnterStageToTheResult) {
    AppData::getInstance()->loadJson();
    // 0 stands for not yet judged, which lets the wait near the end see when the result is set.
    AppData::getInstance()->setGameStarLevel(0);  // judged at the end of this run
    Player::getInstance()->enterStage();
    const int stages = StageDataManager::getTypeStageNumber(2);
    ASSERT_EQ(stages, 4);
    for (int stage = 0; stage < stages; ++stage) {
        SCOPED_TRACE(stage);
        // By its index: the scene before may be gone and a new one may take its address.
        ASSERT_TRUE(until(
            [&] {
                auto* running = dynamic_cast<StageScene*>(Director::getInstance()->getRunningScene());
                return running != nullptr && running->getStageIndex() == stage && !running->isStageEnded();
            },
            30.f))
            << "the stage scene of stage " << stage << " never came";
        m_stage = dynamic_cast<StageScene*>(Director::getInstance()->getRunningScene());
        // Keeps the scene alive until the end of this pass, because the loop still asks it for its
        // state, errors and stars when the player may already have moved on.
        const RefPtr<StageScene> hold(m_stage);  // looked at until its stage has ended
        EXPECT_EQ(Player::getInstance()->getAttachStageScene(), m_stage);
        // Every round of the stage, each element into its own bottle.
        while (!m_stage->isStageEnded()) {
            untilPlayable();
            RoundSort* current = round();
            // A stage may have several rounds. The inner loop ends when round() changes, and the
            // outer one then waits for the new round to open play.
            while (round() == current && !m_stage->isStageEnded()) {
                _ElementSortUnit* e = nullptr;
                ASSERT_TRUE(until(
                    [&] {
                        // Returns with e still null when the round has changed, so no element of
                        // an old round is dragged.
                        if (round() != current || m_stage->isStageEnded()) return true;
                        const auto free = touchable();
                        e = free.empty() || round()->getAnsweredCount() >= round()->getTargetCount() ? nullptr
                                                                                                     : free.front();
                        return e != nullptr || round()->getAnsweredCount() >= round()->getTargetCount();
                    },
                    10.f));
                if (e != nullptr) {
                    ASSERT_TRUE(dropCorrect(e));
                } else {
                    // Everything is answered but the round hasn't ended yet; single frames let the
                    // finish run until the round or the stage changes.
                    frames(1);
                }
            }
        }
        EXPECT_EQ(m_stage->getErrorTimes(), 0);
        EXPECT_EQ(AppData::getInstance()->getStageStarNum(static_cast<unsigned>(stage)), 3);
    }
    // The last hold ended with the loop, so the pointer is cleared before the scene can go away.
    m_stage = nullptr;
    // After the last stage the map runs to its goal, the run is judged and
    // the way to the result opens.
    ASSERT_TRUE(until([&] { return AppData::getInstance()->getGameStarLevel() != 0; }, 30.f));
    // The index is back at 0 after the last stage. Four stages without an error bring 3 stars
    // each, 12 in all.
    EXPECT_EQ(Player::getInstance()->getCurrentStageIndex(), 0u);
    EXPECT_EQ(AppData::getInstance()->getGameStarLevel(), 3);
    EXPECT_EQ(AppData::getInstance()->getTypeAllStarNum(), 12u);
    seconds(1.f);
    EXPECT_EQ(dynamic_cast<StageScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

}  // namespace
}  // namespace vl::test
