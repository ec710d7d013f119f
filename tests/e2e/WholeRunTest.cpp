// Every mode played from the launch to the result and back to the mode
// choice by the player bot, with each strategy: the stars of every stage and
// the run's level, the analytics level events, the share of the result and
// the caches back to what they held at the mode choice.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "core/GameOptions.h"
#include "core/GameTheme.h"
#include "vl/media/Image.h"
#include "vl/platform/UserDefault.h"
#include "widgets/DesktopShareHandlers.h"

namespace {

using Strategy = AutoPlayPlan::Strategy;

struct RunCase {
    int mode;
    Strategy strategy;
    bool gentle = false;  // the gentle-mode setting stored before the launch
};

// The stage's stars from its wrong answers, and 1 whenever the last round
// ran out of time.
int starsFor(int mode, int errors, bool lastRoundTimedOut) {
    if (lastRoundTimedOut) return 1;
    if (errors == 0) return 3;
    switch (mode) {
        case 0:
            return errors == 1 ? 2 : errors <= 3 ? 1 : 0;
        case 1:
            return errors <= 3 ? 2 : 1;
        case 2:
            return errors <= 5 ? 2 : 1;
        default:
            return 0;
    }
}

// The level each strategy earns on the content pack's thresholds: all
// threes, the mistakes' 0, 1, 2 pattern in the middle band, all ones.
int levelFor(Strategy strategy) {
    switch (strategy) {
        case Strategy::Clean:
            return 3;
        case Strategy::Mistakes:
            return 2;
        case Strategy::TimeOuts:
            return 1;
        case Strategy::Child:
            break;  // not played here (ChildRunTest)
    }
    return 0;
}

std::string levelName(int mode, int stage) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d-%02d", mode, stage + 1);
    return name;
}

// The caches after a run hold what the mode choice held: every texture a
// scene of the run loaded is on the release list of a scene or loading list
// (the stage's element sheet on the stage lists, the digits on the result's).
// Anything left behind fails; RepeatedRunsTest checks that the caches do not grow.
void expectNothingLeftBehind(const vl::test::CacheSnapshot& atChoice, const vl::test::CacheSnapshot& after) {
    std::set<std::string> extra;
    for (const std::string& key : after.textures) {
        if (atChoice.textures.count(key) == 0) extra.insert(key);
    }
    for (const std::string& key : after.gafs) {
        if (atChoice.gafs.count(key) == 0) extra.insert(key);
    }
    for (const std::string& key : atChoice.textures) {
        EXPECT_EQ(after.textures.count(key), 1u) << key << " was released twice or lost";
    }
    for (const std::string& key : extra) ADD_FAILURE() << key << " stayed in a cache after the run";
    EXPECT_FALSE(after.elementSheet) << "the element sheet's frames went with its picture";
}

class WholeRunTest : public vl::test::RunFixture, public ::testing::WithParamInterface<RunCase> {};

TEST_P(WholeRunTest, PlaysFromTheLaunchToTheResultAndBackToTheModeChoice) {
    const RunCase c = GetParam();
    AutoPlayPlan plan;
    plan.mode = c.mode;
    plan.strategy = c.strategy;
    plan.share = c.strategy == Strategy::Clean;
    if (plan.share) attachRenderer();
    if (c.gentle) vl::UserDefault::getInstance()->setIntegerForKey(GameOptions::GENTLE_MODE_KEY, 1);
    launch();
    ASSERT_EQ(AppData::getInstance()->getGameOptions().gentle, c.gentle);
    AutoPlayer bot(plan);

    vl::test::CacheSnapshot atChoice;
    std::size_t callsAtChoice = 0;
    bot.setOnModeChoice([&] {
        atChoice = vl::test::CacheSnapshot::now();
        callsAtChoice = umeng::MobClickCpp::getRecordedCalls().size();
    });
    std::vector<int> stars;
    int level = 0;
    bot.setOnResult([&] {
        AppData* data = AppData::getInstance();
        for (int s = 0; s < StageDataManager::getTypeStageNumber(c.mode); ++s) {
            stars.push_back(data->getStageStarNum(static_cast<unsigned>(s)));
        }
        level = data->getGameStarLevel();
    });
    ASSERT_TRUE(play(bot, 3600.f));

    // Stars and level.
    const int stages = StageDataManager::getTypeStageNumber(c.mode);
    ASSERT_EQ(static_cast<int>(stars.size()), stages);
    const std::vector<int>& mistakes = bot.getMistakesMade();
    for (int s = 0; s < stages; ++s) {
        SCOPED_TRACE("stage " + std::to_string(s));
        const int made = s < static_cast<int>(mistakes.size()) ? mistakes[s] : 0;
        EXPECT_EQ(made, plan.mistakesForStage(s)) << "the bot made the mistakes it planned";
        EXPECT_EQ(stars[s], starsFor(c.mode, made, c.strategy == Strategy::TimeOuts));
    }
    EXPECT_EQ(level, levelFor(c.strategy));
    EXPECT_EQ(AppData::getInstance()->getStageStarNum(0), 0) << "confirm clears the run's stars";

    // Analytics: each stage started and finished, in order, nothing failed.
    std::vector<std::string> events;
    const auto& calls = umeng::MobClickCpp::getRecordedCalls();
    for (std::size_t i = callsAtChoice; i < calls.size(); ++i) {
        const auto& call = calls[i];
        if (call.name == "startLevel" || call.name == "finishLevel" || call.name == "failLevel") {
            events.push_back(call.name + " " + (call.args.empty() ? "" : call.args.front()));
        }
    }
    std::vector<std::string> expected;
    for (int s = 0; s < stages; ++s) {
        expected.push_back("startLevel " + levelName(c.mode, s));
        expected.push_back("finishLevel " + levelName(c.mode, s));
    }
    EXPECT_EQ(events, expected);

    // The share: the result's picture written and handed to the timeline.
    const std::string screenshot = vl::FileUtils::getInstance()->getWritablePath() + "screenshot.png";
    if (plan.share) {
        EXPECT_EQ(bot.getSharesSent(), 1);
        std::vector<std::string> shares;
        for (const vl::JniCall& call : vl::JniHelper::getRecordedCalls()) {
            if (call.methodName.rfind("sendMsgTo", 0) == 0) shares.push_back(call.methodName);
        }
        EXPECT_EQ(shares, std::vector<std::string>{"sendMsgToWxTimeLine"});
        EXPECT_TRUE(std::filesystem::exists(DesktopShareHandlers::sharesFolder() + "timeline-001.png"));
        const auto image = vl::Image::fromPngFile(screenshot);
        ASSERT_TRUE(image.has_value()) << screenshot;
        std::set<std::uint32_t> colours;
        for (int y = 0; y < image->getHeight(); y += 2)
            for (int x = 0; x < image->getWidth(); x += 2) colours.insert(image->getPixelRgba(x, y));
        EXPECT_GT(colours.size(), 20u) << "a picture of the result, not a blank";
    } else {
        EXPECT_EQ(bot.getSharesSent(), 0);
        EXPECT_FALSE(std::filesystem::exists(screenshot));
    }

    step(5);
    expectNothingLeftBehind(atChoice, vl::test::CacheSnapshot::now());
}

std::string runName(const ::testing::TestParamInfo<RunCase>& param) {
    static const char* const kModes[] = {"Diff", "Line", "Sort"};
    std::string strategy = AutoPlayPlan::nameOf(param.param.strategy);
    strategy[0] = static_cast<char>(strategy[0] - 'a' + 'A');
    return kModes[param.param.mode] + strategy + (param.param.gentle ? "Gentle" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WholeRunTest,
    ::testing::Values(RunCase{0, Strategy::Clean}, RunCase{0, Strategy::Mistakes}, RunCase{0, Strategy::TimeOuts},
                      RunCase{1, Strategy::Clean}, RunCase{1, Strategy::Mistakes}, RunCase{1, Strategy::TimeOuts},
                      RunCase{2, Strategy::Clean}, RunCase{2, Strategy::Mistakes}, RunCase{2, Strategy::TimeOuts},
                      // Gentle mode: the same stars for the same mistakes, with no clock and nothing failing.
                      RunCase{0, Strategy::Mistakes, true}, RunCase{1, Strategy::Mistakes, true},
                      RunCase{2, Strategy::Mistakes, true}),
    runName);

// Two runs of a mode back to back leave the caches exactly as the first left
// them: nothing grows from run to run.
class RepeatedRunsTest : public vl::test::RunFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RepeatedRunsTest, ASecondRunLeavesTheCachesAsTheFirst) {
    launch();
    AutoPlayPlan plan;
    plan.mode = GetParam();
    plan.strategy = Strategy::Mistakes;
    vl::test::CacheSnapshot afterRun[2];
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        AutoPlayer bot(plan);
        ASSERT_TRUE(play(bot, 3600.f));
        step(5);
        afterRun[run] = vl::test::CacheSnapshot::now();
    }
    EXPECT_EQ(afterRun[1].textures, afterRun[0].textures);
    EXPECT_EQ(afterRun[1].gafs, afterRun[0].gafs);
    EXPECT_EQ(afterRun[1].frames, afterRun[0].frames);
}

INSTANTIATE_TEST_SUITE_P(Modes, RepeatedRunsTest, ::testing::Values(0, 1, 2));

// The themed homes and results release what they and their loading scene
// load, as the plain ones do.
class ThemedRunTest : public vl::test::RunFixture, public ::testing::WithParamInterface<GameTheme::Kind> {
protected:
    void TearDown() override {
        GameTheme::writeSetting(GameTheme::Kind::Plain);
        RunFixture::TearDown();
    }
};

TEST_P(ThemedRunTest, LeavesNothingInTheCachesAfterTheResult) {
    GameTheme::writeSetting(GetParam());
    launch();
    AutoPlayPlan plan;
    plan.mode = 0;
    plan.strategy = Strategy::Clean;
    AutoPlayer bot(plan);
    vl::test::CacheSnapshot atChoice;
    bot.setOnModeChoice([&] { atChoice = vl::test::CacheSnapshot::now(); });
    ASSERT_TRUE(play(bot, 3600.f));
    step(5);
    expectNothingLeftBehind(atChoice, vl::test::CacheSnapshot::now());
}

// A themed result is shared as the plain one is: the bot's shortest clean run
// reaches it, shares to the timeline and confirms.
TEST_P(ThemedRunTest, SharesTheResultToTheTimelineAndConfirms) {
    GameTheme::writeSetting(GetParam());
    attachRenderer();
    launch();
    AutoPlayPlan plan;
    plan.mode = 2;
    plan.strategy = Strategy::Clean;
    plan.share = true;
    AutoPlayer bot(plan);
    ASSERT_TRUE(play(bot, 3600.f));
    EXPECT_EQ(bot.getSharesSent(), 1);
    std::vector<std::string> shares;
    for (const vl::JniCall& call : vl::JniHelper::getRecordedCalls()) {
        if (call.methodName.rfind("sendMsgTo", 0) == 0) shares.push_back(call.methodName);
    }
    EXPECT_EQ(shares, std::vector<std::string>{"sendMsgToWxTimeLine"});
    const auto image = vl::Image::fromPngFile(vl::FileUtils::getInstance()->getWritablePath() + "screenshot.png");
    ASSERT_TRUE(image.has_value());
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image->getHeight(); y += 2)
        for (int x = 0; x < image->getWidth(); x += 2) colours.insert(image->getPixelRgba(x, y));
    EXPECT_GT(colours.size(), 20u) << "a picture of the result, not a blank";
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemedRunTest, ::testing::Values(GameTheme::Kind::Biscuit, GameTheme::Kind::Corn),
                         [](const ::testing::TestParamInfo<GameTheme::Kind>& param) {
                             std::string name = GameTheme::nameOf(param.param);
                             name[0] = static_cast<char>(name[0] - 'a' + 'A');
                             return name;
                         });

}  // namespace
