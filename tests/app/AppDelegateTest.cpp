/*
 * Drives the application delegate through construction, launch, background and foreground on a
 * headless engine and checks what each step leaves behind in the game's singletons. The fixture
 * writes two small JSON files into the temporary asset tree before a delegate exists, because
 * construction already reads them. The tests then call the lifecycle hooks by hand, as a platform
 * shell would, and look at the director, the sound states and the recorded analytics calls. The
 * application instance, the game type and the analytics record outlive a single test, so TearDown
 * resets them before the base fixture shuts down.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "../audio/GameAudioFixture.h"
#include "app/AppDelegate.h"
#include "app/AppEntry.h"
#include "core/AppData.h"
#include "core/StageDataManager.h"
#include "stage/Player.h"
#include "vl/analytics/MobClickCpp.h"
#include "vl/platform/GLView.h"
#include "vl/platform/UserDefault.h"
#include "vl/scene/Director.h"

namespace {

using umeng::MobClickCpp;
using vl::AudioState;
using vl::Director;
using vl::GLView;

class AppDelegateTest : public vl::test::GameAudioFixture {
protected:
    void SetUp() override {
        // The base comes first: it sets the search path to the temporary "assets" folder, which is
        // why the files below are written under "assets/" but found as "res/...".
        GameAudioFixture::SetUp();
        MobClickCpp::reset();
        // One outer list with one entry, so stage type 0, index 0 is the only lookup that can
        // succeed.
        tempDir().write("assets/res/json/stage/stageConfig.json", R"([[{"index": 0, "file": "res/s.json"}]])");
        tempDir().write("assets/res/json/appdata/appdata.json",
                        R"({"starLevelJudgeInfo": [{"standardone": 10, "standardtwo": 15}]})");
    }
    void TearDown() override {
        // The delegate goes before the singletons it works with, and the entry function test needs
        // a process without an application when it starts.
        m_app.reset();
        AppData::getInstance()->setCurrentGameType(-1);
        MobClickCpp::reset();
        GameAudioFixture::TearDown();
    }

    AppDelegate& makeApp() {
        // The new delegate is constructed before the old one is released, so a second call in one
        // test would have two alive for a moment. The tests here call it at most once.
        m_app = std::make_unique<AppDelegate>();
        return *m_app;
    }

    // Keeps the order of the calls and drops their arguments, so a test can compare a whole launch
    // and background sequence with one list.
    static std::vector<std::string> analyticsNames() {
        std::vector<std::string> names;
        for (const auto& call : MobClickCpp::getRecordedCalls()) names.push_back(call.name);
        return names;
    }

    std::unique_ptr<AppDelegate> m_app;
};

TEST_F(AppDelegateTest, ConstructionLoadsPlayerStagesAndThresholds) {
    vl::UserDefault::getInstance()->setIntegerForKey("MAX_STAGE_INDEX", 4);
    // Set to a value other than the expected 0, so the check below proves that construction resets
    // the index and does not merely find it untouched.
    Player::getInstance()->setCurrentStageIndex(3);
    makeApp();
    EXPECT_EQ(vl::Application::getInstance(), m_app.get());
    EXPECT_EQ(Player::getInstance()->getMaxStageIndex(), 4);
    EXPECT_EQ(Player::getInstance()->getCurrentStageIndex(), 0u);
    EXPECT_EQ(StageDataManager::getInstance()->getStageConfigFile(0, 0), "res/s.json");
    EXPECT_EQ(AppData::getInstance()->getStarLevelJudgeInfo(), (std::vector<std::pair<unsigned, unsigned>>{{10, 15}}));
}

TEST_F(AppDelegateTest, ConstructionLoadsInOrder) {
    // With both files missing their lines show the order of the loads.
    vl::FileUtils::getInstance()->setSearchPaths({tempDir().path() + "nothing"});
    // Drops what the fixture's own setup logged, so only lines from the construction are counted.
    log().clear();
    makeApp();
    std::vector<std::string> missing;
    for (const std::string& line : log().lines()) {
        if (line.find("not found") != std::string::npos) missing.push_back(line);
    }
    // An assertion, not an expectation, because the next checks index into the list.
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_NE(missing[0].find("stageConfig.json"), std::string::npos);
    EXPECT_NE(missing[1].find("appdata.json"), std::string::npos);
}

TEST_F(AppDelegateTest, ContextAttributes) {
    // The attributes are static and could still hold values from an earlier launch. Starting from
    // ones makes sure that the numbers below come from this call.
    vl::Application::setGLContextAttrs({1, 1, 1, 1, 1, 1});
    makeApp().initGLContextAttrs();
    const vl::GLContextAttrs& attrs = vl::Application::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
}

TEST_F(AppDelegateTest, LaunchKeepsAViewTheShellAlreadyMade) {
    GLView* shellView = GLView::createHeadless(2048.f, 1536.f);
    // Deliberately not what launch should leave: the checks below expect design height 1536 and
    // FIXED_HEIGHT in place of 1000 and EXACT_FIT.
    shellView->setDesignResolutionSize(1000.f, 1000.f, vl::ResolutionPolicy::EXACT_FIT);
    Director::getInstance()->setOpenGLView(shellView);
    int madeViews = 0;
    // Counts calls instead of forbidding them. A launch that ignored the existing view would come
    // through here and raise the count to 1.
    GLView::setFactory([&](const std::string&) {
        ++madeViews;
        return GLView::createHeadless(100.f, 100.f);
    });
    // Statistics on and one frame per second are the opposite of the expected result, so both
    // settings have to be written by launch.
    Director::getInstance()->setDisplayStats(true);
    Director::getInstance()->setAnimationInterval(1.0);

    EXPECT_TRUE(makeApp().applicationDidFinishLaunching());
    EXPECT_EQ(madeViews, 0);
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), shellView);
    EXPECT_FLOAT_EQ(shellView->getDesignResolutionSize().height, 1536.f);
    EXPECT_EQ(shellView->getResolutionPolicy(), vl::ResolutionPolicy::FIXED_HEIGHT);
    // The design height equals the frame height, so the scale is 1536 / 1536 = 1 and the visible
    // width stays at the full 2048.
    EXPECT_FLOAT_EQ(Director::getInstance()->getVisibleSize().width, 2048.f);
    EXPECT_FALSE(Director::getInstance()->isDisplayStats());
    EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60.0);
}

TEST_F(AppDelegateTest, LaunchWithoutAViewMakesOneTitledVorlane) {
    // A new director starts without a view, as the assertion below confirms, so launch has to ask
    // the factory for one.
    Director::destroyInstance();
    std::string title;
    GLView::setFactory([&](const std::string& t) {
        title = t;
        return GLView::createHeadless(2730.f, 1536.f);
    });
    ASSERT_FALSE(Director::getInstance()->hasOpenGLView());
    EXPECT_TRUE(makeApp().applicationDidFinishLaunching());
    EXPECT_EQ(title, "Vorlane");
    EXPECT_EQ(Director::getInstance()->getOpenGLView()->getResolutionPolicy(), vl::ResolutionPolicy::FIXED_HEIGHT);
}

TEST_F(AppDelegateTest, LaunchStartsAnalyticsWithTheBuildSettingsAndAFirstScene) {
    EXPECT_TRUE(makeApp().applicationDidFinishLaunching());
    // Launch records exactly one call. The per-frame ticks have their own counter and do not show
    // up among the names.
    ASSERT_EQ(analyticsNames(), std::vector<std::string>{"doNotCallItFromYourCode"});
    const auto& args = MobClickCpp::getRecordedCalls()[0].args;
    ASSERT_EQ(args.size(), 2u);
    // Only the form of the key is checked, not its value, so another key of the same form keeps
    // this test passing.
    EXPECT_EQ(args[0].size(), 24u) << "24 hex digits";
    EXPECT_EQ(args[0].find_first_not_of("0123456789abcdefABCDEF"), std::string::npos);
    EXPECT_FALSE(args[1].empty());
    step(5);
    EXPECT_NE(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_GE(MobClickCpp::getMainloopCount(), 5u) << "served every frame";
}

TEST_F(AppDelegateTest, BackgroundPausesEverythingAndForegroundResumes) {
    makeApp().applicationDidFinishLaunching();
    step();
    // The music is exclusive: if the scene has already started it, this replaces that sound.
    // Together with the effect exactly two ids are then active.
    ASSERT_TRUE(MyAudioPlayer::getInstance()->play_BGM_music());
    ASSERT_TRUE(MyAudioPlayer::getInstance()->play_daui_effect());
    const std::vector<int> ids = audio().getActiveIds();
    ASSERT_EQ(ids.size(), 2u);

    m_app->applicationDidEnterBackground();
    EXPECT_TRUE(Director::getInstance()->isAnimationStopped());
    for (const int id : ids) EXPECT_EQ(audio().getState(id), AudioState::Paused);
    // Taken after entering the background, so the thirty steps that follow must add nothing to it.
    const unsigned long frames = MobClickCpp::getMainloopCount();
    step(30);
    EXPECT_EQ(MobClickCpp::getMainloopCount(), frames) << "no frames while in the background";

    m_app->applicationWillEnterForeground();
    EXPECT_FALSE(Director::getInstance()->isAnimationStopped());
    for (const int id : ids) EXPECT_EQ(audio().getState(id), AudioState::Playing);
    EXPECT_EQ(analyticsNames(), (std::vector<std::string>{"doNotCallItFromYourCode", "applicationDidEnterBackground",
                                                          "applicationWillEnterForeground"}));
}

TEST_F(AppDelegateTest, MutedGameComesBackSilent) {
    makeApp().applicationDidFinishLaunching();
    // Without its animation file here the title hands over to the home
    // scene at once, which starts the music: let that happen first.
    step(5);
    ASSERT_TRUE(MyAudioPlayer::getInstance()->play_BGM_music());
    const int music = MyAudioEngine::getInstance()->getBgmAudioId();
    // Muting already pauses the music. The trip to the background and back must therefore not
    // resume a sound that the mute switch is holding.
    AppData::getInstance()->setMute(true);
    m_app->applicationDidEnterBackground();
    m_app->applicationWillEnterForeground();
    EXPECT_EQ(audio().getState(music), AudioState::Paused) << "a muted game stays silent";
    // Sixty more frames would reveal a resume that is put off to a later update.
    step(60);
    EXPECT_EQ(audio().getState(music), AudioState::Paused);
    // The same id plays again, so the track was held by the mute and not stopped and started anew.
    AppData::getInstance()->setMute(false);
    EXPECT_EQ(audio().getState(music), AudioState::Playing);
}

TEST_F(AppDelegateTest, ShapeSortingTypeWithoutAStageSceneIsHandledQuietly) {
    // The type is chosen before any stage scene exists.
    makeApp().applicationDidFinishLaunching();
    AppData::getInstance()->setCurrentGameType(2);
    m_app->applicationDidEnterBackground();
    m_app->applicationWillEnterForeground();
    // The last recorded name shows that the foreground hook got as far as its analytics call
    // although no stage scene was there to work on.
    EXPECT_EQ(analyticsNames().back(), "applicationWillEnterForeground");
}

TEST_F(AppDelegateTest, EntryFunctionLogsItsNameAndCreatesTheApplicationOnce) {
    ASSERT_EQ(vl::Application::getInstance(), nullptr);
    vorlane_app_init();
    vl::Application* app = vl::Application::getInstance();
    ASSERT_NE(app, nullptr);
    EXPECT_NE(dynamic_cast<AppDelegate*>(app), nullptr);
    EXPECT_TRUE(log().contains("D/main: vorlane_app_init"));
    // The second entry logs again but must not construct again, hence two log lines and one
    // unchanged pointer.
    vorlane_app_init();
    EXPECT_EQ(vl::Application::getInstance(), app) << "entered again, the first one stays";
    EXPECT_EQ(log().count("D/main: vorlane_app_init"), 2u);
    delete app;  // only the test ends what the platform would keep for good
}

}  // namespace
