// The scheduler on its own: timing, repeats, ordering, re-entrancy and the
// retain rules, driven with fixed steps.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "vl/base/Ref.h"
#include "vl/scene/Scheduler.h"

namespace {

using vl::Scheduler;

// Drives a Scheduler by hand and records when callbacks fire, with what dt and in what order. A
// timer is known by its key together with its target, and a null target stands for a timer that
// belongs to no object. The parameterised tests and the plain ones make their own scheduler, while
// the SchedulerTest ones share a fixture with two Probes as targets. Most callbacks write into
// locals of the test body, so time may be stepped only while that body runs.
constexpr float kStep = 1.f / 60.f;

// A Ref whose death can be observed.
class Probe : public vl::Ref {
public:
    // The flag belongs to the caller and must outlive the probe; with null the death goes
    // unrecorded.
    explicit Probe(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~Probe() override {
        if (m_destroyed) *m_destroyed = true;
    }

private:
    bool* m_destroyed;
};

class SchedulerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Drops what the scheduler still retains before the probes go.
        scheduler.reset();
        // Gives back the reference each probe was created with, which is the last one once the
        // scheduler has let go.
        a->release();
        b->release();
    }

    // Counts frames, not seconds: step(30) is half a second at the default dt.
    void step(int frames, float dt = kStep) {
        for (int i = 0; i < frames; ++i) scheduler->update(dt);
    }

    std::unique_ptr<Scheduler> scheduler = std::make_unique<Scheduler>();
    Probe* a = new Probe();
    Probe* b = new Probe();
};

struct IntervalCase {
    float interval;
    float dt;
    int frames;
    int expectedFirings;
    int firstFiringFrame;  // 1-based
};

// Readable, stable test names (the default prints the bytes).
void PrintTo(const IntervalCase& c, std::ostream* os) {
    *os << "every " << c.interval << " s, steps of " << c.dt << " s";
}

class SchedulerIntervalTest : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(SchedulerIntervalTest, FiresWhenAccumulatedTimeReachesIntervalAndPassesIt) {
    const IntervalCase c = GetParam();
    Scheduler scheduler;
    std::vector<float> dts;
    std::vector<int> frames;
    int frame = 0;
    // This overload repeats without end; its arguments after the callback are the target, the
    // interval, whether it starts paused, and the key.
    scheduler.schedule(
        [&](float dt) {
            dts.push_back(dt);
            frames.push_back(frame);
        },
        nullptr, c.interval, false, "t");
    // Counts with the outer variable, which the callback holds by reference, so each firing notes
    // the frame it happened in.
    for (frame = 1; frame <= c.frames; ++frame) scheduler.update(c.dt);

    // An assertion and not an expectation, because front() below needs at least one firing.
    ASSERT_EQ(static_cast<int>(dts.size()), c.expectedFirings);
    EXPECT_EQ(frames.front(), c.firstFiringFrame);
    // With an interval of 0 the timer fires in every frame and is handed that frame's own dt.
    const float expectedDt = c.interval > 0.f ? c.interval : c.dt;
    // Half a step leaves room for rounding in the summed floats, but not for a firing that is a
    // whole frame early or late.
    for (float dt : dts) EXPECT_NEAR(dt, expectedDt, c.dt * 0.5f);
}

// The counts follow from the time that passes: 0.25 s in steps of 0.05 s is five steps, so the
// first firing is in frame 5 and 40 frames hold 40 / 5 = 8 of them.
INSTANTIATE_TEST_SUITE_P(Steps, SchedulerIntervalTest,
                         ::testing::Values(IntervalCase{1.f, 1.f / 60.f, 180, 3, 60},  // the round clock
                                           IntervalCase{0.1f, 1.f / 60.f, 60, 10, 6},
                                           IntervalCase{2.f, 1.f / 30.f, 120, 2, 60},
                                           IntervalCase{0.25f, 0.05f, 40, 8, 5},
                                           IntervalCase{0.f, 1.f / 60.f, 5, 5, 1}));  // every frame

TEST(SchedulerLongFrame, FiresOncePerFrameWithEverythingAccumulated) {
    Scheduler scheduler;
    std::vector<float> dts;
    scheduler.schedule([&](float dt) { dts.push_back(dt); }, nullptr, 0.1f, false, "t");
    // Half the interval, so nothing fires yet; the time is carried over and the next firing gets
    // 0.05 + 0.35 = 0.4 s.
    scheduler.update(0.05f);
    scheduler.update(0.35f);  // a stall: one firing with all of it, not three
    ASSERT_EQ(dts.size(), 1u);
    EXPECT_NEAR(dts[0], 0.4f, 1e-5f);
}

struct RepeatCase {
    const char* name;
    float interval;
    // Firings after the first one: 0 is a one-shot, 2 makes three calls.
    unsigned repeat;
    // When above 0 it replaces the interval as the wait for the first firing; with 0 the first
    // firing comes after one interval.
    float delay;
    std::vector<int> firingFrames;  // at 1/60 s per frame, over 5 s
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

class SchedulerRepeatTest : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(SchedulerRepeatTest, FiresOnceForTheFirstAndOnceForEachRepeatAfterTheDelay) {
    const RepeatCase& c = GetParam();
    Scheduler scheduler;
    std::vector<int> frames;
    int frame = 0;
    scheduler.schedule([&](float) { frames.push_back(frame); }, nullptr, c.interval, c.repeat, c.delay, false, "t");
    // Runs 60 frames past the latest firing expected in the cases, frame 240, so that a surplus
    // repeat has time to show.
    for (frame = 1; frame <= 300; ++frame) scheduler.update(kStep);
    EXPECT_EQ(frames, c.firingFrames) << c.name;
    // A timer that has used up its repeats removes itself, and nobody has to unschedule it.
    EXPECT_FALSE(scheduler.isScheduled("t", nullptr)) << c.name;
}

// The third case traced: the 1 s delay ends in frame 60, then each 0.5 s interval adds 30 frames,
// giving 90 and 120. In the last one 0.1 s is six frames, and the interval of 0 puts the two
// repeats in the frames right after.
INSTANTIATE_TEST_SUITE_P(Counts, SchedulerRepeatTest,
                         ::testing::Values(RepeatCase{"one-shot after 0.5 s", 0.f, 0, 0.5f, {30}},
                                           RepeatCase{"one-shot next frame", 0.f, 0, 0.f, {1}},
                                           RepeatCase{"two repeats after a 1 s delay", 0.5f, 2, 1.f, {60, 90, 120}},
                                           RepeatCase{"three repeats, no delay", 1.f, 3, 0.f, {60, 120, 180, 240}},
                                           RepeatCase{
                                               "every frame, two repeats, after delay", 0.f, 2, 0.1f, {6, 7, 8}}));

TEST(SchedulerDelay, FirstFiringReceivesTheDelayAsDt) {
    Scheduler scheduler;
    std::vector<float> dts;
    scheduler.schedule([&](float dt) { dts.push_back(dt); }, nullptr, 0.f, 0, 1.2f, false, "once");
    for (int i = 0; i < 120; ++i) scheduler.update(kStep);
    ASSERT_EQ(dts.size(), 1u);
    // The interval is 0, yet the dt is the whole wait of 72 steps and not the length of the last
    // frame.
    EXPECT_NEAR(dts[0], 1.2f, kStep * 0.5f);
}

TEST_F(SchedulerTest, SchedulingAnExistingKeyAgainOnlyReplacesTheInterval) {
    int first = 0;
    int second = 0;
    scheduler->schedule([&](float) { ++first; }, a, 1.f, false, "guilian");
    // The second callback is dropped and the first goes on at 0.5 s, so 2 s give 4 calls where the
    // old interval would give 2. To change the callback, the key has to be unscheduled first.
    scheduler->schedule([&](float) { ++second; }, a, 0.5f, false, "guilian");
    step(120);  // 2 s
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 0);
    // The same key on another target is another timer.
    scheduler->schedule([&](float) { ++second; }, b, 0.5f, false, "guilian");
    step(30);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 1);
}

TEST_F(SchedulerTest, UnschedulingItselfStopsOnlyThatTimer) {
    int self = 0;
    int other = 0;
    scheduler->schedule(
        [&](float) {
            ++self;
            scheduler->unschedule("self", a);
        },
        a, 0.f, false, "self");
    scheduler->schedule([&](float) { ++other; }, a, 0.f, false, "other");
    step(3);
    EXPECT_EQ(self, 1);
    // This timer stands right behind the one that vanished in frame 1; a count of 3 shows that the
    // removal did not make the loop skip it.
    EXPECT_EQ(other, 3);
    EXPECT_FALSE(scheduler->isScheduled("self", a));
}

TEST_F(SchedulerTest, CallbackMayReplaceItselfUnderTheSameKey) {
    // The running callback's storage goes away while it runs; its captures
    // must stay usable until it returns (ASan catches the opposite).
    std::vector<std::string> log;
    std::string label = "first";
    scheduler->schedule(
        [&, label](float) {
            scheduler->unschedule("k", a);
            // Without the unschedule above, this call would find the key in use and only change
            // the interval.
            scheduler->schedule([&](float) { log.push_back("second"); }, a, 0.f, false, "k");
            log.push_back(label);
        },
        a, 0.f, false, "k");
    step(3);
    // The replacement waits for the next frame, so three frames hold one call of the old callback
    // and two of the new.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second"}));
}

TEST_F(SchedulerTest, SpentOneShotMayScheduleItsKeyAfreshFromItsLastCall) {
    // A round ending itself and scheduling the next step under the same key.
    int calls = 0;
    std::function<void(float)> next = [&](float) {
        // No unschedule is needed here: a one-shot in its last call no longer occupies its key. If
        // it did, this would only replace an interval and the chain would stop after one call.
        if (++calls < 3) scheduler->schedule(next, a, 0.f, 0, 0.1f, false, "delayEnd");
    };
    scheduler->schedule(next, a, 0.f, 0, 0.1f, false, "delayEnd");
    step(60);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(scheduler->isScheduled("delayEnd", a));
}

TEST_F(SchedulerTest, TimerUnscheduledByAnEarlierCallbackInTheSameFrameDoesNotFire) {
    std::vector<std::string> log;
    scheduler->schedule(
        [&](float) {
            log.push_back("a");
            scheduler->unschedule("b", b);
            scheduler->unscheduleAllForTarget(a);
        },
        a, 0.f, false, "a");
    scheduler->schedule([&](float) { log.push_back("a2"); }, a, 0.f, false, "a2");
    scheduler->schedule([&](float) { log.push_back("b"); }, b, 0.f, false, "b");
    scheduler->schedule([&](float) { log.push_back("b2"); }, b, 0.f, false, "b2");
    step(2);
    // In frame 1 the first callback removes b, a2 and itself, which leaves b2 to run; in frame 2
    // only b2 is left.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b2", "b2"}));
}

TEST_F(SchedulerTest, TimersAddedDuringAFrameStartInTheNextOne) {
    std::vector<std::string> log;
    scheduler->schedule(
        [&](float) {
            log.push_back("a");
            scheduler->schedule([&](float) { log.push_back("late-a"); }, a, 0.f, false, "late");
            scheduler->schedule([&](float) { log.push_back("late-b"); }, b, 0.f, false, "late");
            scheduler->scheduleUpdate([&](float) { log.push_back("update-b"); }, b, -10, false);
        },
        a, 0.f, 0, 0.f, false, "a");
    step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    step(1);
    // The update comes first although it was added last, because updates run before timers.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "update-b", "late-a", "late-b"}));
}

TEST_F(SchedulerTest, TimersAddedDuringAFrameToATargetLaterInTheOrderAlsoStartInTheNextOne) {
    // b already has a timer, so its turn comes after a's in the frame that a's
    // callback schedules on it; per-frame updates run before every timer.
    scheduler->schedule([](float) {}, b, 100.f, false, "idle");
    int frame = 0;
    std::vector<int> everyFrame, oneShot, fromUpdate;
    scheduler->schedule(
        [&](float) {
            scheduler->schedule([&](float) { everyFrame.push_back(frame); }, b, 0.f, false, "every");
            scheduler->schedule([&](float) { oneShot.push_back(frame); }, b, 0.1f, 0, 0.f, false, "once");
        },
        a, 0.f, 0, 0.f, false, "a");
    scheduler->scheduleUpdate(
        [&](float) {
            // Updates run before timers, so b gets this timer ahead of its turn in frame 1 and
            // must still hold it back until frame 2.
            if (frame == 1) scheduler->schedule([&](float) { fromUpdate.push_back(frame); }, b, 0.f, false, "u");
        },
        a, 0, false);
    for (frame = 1; frame <= 8; ++frame) scheduler->update(kStep);
    EXPECT_EQ(everyFrame, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    // If the time of frame 1 itself were counted, this would fire in frame 6.
    EXPECT_EQ(oneShot, (std::vector<int>{7}));  // six whole frames of 1/60 s after frame 1
    EXPECT_EQ(fromUpdate, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityBeforeTimersThenTargetsInOrderOfFirstScheduling) {
    std::vector<std::string> log;
    // The text is captured by copy because the parameter is gone once note returns; the log is
    // shared by reference.
    auto note = [&](const std::string& s) { return [&log, s](float) { log.push_back(s); }; };
    scheduler->schedule(note("b:t1"), b, 0.f, false, "t1");
    scheduler->schedule(note("a:t1"), a, 0.f, false, "t1");
    scheduler->schedule(note("global"), nullptr, 0.f, false, "g");
    scheduler->schedule(note("b:t2"), b, 0.f, false, "t2");
    scheduler->scheduleUpdate(note("a:update"), a, 5, false);
    scheduler->scheduleUpdate(note("b:update"), b, -1, false);
    scheduler->scheduleUpdate(note("global:update"), nullptr, 5, false);
    step(1);
    // Lower priorities run first, and the two updates at 5 keep the order they were added in. b's
    // timers come before a's because b was scheduled first, and b:t2 runs with b's group although
    // a:t1 and global were added before it.
    EXPECT_EQ(log,
              (std::vector<std::string>{"b:update", "a:update", "global:update", "b:t1", "b:t2", "a:t1", "global"}));
    // A new priority reorders the update.
    log.clear();
    // As with timers, an update that exists keeps its callback: the priority moves from 5 to -5,
    // ahead of b's -1, and the new lambda is dropped.
    scheduler->scheduleUpdate(note("ignored"), nullptr, -5, false);
    step(1);
    EXPECT_EQ(log.front(), "global:update");
}

TEST_F(SchedulerTest, TargetIsRetainedWhileItHasTimers) {
    EXPECT_EQ(a->getReferenceCount(), 1u);
    scheduler->schedule([](float) {}, a, 0.f, false, "x");
    scheduler->schedule([](float) {}, a, 1.f, false, "y");
    scheduler->scheduleUpdate([](float) {}, a, 0, false);
    // One reference is the test's own and one the scheduler's, which takes a single reference per
    // target however many timers and updates it has.
    EXPECT_EQ(a->getReferenceCount(), 2u);
    scheduler->unschedule("x", a);
    scheduler->unscheduleUpdate(a);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    scheduler->unschedule("y", a);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    // A spent one-shot lets go as well.
    scheduler->schedule([](float) {}, a, 0.f, 0, 0.f, false, "once");
    EXPECT_EQ(a->getReferenceCount(), 2u);
    step(1);
    EXPECT_EQ(a->getReferenceCount(), 1u);
}

TEST(SchedulerLifetime, TargetReleasedToZeroInsideItsOwnCallbackDiesAfterItReturns) {
    Scheduler scheduler;
    bool destroyed = false;
    bool aliveAtEndOfCallback = false;
    auto* target = new Probe(&destroyed);
    scheduler.schedule(
        [&](float) {
            scheduler.unscheduleAllForTarget(target);  // the scheduler's reference goes
            target->release();                         // and the last owner's
            // Both references have been given back by now, so the scheduler must keep the target
            // alive for the length of the call; otherwise a callback that touched its target here
            // would use freed memory.
            aliveAtEndOfCallback = !destroyed;
        },
        target, 0.f, false, "end");
    scheduler.update(kStep);
    EXPECT_TRUE(aliveAtEndOfCallback);
    EXPECT_TRUE(destroyed);
}

TEST(SchedulerLifetime, DestroyingTheSchedulerReleasesItsTargets) {
    bool destroyed = false;
    auto* target = new Probe(&destroyed);
    {
        Scheduler scheduler;
        scheduler.schedule([](float) {}, target, 1.f, false, "x");
        // Leaves the scheduler with the only reference, so the end of this scope decides whether
        // the probe dies.
        target->release();
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST_F(SchedulerTest, PausedTargetsStandStillAndTimeScaleStretchesDt) {
    std::vector<float> dts;
    scheduler->schedule([&](float dt) { dts.push_back(dt); }, a, 1.f, false, "clock");
    int updates = 0;
    scheduler->scheduleUpdate([&](float) { ++updates; }, a, 0, false);
    step(30);
    scheduler->pauseTarget(a);
    EXPECT_TRUE(scheduler->isTargetPaused(a));
    step(600);  // no time passes for a paused target
    EXPECT_TRUE(dts.empty());
    EXPECT_EQ(updates, 30);
    scheduler->resumeTarget(a);
    // The 30 frames before the pause and these 30 make up the 1 s; the 600 in between must add
    // nothing.
    step(30);
    ASSERT_EQ(dts.size(), 1u);
    EXPECT_NEAR(dts[0], 1.f, kStep * 0.5f);

    scheduler->setTimeScale(2.f);
    step(30);
    ASSERT_EQ(dts.size(), 2u);
    // At double speed 30 frames are 1 s of scaled time. A step now counts 1/30 s, so half a step
    // of tolerance is a whole kStep.
    EXPECT_NEAR(dts[1], 1.f, kStep);
}

TEST_F(SchedulerTest, NewTimersOfAPausedTargetStayPausedAndPauseFromACallbackTakesEffectAtOnce) {
    int paused = 0;
    scheduler->schedule([&](float) { ++paused; }, a, 0.f, true, "p");
    int later = 0;
    // Runs before "later" in b's order, so the pause has to stop a timer that is still due in the
    // same frame.
    scheduler->schedule([&](float) { scheduler->pauseTarget(b); }, b, 0.f, false, "pauser");
    scheduler->schedule([&](float) { ++later; }, b, 0.f, false, "later");
    step(3);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(later, 0);
    // An existing target keeps its state when more timers come.
    scheduler->schedule([&](float) { ++paused; }, a, 0.f, false, "q");
    step(1);
    EXPECT_EQ(paused, 0);
    scheduler->resumeTarget(a);
    step(1);
    // The false given with "q" did not wake the paused target; after the resume p and q fire once
    // each.
    EXPECT_EQ(paused, 2);
}

}  // namespace
