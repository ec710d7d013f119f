// Whole runs of every mode played by the bot as a young child plays (slow,
// beside the target, repeated taps, two fingers, the music button and the
// back key), with and without gentle mode, from fixed seeds: the app never
// quits but by the home's two back presses (then the run goes on from a
// fresh launch), nothing hangs, a gentle run reaches the result, and a seed
// plays the same run again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "core/GameOptions.h"
#include "vl/platform/UserDefault.h"

namespace {

struct ChildCase {
    int mode;
    bool gentle;
    std::uint32_t seed;
};

TEST(ChildPlanTest, TheChildStrategyTakesAnOptionalSeed) {
    const struct {
        const char* text;
        bool ok;
        std::uint32_t seed;
    } cases[] = {
        {"line:child", true, 1},  {"2:child:42", true, 42}, {"0:child:", false, 0},
        {"0:child:4x", false, 0}, {"0:child:-3", false, 0}, {"0:childish", false, 0},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<AutoPlayPlan> plan = AutoPlayPlan::parse(c.text, error);
        ASSERT_EQ(plan.has_value(), c.ok) << c.text << ": " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(plan->strategy, AutoPlayPlan::Strategy::Child) << c.text;
        EXPECT_EQ(plan->seed, c.seed) << c.text;
        EXPECT_FALSE(plan->share);
    }
}

class ChildRunTest : public vl::test::RunFixture {
protected:
    AutoPlayPlan planFor(int mode, std::uint32_t seed) {
        AutoPlayPlan plan;
        plan.mode = mode;
        plan.strategy = AutoPlayPlan::Strategy::Child;
        plan.seed = seed;
        return plan;
    }
    void startWith(bool gentle) {
        vl::UserDefault::getInstance()->setIntegerForKey(GameOptions::GENTLE_MODE_KEY, gentle ? 1 : 0);
        launch();
    }
    // Frames until the bot is done, has failed or `frames` have passed; a
    // quit by the home's two presses is followed by a fresh launch.
    void playChild(AutoPlayer& bot, long frames) {
        for (long i = 0; i < frames && !bot.isDone() && !bot.hasFailed(); ++i) {
            frame(bot);
            if (bot.wantsRelaunch()) {
                relaunch();
                bot.relaunched();
            }
        }
    }
};

class ChildWholeRunTest : public ChildRunTest, public ::testing::WithParamInterface<ChildCase> {};

TEST_P(ChildWholeRunTest, NeverQuitsNorHangsAndAGentleRunReachesTheResult) {
    const ChildCase c = GetParam();
    startWith(c.gentle);
    AutoPlayer bot(planFor(c.mode, c.seed));
    // A child is slow: a gentle run takes a quarter of an hour of game time
    // at most on these seeds; without the mode the same length of play.
    playChild(bot, 60L * 60 * 25);
    ASSERT_FALSE(bot.hasFailed()) << bot.getFailure();
    if (c.gentle) {
        EXPECT_TRUE(bot.isDone()) << "no result within 25 min: " << bot.describe();
    }

    const AutoPlayer::Record& r = bot.getRecord();
    const auto m = static_cast<std::size_t>(c.mode);
    EXPECT_GT(r.roundsFinished[m], 0);
    EXPECT_GT(r.touches, 50) << "a child touches a lot";
    if (c.gentle) {
        EXPECT_EQ(r.roundsTimedOut[m], 0) << "no clock in gentle mode";
    }
    std::printf(
        "child mode %d %s seed %u: %d rounds finished (%d clean, %d with mistakes, %d out of time), "
        "%d results, %d quits, %d back presses, %d music presses, %d touches, %ld frames%s\n",
        c.mode, c.gentle ? "gentle" : "normal", c.seed, r.roundsFinished[m], r.roundsClean[m], r.roundsWithMistakes[m],
        r.roundsTimedOut[m], r.results, r.quits, r.backPresses, r.musicPresses, r.touches, bot.getFrame(),
        bot.isDone() ? "" : " (not done)");
    if (HasFailure()) {
        for (const std::string& line : bot.getTrace()) std::printf("trace: %s\n", line.c_str());
    }
}

std::string childRunName(const ::testing::TestParamInfo<ChildCase>& info) {
    static const char* const kModes[] = {"Diff", "Line", "Sort"};
    return std::string(kModes[info.param.mode]) + (info.param.gentle ? "Gentle" : "Normal");
}

INSTANTIATE_TEST_SUITE_P(Runs, ChildWholeRunTest,
                         ::testing::Values(ChildCase{0, false, 11}, ChildCase{0, true, 11}, ChildCase{1, false, 12},
                                           ChildCase{1, true, 12}, ChildCase{2, false, 13}, ChildCase{2, true, 13}),
                         childRunName);

TEST_F(ChildRunTest, TheHomesTwoBackPressesQuitAndTheRunGoesOnFromAFreshLaunch) {
    // Seed 1 presses the back key twice at the first home.
    startWith(true);
    AutoPlayer bot(planFor(2, 1));
    playChild(bot, 60L * 60 * 25);
    ASSERT_FALSE(bot.hasFailed()) << bot.getFailure();
    EXPECT_GE(bot.getRecord().quits, 1);
    EXPECT_TRUE(bot.isDone()) << bot.describe();
    EXPECT_GT(bot.getRecord().roundsFinished[2], 0);
}

TEST_F(ChildRunTest, AnyOtherEndOfTheAppIsAFailure) {
    startWith(false);
    AutoPlayer bot(planFor(0, 2));
    playChild(bot, 60L * 60);
    ASSERT_FALSE(bot.hasFailed()) << bot.getFailure();
    ASSERT_FALSE(bot.isDone());
    vl::Director::getInstance()->end();
    frame(bot);
    EXPECT_TRUE(bot.hasFailed());
    EXPECT_NE(bot.getFailure().find("the app quit"), std::string::npos) << bot.getFailure();
    EXPECT_FALSE(bot.wantsRelaunch());
}

TEST_F(ChildRunTest, ASeedPlaysTheSameRunAgainAndAnotherSeedAnother) {
    // Shape sorting: the physics world and the child's drags together. A run
    // is compared over its first 60 touches and key presses (three stages or
    // so): its frames in all vary with the loading scenes' workers.
    constexpr std::size_t kLines = 60;
    const auto traceOf = [this](std::uint32_t seed) {
        resetApp();
        AppData::getInstance()->setMute(false);
        vl::RandomEngine::seed(20261224u);
        startWith(false);
        AutoPlayer bot(planFor(2, seed));
        std::vector<std::string> trace;
        for (long i = 0; i < 60L * 60 * 20 && trace.size() < kLines && !bot.hasFailed() && !bot.isDone(); ++i) {
            frame(bot);
            if (bot.wantsRelaunch()) {
                relaunch();
                bot.relaunched();
            }
            while (trace.size() < bot.getTrace().size()) {
                trace.push_back(bot.getTrace()[trace.size()] + " (" +
                                std::to_string(bot.getRecord().roundsFinished[2]) + " rounds)");
            }
        }
        EXPECT_FALSE(bot.hasFailed()) << bot.getFailure();
        return trace;
    };
    const std::vector<std::string> first = traceOf(5);
    const std::vector<std::string> again = traceOf(5);
    const std::vector<std::string> other = traceOf(6);
    ASSERT_EQ(first.size(), kLines);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

}  // namespace
