// The interval kinds on a running node: timing of the first and last step,
// where each kind puts the node, stacking of relative moves, reverses, and a
// custom interval action written the way game code writes one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ActionFixture.h"
#include "vl/actions/BezierBy.h"
#include "vl/actions/BezierTo.h"
#include "vl/actions/CatmullRomBy.h"
#include "vl/actions/CatmullRomTo.h"
#include "vl/actions/DelayTime.h"
#include "vl/actions/EaseBackOut.h"
#include "vl/actions/EaseSineInOut.h"
#include "vl/actions/FadeIn.h"
#include "vl/actions/FadeOut.h"
#include "vl/actions/FadeTo.h"
#include "vl/actions/JumpBy.h"
#include "vl/actions/JumpTo.h"
#include "vl/actions/MoveBy.h"
#include "vl/actions/MoveTo.h"
#include "vl/actions/RotateBy.h"
#include "vl/actions/RotateTo.h"
#include "vl/actions/ScaleBy.h"
#include "vl/actions/ScaleTo.h"
#include "vl/actions/Sequence.h"
#include "vl/base/RefPtr.h"

namespace {

using vl::Node;
using vl::RefPtr;
using vl::Vec2;
using vl::test::TimeProbe;

// Absolute tolerance for positions, scales, angles and sizes. Time is added up frame by frame in
// floats, so a value read after many steps can differ from the exact one in its last digits.
constexpr float kEps = 1e-3f;

// `actual` is evaluated once, into `v_`, so passing a getter call costs one call for both axes.
// The do/while makes the two checks one statement, and the streamed letter tells which axis
// failed.
#define EXPECT_VEC2_NEAR(actual, ex, ey)      \
    do {                                      \
        const Vec2 v_ = (actual);             \
        EXPECT_NEAR(v_.x, (ex), kEps) << "x"; \
        EXPECT_NEAR(v_.y, (ey), kEps) << "y"; \
    } while (false)

// One step() here is a sixtieth of a second: a duration of 1 takes 60 of them after the first.
// Tests that measure progress therefore call step() once to show t = 0, and count their time from
// there.
class IntervalActionTest : public vl::test::ActionFixture {};

TEST_F(IntervalActionTest, FirstStepShowsTheStartAndTheEndComesOneDurationLater) {
    Node* node = addNode();
    // The RefPtr keeps the probe alive after the node lets go of it, so it can still be asked for
    // its times and targets once it has finished.
    RefPtr<TimeProbe> probe = TimeProbe::create(1.f);
    node->runAction(probe.get());
    step();
    ASSERT_EQ(probe->times.size(), 1u);
    EXPECT_EQ(probe->times[0], 0.f);  // the frame's dt passed before the action existed
    // 59 frames after the start the elapsed time is about 59/60, just short of the end. One more
    // frame completes it.
    step(59);
    EXPECT_FALSE(probe->isDone());
    EXPECT_LT(probe->last(), 1.f);
    step();
    // Compared exactly, without tolerance: whatever the float sum of 60 frames comes to, the last
    // t has to be 1, or the end values would be slightly off.
    EXPECT_EQ(probe->last(), 1.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(probe->getTarget(), nullptr);  // stopped when it finished
    EXPECT_EQ(probe->getOriginalTarget(), node);
    // Every t in between rises steadily.
    EXPECT_TRUE(std::is_sorted(probe->times.begin(), probe->times.end()));
    // One update at t = 0, 59 in between and one at t = 1.
    EXPECT_EQ(probe->times.size(), 61u);
}

// With no length to divide the elapsed time by, the action must not compute a fraction. A single
// step puts the node at the end and drops the action.
TEST_F(IntervalActionTest, ZeroDurationEndsOnItsFirstStep) {
    Node* node = addNode({5.f, 5.f});
    node->runAction(vl::MoveTo::create(0.f, {50.f, 60.f}));
    step();
    EXPECT_VEC2_NEAR(node->getPosition(), 50.f, 60.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A refused argument shows as nullptr from create(), so callers with computed values have to check
// before running the result. A jump count of 0 and a path without points are refused in the same
// way as a negative duration.
TEST_F(IntervalActionTest, NegativeDurationIsRefused) {
    EXPECT_EQ(vl::MoveBy::create(-1.f, {1.f, 1.f}), nullptr);
    EXPECT_EQ(vl::JumpBy::create(1.f, {1.f, 1.f}, 10.f, 0), nullptr);
    EXPECT_EQ(vl::CatmullRomTo::create(1.f, {}), nullptr);
}

TEST_F(IntervalActionTest, MoveToAndMoveByReachTheirEnds) {
    Node* a = addNode({10.f, 20.f});
    Node* b = addNode({10.f, 20.f});
    a->runAction(vl::MoveTo::create(0.5f, {110.f, -80.f}));
    b->runAction(vl::MoveBy::create(0.5f, {110.f, -80.f}));
    step();
    advance(0.25f);
    // The same vector is an end point for MoveTo and an offset for MoveBy. Halfway, MoveTo is at
    // 10 + (110 - 10) / 2 = 60, while MoveBy is at 10 + 110 / 2 = 65.
    EXPECT_VEC2_NEAR(a->getPosition(), 60.f, -30.f);
    EXPECT_VEC2_NEAR(b->getPosition(), 65.f, -20.f);
    advance(0.25f);
    EXPECT_VEC2_NEAR(a->getPosition(), 110.f, -80.f);
    EXPECT_VEC2_NEAR(b->getPosition(), 120.f, -60.f);
}

// Both moves write the whole position on every frame, so they add up only if each takes over what
// has changed since its own last write. A move computed purely from its start would erase the
// other one's progress.
TEST_F(IntervalActionTest, MoveBysStackWithEachOtherAndWithCodeThatMovesTheNode) {
    Node* node = addNode({100.f, 100.f});
    node->runAction(vl::MoveBy::create(1.f, {100.f, 0.f}));
    node->runAction(vl::MoveBy::create(1.f, {0.f, 50.f}));
    step();
    advance(0.5f);
    EXPECT_VEC2_NEAR(node->getPosition(), 150.f, 125.f);
    node->setPosition(node->getPosition() + Vec2{20.f, -10.f});  // game code nudges it halfway
    advance(0.5f);
    // x is 100 + 100 + 20 and y is 100 + 50 - 10: the nudge survives the second half of both
    // moves.
    EXPECT_VEC2_NEAR(node->getPosition(), 220.f, 140.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(IntervalActionTest, JumpPeaksAtItsHeightAndLands) {
    Node* one = addNode({0.f, 100.f});
    Node* two = addNode({0.f, 100.f});
    // The jump's arc is added to the straight line from start to end. This line falls by 40 while
    // the hop rises 80 above it.
    one->runAction(vl::JumpBy::create(1.f, {100.f, -40.f}, 80.f, 1));
    two->runAction(vl::JumpTo::create(1.f, {100.f, 100.f}, 30.f, 2));
    step();
    float highestAboveLine = 0.f;
    // The step before the loop showed t = 0, so the step numbered `frame` shows t = frame / 60.
    for (int frame = 1; frame <= 60; ++frame) {
        step();
        // Height of the straight line at this frame. The jump height is measured from here and not
        // from the ground: at frame 30 the line is at 80 and the node at 160.
        const float line = 100.f - 40.f * static_cast<float>(frame) / 60.f;
        highestAboveLine = std::max(highestAboveLine, one->getPositionY() - line);
        if (frame == 15) {
            EXPECT_NEAR(two->getPositionY(), 130.f, kEps);  // top of the first hop
        }
        if (frame == 30) {
            EXPECT_VEC2_NEAR(one->getPosition(), 50.f, 100.f - 20.f + 80.f);  // above the middle of the line
            EXPECT_VEC2_NEAR(two->getPosition(), 50.f, 100.f);                // between the hops
        }
    }
    EXPECT_NEAR(highestAboveLine, 80.f, kEps);
    EXPECT_VEC2_NEAR(one->getPosition(), 100.f, 60.f);
    EXPECT_VEC2_NEAR(two->getPosition(), 100.f, 100.f);
}

// The jump writes x as well as y, though its own x offset is 0. It has to keep the x that MoveBy
// adds, and its height of 1300 has to cancel out at the landing.
TEST_F(IntervalActionTest, JumpByCarriesOutsideMovesAlong) {
    Node* node = addNode();
    node->runAction(vl::JumpBy::create(1.f, {0.f, -500.f}, 1300.f, 1));
    node->runAction(vl::MoveBy::create(1.f, {300.f, 0.f}));
    step();
    advance(1.f);
    EXPECT_VEC2_NEAR(node->getPosition(), 300.f, -500.f);
}

TEST_F(IntervalActionTest, BezierFollowsTheCubicCurve) {
    // The order is first control point, second control point, end. For BezierBy all three are
    // offsets from where the node starts.
    const vl::BezierConfig curve{{-300.f, 200.f}, {300.f, 400.f}, {0.f, 600.f}};
    Node* by = addNode({1000.f, 0.f});
    Node* to = addNode({0.f, 0.f});
    by->runAction(vl::BezierBy::create(1.f, curve));
    to->runAction(vl::BezierTo::create(1.f, {{0.f, 100.f}, {200.f, 100.f}, {200.f, 0.f}}));
    step();
    advance(0.5f);
    // B(1/2) = 3/8 (c1 + c2) + 1/8 end
    EXPECT_VEC2_NEAR(by->getPosition(), 1000.f, 300.f);
    // With the formula above, x = 3/8 x (0 + 200) + 200/8 = 100 and y = 3/8 x (100 + 100) + 0 =
    // 75.
    EXPECT_VEC2_NEAR(to->getPosition(), 100.f, 75.f);
    advance(0.5f);
    EXPECT_VEC2_NEAR(by->getPosition(), 1000.f, 600.f);
    EXPECT_VEC2_NEAR(to->getPosition(), 200.f, 0.f);
}

TEST_F(IntervalActionTest, RepeatedBezierByContinuesFromWhereEachRoundEnded) {
    Node* node = addNode({50.f, 0.f});
    // Clones give each of the three slots an action with its own start. Each round has to read
    // that start when its turn comes: three rounds of 600 end at 1800, and three from a start
    // taken in advance would not.
    auto* curve = vl::BezierBy::create(0.7f, {{-300.f, 200.f}, {300.f, 400.f}, {0.f, 600.f}});
    node->runAction(vl::Sequence::create(curve, curve->clone(), curve->clone()));
    step();
    advance(2.1f);
    EXPECT_VEC2_NEAR(node->getPosition(), 50.f, 1800.f);
}

// Going back along the same curve takes more than negating the offsets. Seen from the old end
// (200, 0), the control points swap and shift: the way back has (0, 100), (-200, 100) and end
// (-200, 0).
TEST_F(IntervalActionTest, BezierReverseRetracesTheCurve) {
    const vl::BezierConfig curve{{0.f, 100.f}, {200.f, 100.f}, {200.f, 0.f}};
    RefPtr<vl::BezierBy> forward = vl::BezierBy::create(1.f, curve);
    Node* node = addNode();
    node->runAction(vl::Sequence::create(forward.get(), forward->reverse()));
    step();
    advance(0.25f);
    const Vec2 quarter = node->getPosition();
    // Now 1.75 s in: the reverse is at t = 0.75, which is the forward curve's t = 0.25.
    advance(1.5f);  // three quarters into the way back: the same point
    EXPECT_VEC2_NEAR(node->getPosition(), quarter.x, quarter.y);
    advance(0.25f);
    EXPECT_VEC2_NEAR(node->getPosition(), 0.f, 0.f);
}

TEST_F(IntervalActionTest, CatmullRomPassesThroughEveryPoint) {
    const std::vector<Vec2> path{{100.f, 100.f}, {400.f, 300.f}, {700.f, 100.f}, {1000.f, 500.f}};
    Node* node = addNode({0.f, 0.f});
    // Four points make three segments of 0.5 s each. The points are absolute, so the node jumps
    // from the origin to the first one instead of travelling there.
    node->runAction(vl::CatmullRomTo::create(1.5f, path));
    step();
    EXPECT_VEC2_NEAR(node->getPosition(), 100.f, 100.f);  // the path starts at its first point
    for (std::size_t i = 1; i < path.size(); ++i) {
        advance(0.5f);
        // The tolerance is wider here because the node covers hundreds of units per second, so a
        // tiny rounding error in the time already shows in the position.
        EXPECT_NEAR(node->getPositionX(), path[i].x, 0.05f) << "point " << i;
        EXPECT_NEAR(node->getPositionY(), path[i].y, 0.05f) << "point " << i;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(IntervalActionTest, CatmullRomCurvesBetweenPointsAndReversesBack) {
    // Through three points on a V: between the first two the spline bulges
    // towards the third's side of the straight line instead of following it.
    RefPtr<vl::CatmullRomBy> path = vl::CatmullRomBy::create(2.f, {{0.f, 0.f}, {100.f, 100.f}, {200.f, 0.f}});
    Node* node = addNode({500.f, 500.f});
    node->runAction(vl::Sequence::create(path.get(), path->reverse()));
    step();
    // A quarter of the path's 2 s, the middle of its first segment. With the end point repeated as
    // its own neighbour, the usual spline weights would give an offset of (43.75, 56.25), so y
    // exceeds x.
    advance(0.5f);
    EXPECT_GT(node->getPositionY() - 500.f, node->getPositionX() - 500.f);  // above the line y = x
    advance(1.5f);
    EXPECT_VEC2_NEAR(node->getPosition(), 700.f, 500.f);
    advance(2.f);
    EXPECT_VEC2_NEAR(node->getPosition(), 500.f, 500.f);
}

TEST_F(IntervalActionTest, ScaleRotateAndTheirReverses) {
    Node* node = addNode();
    node->setScale(1.5f);
    node->setRotation(30.f);
    auto* grow = vl::ScaleBy::create(0.5f, 2.f, 4.f);
    auto* turn = vl::RotateBy::create(0.5f, 90.f);
    // The reverses are made before anything has run, so they can depend only on the offsets and
    // factors. They are queued in the opposite order, undoing the turn first and then the growth.
    node->runAction(vl::Sequence::create(grow, turn, turn->reverse(), grow->reverse()));
    step();
    advance(0.5f);
    // ScaleBy multiplies: 1.5 x 2 = 3 and 1.5 x 4 = 6. RotateBy adds: 30 + 90 = 120.
    EXPECT_NEAR(node->getScaleX(), 3.f, kEps);
    EXPECT_NEAR(node->getScaleY(), 6.f, kEps);
    advance(0.5f);
    EXPECT_NEAR(node->getRotation(), 120.f, kEps);
    advance(1.f);
    EXPECT_NEAR(node->getRotation(), 30.f, kEps);
    EXPECT_NEAR(node->getScaleX(), 1.5f, kEps);
    EXPECT_NEAR(node->getScaleY(), 1.5f, kEps);

    node->runAction(vl::ScaleTo::create(0.5f, 0.3f));
    // Longer than the action's 0.5 s, since no separate step() was taken to show t = 0 and the
    // first frame goes to that.
    advance(0.6f);
    EXPECT_NEAR(node->getScaleX(), 0.3f, kEps);
    EXPECT_NEAR(node->getScaleY(), 0.3f, kEps);
    // Undoing a factor of 0 would need 1 / 0, so there is no reverse.
    EXPECT_EQ(vl::ScaleBy::create(1.f, 0.f)->reverse(), nullptr);
}

TEST_F(IntervalActionTest, RotateToTurnsTheShortWay) {
    struct Case {
        float from, to, halfway;
    };
    // The turn is the difference brought within half a circle: 350 to 10 is +20, not -340, and
    // passes 360 halfway. From -90 to 180 the difference of 270 becomes -90. From 0 to 720 nothing
    // is left to turn.
    for (const Case& c :
         {Case{350.f, 10.f, 360.f}, Case{10.f, 350.f, 0.f}, Case{-90.f, 180.f, -135.f}, Case{0.f, 720.f, 0.f}}) {
        Node* node = addNode();
        node->setRotation(c.from);
        node->runAction(vl::RotateTo::create(1.f, c.to));
        step();
        advance(0.5f);
        EXPECT_NEAR(node->getRotation(), c.halfway, kEps) << c.from << " -> " << c.to;
        advance(0.5f);
        // The end may be a whole turn away from the requested angle, for example -180 instead of
        // 180 or 370 instead of 10, so the two are compared modulo 360.
        EXPECT_NEAR(std::remainder(node->getRotation() - c.to, 360.f), 0.f, kEps) << c.from << " -> " << c.to;
    }
}

TEST_F(IntervalActionTest, FadesAndClampedOvershoot) {
    Node* out = addNode();
    Node* in = addNode();
    in->setOpacity(0);
    Node* eased = addNode();
    eased->setOpacity(150);
    out->runAction(vl::FadeOut::create(0.5f));
    in->runAction(vl::Sequence::create(vl::FadeIn::create(0.5f), vl::FadeIn::create(0.5f)->reverse()));
    eased->runAction(vl::EaseBackOut::create(vl::FadeTo::create(0.5f, 250)));
    step();
    int lowest = 255;  // 150 + 100 x 1.1 overshoots 255
    int highest = 0;
    // 30 frames are the 0.5 s of each fade. Both extremes are tracked on every frame because the
    // overshoot happens on the way and is gone at the end.
    for (int i = 0; i < 30; ++i) {
        step();
        lowest = std::min<int>(lowest, eased->getOpacity());
        highest = std::max<int>(highest, eased->getOpacity());
    }
    EXPECT_EQ(out->getOpacity(), 0);
    EXPECT_EQ(in->getOpacity(), 255);
    EXPECT_EQ(eased->getOpacity(), 250);
    EXPECT_EQ(highest, 255);
    EXPECT_GE(lowest, 150);  // the overshoot is clamped, not wrapped round to a small value
    // The second half of the sequence, where the reversed FadeIn takes the node back to 0.
    advance(0.5f);
    EXPECT_EQ(in->getOpacity(), 0);
    EXPECT_EQ(vl::FadeTo::create(1.f, 10)->reverse(), nullptr);
}

// These kinds know where they end but not where they began, since the start belongs to the node
// they run on. An ease around such an action has nothing to reverse either and gives nullptr too.
TEST_F(IntervalActionTest, AbsoluteKindsHaveNoReverse) {
    EXPECT_EQ(vl::MoveTo::create(1.f, {1.f, 1.f})->reverse(), nullptr);
    EXPECT_EQ(vl::JumpTo::create(1.f, {1.f, 1.f}, 1.f, 1)->reverse(), nullptr);
    EXPECT_EQ(vl::BezierTo::create(1.f, {})->reverse(), nullptr);
    EXPECT_EQ(vl::ScaleTo::create(1.f, 2.f)->reverse(), nullptr);
    EXPECT_EQ(vl::RotateTo::create(1.f, 2.f)->reverse(), nullptr);
    EXPECT_EQ(vl::EaseSineInOut::create(vl::MoveTo::create(1.f, {}))->reverse(), nullptr);
}

// A content-size action as game code writes one: stackable, with clone and reverse.
class GrowBy : public vl::ActionInterval {
public:
    // The result is autoreleased: a caller that neither runs it nor holds it in a RefPtr loses it.
    // If init fails, the object was never handed out and is deleted here.
    static GrowBy* create(float duration, const Vec2& delta) {
        auto* action = new GrowBy();
        if (!action->initWithDuration(duration, delta)) {
            delete action;
            return nullptr;
        }
        action->autorelease();
        return action;
    }
    bool initWithDuration(float duration, const Vec2& delta) {
        if (!ActionInterval::initWithDuration(duration)) return false;
        m_delta = delta;
        return true;
    }
    // Clone and reverse pass on the duration and the delta but not the start, so the new action
    // can run later or on another node.
    [[nodiscard]] GrowBy* clone() const override { return create(getDuration(), m_delta); }
    [[nodiscard]] GrowBy* reverse() const override { return create(getDuration(), -m_delta); }
    // The start is read when the action's turn comes, not when it is created. In a sequence it
    // thus begins from whatever size the earlier steps left.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        m_start = m_previous = target->getContentSize().toVec2();
    }
    void update(float t) override {
        Node* target = getTarget();
        if (!target) return;
        // Any difference from the size this action last wrote was made by someone else, and it
        // moves the start along. If this action wrote 60 and finds 65, a start of 120 becomes 125
        // and the extra 5 stays.
        m_start += target->getContentSize().toVec2() - m_previous;
        // Computed from the start and the whole t, not added up per frame, so rounding doesn't
        // pile up. The value is remembered for the comparison in the next update.
        m_previous = m_start + m_delta * t;
        target->setContentSize(vl::Size{m_previous});
    }

private:
    Vec2 m_delta, m_start, m_previous;
};

TEST_F(IntervalActionTest, CustomIntervalActionRunsEasedInSequencesAndReverses) {
    Node* node = addNode();
    node->setContentSize({120.f, 40.f});
    auto* grow = GrowBy::create(0.5f, {-120.f, 20.f});
    node->runAction(
        vl::Sequence::create(vl::EaseSineInOut::create(grow), vl::DelayTime::create(0.5f), grow->reverse()));
    // Runs alongside the whole sequence and touches the same property, so the two only come out
    // right if both carry the other's changes.
    node->runAction(GrowBy::create(1.5f, {0.f, 30.f}));
    step();
    advance(0.25f);
    EXPECT_NEAR(node->getContentSize().width, 60.f, kEps);  // sine in-out is halfway at half time
    advance(0.25f);
    EXPECT_NEAR(node->getContentSize().width, 0.f, kEps);
    // 40 + 20 from the finished first action, plus a third of the 30, which is 10.
    EXPECT_NEAR(node->getContentSize().height, 70.f, kEps);
    // Covers the 0.5 s delay and the 0.5 s reverse. The height ends at 40 + 20 - 20 + 30 = 70, the
    // same number as before by a different sum.
    advance(1.f);
    EXPECT_NEAR(node->getContentSize().width, 120.f, kEps);
    EXPECT_NEAR(node->getContentSize().height, 70.f, kEps);
}

}  // namespace
