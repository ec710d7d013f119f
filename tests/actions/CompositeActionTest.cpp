// Sequences, spawns and repeats: shares of time, instant actions firing in
// order when one step passes several, durations, counts, long runs, reverses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "vl/actions/CallFunc.h"
#include "vl/actions/DelayTime.h"
#include "vl/actions/EaseBackIn.h"
#include "vl/actions/EaseBackOut.h"
#include "vl/actions/EaseSineInOut.h"
#include "vl/actions/Hide.h"
#include "vl/actions/MoveBy.h"
#include "vl/actions/MoveTo.h"
#include "vl/actions/Repeat.h"
#include "vl/actions/RepeatForever.h"
#include "vl/actions/RotateBy.h"
#include "vl/actions/ScaleBy.h"
#include "vl/actions/ScaleTo.h"
#include "vl/actions/Sequence.h"
#include "vl/actions/Show.h"
#include "vl/actions/Spawn.h"
#include "vl/base/RefPtr.h"

namespace {

using vl::CallFunc;
using vl::DelayTime;
using vl::MoveBy;
using vl::Node;
using vl::RefPtr;
using vl::Sequence;
using vl::Vec2;

// Positions come from many frame steps added up in floating point, so most checks allow this much
// error.
constexpr float kEps = 1e-3f;

class CompositeActionTest : public vl::test::ActionFixture {
protected:
    CallFunc* note(const std::string& what) {
        return CallFunc::create([this, what] { log.push_back(what); });
    }
    // Frames stepped so far in this test, for "when did it fire".
    CallFunc* noteFrame(std::vector<unsigned long>& frames) {
        // Keeps a reference to the caller's vector, which therefore has to outlive the action.
        return CallFunc::create([this, &frames] { frames.push_back(director->getTotalFrames()); });
    }
    std::vector<std::string> log;
};

TEST_F(CompositeActionTest, InstantActionsFireInOrderWhenOneStepPassesSeveral) {
    // Lets a single frame step of 0.25 s through at full length, so that it can pass several parts
    // of the sequence at once.
    director->setMaxFrameDelta(1.f);
    Node* node = addNode();
    // The calls are due at 0 s (a), 0.1 s (b), 0.2 s (c and d) and 0.3 s (e). The step to 0.25 s
    // passes three of them and has to fire them in order; the step to 0.5 s passes the last.
    node->runAction(Sequence::create(note("a"), DelayTime::create(0.1f), note("b"), DelayTime::create(0.1f), note("c"),
                                     note("d"), DelayTime::create(0.1f), note("e")));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));  // a leading call fires on the first step
    step(1, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, InstantActionFiresOnTheFrameItsTurnComes) {
    Node* node = addNode();
    std::vector<unsigned long> frames;
    const unsigned long start = director->getTotalFrames();
    node->runAction(
        Sequence::create(DelayTime::create(0.5f), noteFrame(frames), DelayTime::create(0.25f), noteFrame(frames)));
    // One step at time 0 and 45 more make exactly 0.75 s, so the second call is due on the very
    // last frame.
    step(46);
    ASSERT_EQ(frames.size(), 2u);
    // Stepped first on frame `start` (t = 0); 0.5 s is 30 frames later.
    EXPECT_EQ(frames[0] - start, 30u);
    EXPECT_EQ(frames[1] - start, 45u);
}

TEST_F(CompositeActionTest, EachActionGetsItsShareAndStartsWhenItsTurnComes) {
    Node* node = addNode({0.f, 0.f});
    // The parts take 0 to 1 s, 1 to 1.5 s and 1.5 to 2 s. The checks fall at 0.5, 1, 1.25, 1.75
    // and 2 s: inside each part and at the ends of the first and last.
    node->runAction(Sequence::create(MoveBy::create(1.f, {100.f, 0.f}), vl::MoveTo::create(0.5f, {100.f, 100.f}),
                                     vl::EaseSineInOut::create(MoveBy::create(0.5f, {-100.f, 0.f}))));
    step();
    advance(0.5f);
    EXPECT_NEAR(node->getPositionX(), 50.f, kEps);
    advance(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100.f, kEps);
    EXPECT_NEAR(node->getPositionY(), 0.f, kEps);
    advance(0.25f);
    // The move-to started from (100, 0), where the first move left the node.
    EXPECT_NEAR(node->getPositionX(), 100.f, kEps);
    EXPECT_NEAR(node->getPositionY(), 50.f, kEps);
    advance(0.5f);
    // At 1.75 s the eased move is halfway through its time, where the sine curve gives exactly one
    // half: 100 - 50 = 50.
    EXPECT_NEAR(node->getPositionX(), 50.f, kEps);
    advance(0.25f);
    EXPECT_NEAR(node->getPositionX(), 0.f, kEps);
    EXPECT_NEAR(node->getPositionY(), 100.f, kEps);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The ease hands the sequence times above 1 before it settles. The sequence must pass them on to
// its last action rather than cut them off, and the leading call must not fire again.
TEST_F(CompositeActionTest, OvershootOfAnEasedSequenceShowsOnItsLastAction) {
    Node* node = addNode();
    node->runAction(vl::EaseBackOut::create(Sequence::create(note("go"), MoveBy::create(1.f, {100.f, 0.f}))));
    float furthest = 0.f;
    // Makes 61 steps: one at time 0 and 60 for the full second.
    for (int i = 0; i <= 60; ++i) {
        step();
        furthest = std::max(furthest, node->getPositionX());
    }
    // The curve peaks about 10% past the end, near x = 110; the limit is lower because frames may
    // not hit the peak exactly.
    EXPECT_GT(furthest, 109.f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(log, (std::vector<std::string>{"go"}));
}

// Eased time first falls below 0 and then climbs to 1. A call at the start must not fire a second
// time on the way back up, and a call in the middle must wait for eased time, not real time, to
// reach its turn.
TEST_F(CompositeActionTest, CallsUnderAnEaseThatPullsBackFireOnceInTheirTurn) {
    Node* node = addNode();
    node->runAction(vl::EaseBackIn::create(vl::Spawn::create(MoveBy::create(1.f, {100.f, 0.f}), note("spawn"))));
    node->runAction(vl::EaseBackIn::create(
        Sequence::create(MoveBy::create(0.5f, {0.f, 100.f}), note("middle"), MoveBy::create(0.5f, {0.f, 100.f}))));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"spawn"}));
    // Half the real time gives an eased time of about -0.088, so x is near -8.8 and "middle" is
    // not due. Eased time reaches one half only at about 0.87 s.
    advance(0.5f);
    EXPECT_LT(node->getPositionX(), 0.f);  // still pulled back
    EXPECT_EQ(log, (std::vector<std::string>{"spawn"}));
    advance(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"spawn", "middle"}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 200.f);
}

// The reverse turns the order around as well as each action: rotate back, wait, move back. Run
// after the original, it returns the node to its start.
TEST_F(CompositeActionTest, ReverseOfASequenceRunsTheReversesBackwards) {
    Node* node = addNode({10.f, 10.f});
    RefPtr<Sequence> there =
        Sequence::create(MoveBy::create(1.f, {100.f, 0.f}), DelayTime::create(0.5f), vl::RotateBy::create(0.5f, 90.f));
    RefPtr<Sequence> back = there->reverse();
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->getDuration(), 2.f);
    node->runAction(Sequence::create(there.get(), back.get()));
    step();
    advance(2.f);
    EXPECT_NEAR(node->getRotation(), 90.f, kEps);
    // At 2.5 s only the rotation has been undone, so x still holds the 10 + 100 of the way there.
    advance(0.5f);  // the rotation comes back first
    EXPECT_NEAR(node->getRotation(), 0.f, kEps);
    EXPECT_NEAR(node->getPositionX(), 110.f, kEps);
    // The remaining 1.5 s are the 0.5 s wait and the 1 s move back.
    advance(1.5f);
    EXPECT_NEAR(node->getPositionX(), 10.f, kEps);

    // A move-to can't be reversed, and one such part makes the reverse of the whole sequence null,
    // so callers have to check the result.
    EXPECT_EQ(Sequence::create(MoveBy::create(1.f, {}), vl::MoveTo::create(1.f, {}))->reverse(), nullptr);
}

// The spawn's parts last 1, 0.5, 0.25 and 0 s. Shorter ones finish in their own time while the
// spawn runs on to 1 s, and only then does the sequence around it continue.
TEST_F(CompositeActionTest, SpawnLastsAsLongAsItsLongestAction) {
    Node* node = addNode();
    std::vector<unsigned long> frames;
    const unsigned long start = director->getTotalFrames();
    auto* spawn = vl::Spawn::create(MoveBy::create(1.f, {100.f, 0.f}), vl::ScaleTo::create(0.5f, 2.f),
                                    Sequence::create(DelayTime::create(0.25f), noteFrame(frames)), noteFrame(frames));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.f);
    node->runAction(Sequence::create(spawn, noteFrame(frames)));
    step();
    advance(0.5f);
    EXPECT_NEAR(node->getScale(), 2.f, kEps);
    EXPECT_NEAR(node->getPositionX(), 50.f, kEps);
    advance(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100.f, kEps);
    ASSERT_EQ(frames.size(), 3u);
    // The bare call is the last one listed in the spawn but the first to fire, because all parts
    // start together.
    EXPECT_EQ(frames[0] - start, 0u);   // the bare call fires at once
    EXPECT_EQ(frames[1] - start, 15u);  // the delayed one after 0.25 s
    EXPECT_EQ(frames[2] - start, 60u);  // what follows the spawn, after the longest
}

TEST_F(CompositeActionTest, SpawnReverseUndoesEachOfItsActions) {
    Node* node = addNode();
    RefPtr<vl::Spawn> wobble = vl::Spawn::create(vl::ScaleBy::create(0.15f, 1.1f), vl::RotateBy::create(0.15f, 8.f));
    // One round is 0.15 s out and 0.15 s back, so four rounds take 1.2 s: the 0.15 s and 1.05 s
    // advanced below.
    node->runAction(vl::Repeat::create(Sequence::create(wobble.get(), wobble->reverse()), 4));
    step();
    advance(0.15f);
    EXPECT_NEAR(node->getScale(), 1.1f, kEps);
    EXPECT_NEAR(node->getRotation(), 8.f, kEps);
    advance(1.05f);
    EXPECT_NEAR(node->getScale(), 1.f, kEps);
    EXPECT_NEAR(node->getRotation(), 0.f, kEps);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    struct Case {
        unsigned times;
        float dt;  // frame step; the long one passes several rounds at once
    };
    // Needed for the 0.6 s frames of the last case.
    director->setMaxFrameDelta(1.f);
    // In the last case five rounds take 1.25 s. The frames reach 0.6, 1.2 and 1.8 s, which
    // completes 2, 4 and then all 5 rounds, so a single step has to run several.
    for (const Case& c : {Case{1, 1.f / 60.f}, Case{3, 1.f / 60.f}, Case{5, 0.6f}}) {
        Node* node = addNode();
        int calls = 0;
        auto* round = Sequence::create(MoveBy::create(0.25f, {10.f, 0.f}), CallFunc::create([&calls] { ++calls; }));
        auto* repeat = vl::Repeat::create(round, c.times);
        EXPECT_FLOAT_EQ(repeat->getDuration(), 0.25f * static_cast<float>(c.times));
        node->runAction(repeat);
        step();
        // Frames needed to reach the end, rounded up. The small amount taken off keeps a quotient
        // that comes out a hair above 15 from turning into 16.
        const int frames = static_cast<int>(std::ceil(repeat->getDuration() / c.dt - 1e-3f));
        step(frames - 1, c.dt);
        EXPECT_LT(calls, static_cast<int>(c.times)) << c.times;
        step(1, c.dt);
        EXPECT_EQ(calls, static_cast<int>(c.times)) << c.times;
        EXPECT_NEAR(node->getPositionX(), 10.f * static_cast<float>(c.times), kEps) << c.times;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        // Steps on past the end to show that a finished repeat makes no further calls.
        step(10, c.dt);
        EXPECT_EQ(calls, static_cast<int>(c.times));
    }
    // Zero rounds are refused at creation, with null as the result.
    EXPECT_EQ(vl::Repeat::create(MoveBy::create(1.f, {}), 0), nullptr);
}

// The repeated action has no duration, so all three rounds are due at time 0 and run within the
// first step.
TEST_F(CompositeActionTest, RepeatOfAnInstantActionFiresEveryRoundAtOnce) {
    Node* node = addNode();
    node->runAction(vl::Repeat::create(note("x"), 3));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"x", "x", "x"}));
}

// Runs 3600 frames, enough for a small loss at each round to add up. The bobbing node must be at
// the top after odd seconds and back at 100 after even ones.
TEST_F(CompositeActionTest, RepeatForeverKeepsTimeOverManyFrames) {
    Node* bobbing = addNode({0.f, 100.f});
    Node* ticking = addNode();
    bobbing->runAction(vl::RepeatForever::create(
        Sequence::create(MoveBy::create(1.f, {0.f, 10.f}), MoveBy::create(1.f, {0.f, -10.f}))));
    int ticks = 0;
    ticking->runAction(
        vl::RepeatForever::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&ticks] { ++ticks; }))));
    step();
    for (int second = 1; second <= 60; ++second) {
        advance(1.f);
        EXPECT_NEAR(bobbing->getPositionY(), second % 2 == 0 ? 100.f : 110.f, 0.01f) << "after " << second << " s";
    }
    // The 120th tick is due on the last frame stepped, so falling behind by a single frame would
    // leave 119.
    EXPECT_EQ(ticks, 120);
    EXPECT_EQ(bobbing->getNumberOfRunningActions(), 1u);
}

TEST_F(CompositeActionTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    director->setMaxFrameDelta(1.f);
    Node* node = addNode();
    int rounds = 0;
    node->runAction(vl::RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&rounds] { ++rounds; }))));
    step();
    // Passes the rounds ending at 0.1, 0.2 and 0.3 s and leaves 0.05 s over. With the next 0.05 s
    // that completes the fourth round, which would be missed if each round began at zero.
    step(1, 0.35f);
    EXPECT_EQ(rounds, 3);
    step(1, 0.05f);  // 0.40 s in all
    EXPECT_EQ(rounds, 4);
    RefPtr<vl::RepeatForever> reversed = vl::RepeatForever::create(MoveBy::create(1.f, {1.f, 0.f}))->reverse();
    ASSERT_TRUE(reversed);
    EXPECT_FALSE(reversed->isDone());
}

// Hiding comes first and takes effect on the first step; the node shows again on the frame that
// completes the half second.
TEST_F(CompositeActionTest, ShowAndHideInASequence) {
    Node* node = addNode();
    node->runAction(Sequence::create(vl::Hide::create(), DelayTime::create(0.5f), vl::Show::create()));
    step();
    EXPECT_FALSE(node->isVisible());
    advance(0.5f);
    EXPECT_TRUE(node->isVisible());
}

}  // namespace
