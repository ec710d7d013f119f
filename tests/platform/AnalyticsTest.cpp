/*
 * Drives the static MobClickCpp calls and checks the places where a call shows up: the in-memory
 * record, the log and a tab-separated event file in the writable folder. This state is static and
 * so outlives a test, which is why the fixture resets it both before and after each one. The cases
 * cover order and arguments, an event file that is a link or can't grow, and the shortening of the
 * application key. The last one drives the delegate through the director's scheduler, which counts
 * frames and records nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineFixture.h"
#include "FileSizeLimit.h"
#include "vl/analytics/MobClickCpp.h"
#include "vl/analytics/MobClickCppDelegate.h"
#include "vl/platform/FileUtils.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scheduler.h"

namespace vl {
namespace {

using test::EngineFixture;
using umeng::MobClickCpp;

class AnalyticsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The engine fixture is set up before this reset and torn down after the one in TearDown,
        // so both resets run while the engine is up.
        MobClickCpp::reset();
    }
    void TearDown() override {
        MobClickCpp::reset();
        EngineFixture::TearDown();
    }

    // Gives the whole event file as text. A file that can't be opened gives an empty string, so a
    // missing file and an empty one look the same here.
    static std::string eventFile() {
        std::ifstream in(FileUtils::getInstance()->getWritablePath() + MobClickCpp::EVENT_FILE);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(AnalyticsTest, CallsAreRecordedInOrderWithTheirArguments) {
    MobClickCpp::doNotCallItFromYourCode("5f3c2a9b8e7d6c5b4a392817", "desktop");
    MobClickCpp::startLevel("00-01");
    MobClickCpp::failLevel("00-01");
    MobClickCpp::applicationDidEnterBackground();
    MobClickCpp::applicationWillEnterForeground();
    MobClickCpp::startLevel("02-04");
    MobClickCpp::finishLevel("02-04");
    // A null level counts as one empty argument, not as none: it is recorded as {""}, and its line
    // in the file still has the tab, "finishLevel\t".
    MobClickCpp::finishLevel(nullptr);

    const auto& calls = MobClickCpp::getRecordedCalls();
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"doNotCallItFromYourCode", {"5f3c2a9b8e7d6c5b4a392817", "desktop"}},
        {"startLevel", {"00-01"}},
        {"failLevel", {"00-01"}},
        {"applicationDidEnterBackground", {}},
        {"applicationWillEnterForeground", {}},
        {"startLevel", {"02-04"}},
        {"finishLevel", {"02-04"}},
        {"finishLevel", {""}},
    };
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].name, expected[i].first) << i;
        EXPECT_EQ(calls[i].args, expected[i].second) << i;
    }
    EXPECT_TRUE(MobClickCpp::isStarted());
    EXPECT_TRUE(log().contains("umeng: startLevel(00-01)"));

    // A line is the call's name, then a tab before each argument. The key is whole in the record
    // above, but the file gets three dots and its last four characters.
    EXPECT_EQ(eventFile(),
              "doNotCallItFromYourCode\t...2817\tdesktop\n"
              "startLevel\t00-01\n"
              "failLevel\t00-01\n"
              "applicationDidEnterBackground\n"
              "applicationWillEnterForeground\n"
              "startLevel\t02-04\n"
              "finishLevel\t02-04\n"
              "finishLevel\t\n");
}

TEST_F(AnalyticsTest, ALinkAtTheEventFileIsNotFollowed) {
    const std::string victim = tempDir().write("elsewhere.txt", "someone else's file\n");
    const std::string path = FileUtils::getInstance()->getWritablePath() + MobClickCpp::EVENT_FILE;
    // The link has to be in place before the first event, so that the append meets it.
    std::filesystem::create_symlink(victim, path);
    MobClickCpp::startLevel("00-01");
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's file\n");
    EXPECT_TRUE(log().contains("cannot append to " + path + ": it is a link"));
    ASSERT_EQ(MobClickCpp::getRecordedCalls().size(), 1u);  // still counted in memory
}

TEST_F(AnalyticsTest, AnEventThatCannotBeWrittenIsLogged) {
    MobClickCpp::startLevel("00-01");
    const std::string path = FileUtils::getInstance()->getWritablePath() + MobClickCpp::EVENT_FILE;
    const auto size = std::filesystem::file_size(path);
    {
        // The limit is the file's present size, so not even one more byte fits. The braces end it
        // before failLevel, which has to succeed.
        const test::FileSizeLimit full(size);  // as a full disk: nothing more goes in
        MobClickCpp::finishLevel("00-01");
    }
    EXPECT_EQ(std::filesystem::file_size(path), size);
    EXPECT_TRUE(log().contains("cannot append to " + path)) << (log().lines().empty() ? "" : log().lines().back());
    MobClickCpp::failLevel("00-02");  // room again: written on
    EXPECT_NE(eventFile().find("failLevel\t00-02"), std::string::npos);
}

TEST_F(AnalyticsTest, TheApplicationKeyIsNotWrittenOutWhole) {
    MobClickCpp::doNotCallItFromYourCode("5f3c2a9b8e7d6c5b4a392817", "desktop");
    // Looks for the first 12 of the key's 24 characters, so a line that holds the key whole, or
    // cut anywhere after that half, is caught too.
    for (const std::string& line : log().lines()) EXPECT_EQ(line.find("5f3c2a9b8e7d"), std::string::npos) << line;
    EXPECT_EQ(eventFile().find("5f3c2a9b8e7d"), std::string::npos);
    EXPECT_TRUE(log().contains("umeng: doNotCallItFromYourCode(...2817, desktop)"));
}

TEST_F(AnalyticsTest, DelegateServesTheMainLoopEveryFrameWhileScheduled) {
    auto* delegate = umeng::MobClickCppDelegate::create();
    // The lambda holds a bare pointer, so it relies on the scheduler keeping its target, the
    // delegate, alive. With an interval of 0, ten steps give ten calls.
    Director::getInstance()->getScheduler().schedule([delegate](float dt) { delegate->mainloop(dt); }, delegate, 0.f,
                                                     false, "mainloop");
    step(10);
    EXPECT_EQ(MobClickCpp::getMainloopCount(), 10u);
    EXPECT_EQ(delegate->getReferenceCount(), 1u) << "the scheduler keeps it alive after the pool drained";
    EXPECT_TRUE(MobClickCpp::getRecordedCalls().empty()) << "the frame hook is counted, not recorded";
}

}  // namespace
}  // namespace vl
