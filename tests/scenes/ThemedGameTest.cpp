// A whole game of spot the difference in each theme, played by touches from
// the launch: the title, the theme's home, the mode choice, every stage with
// its map, the loading scene, the theme's result, and confirm back to the
// mode choice with the run's stars cleared.
#include <gtest/gtest.h>

#include <memory>

#include "ThemedSceneFixture.h"
#include "app/AppDelegate.h"
#include "rounds/RoundBase.h"
#include "rounds/RoundDif.h"
#include "scenes/EndScene.h"
#include "scenes/EndSceneBg.h"
#include "scenes/EndSceneYm.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"
#include "scenes/MainSceneBg.h"
#include "scenes/MainSceneYm.h"
#include "stage/StageScene.h"
#include "vl/media/Sprite.h"
#include "vl/ui/Helper.h"

namespace {

using Kind = GameTheme::Kind;
using vl::test::ThemedSceneFixture;

// Starts the real application with one theme and plays a complete game through taps alone. The
// steps must run in order, since each waits for the scene the previous one leads to: launch, home,
// mode choice, loading, stages, result, and back to the mode choice. The theme parameter selects
// which home and result classes are expected, while the choice and the stages are played by the
// same code for all three. Star counts in AppData are compared before and after confirm to show
// when a run's stars are cleared.
class ThemedGameTest : public ThemedSceneFixture, public ::testing::WithParamInterface<Kind> {
protected:
    void TearDown() override {
        // The application is destroyed before the fixture is torn down, so it does not outlive the
        // set-up it was running on.
        m_app.reset();
        ThemedSceneFixture::TearDown();
    }

    void launch() {
        // The theme is written to the settings before the application starts, so the launch finds
        // it as a saved choice.
        GameTheme::writeSetting(GetParam());
        m_app = std::make_unique<AppDelegate>();
        ASSERT_TRUE(m_app->applicationDidFinishLaunching());
        AppData::getInstance()->loadJson();
    }

    // Touches the theme's way on to the mode choice once it is offered.
    void leaveHome() {
        switch (GetParam()) {
            case Kind::Plain: {
                ASSERT_TRUE(stepUntil([] { return running<MainScene>() != nullptr; }, 20.f));
                Actor* tomko = running<MainScene>()->getTomko();
                // The character has to finish its entrance before it is tapped, so the test waits
                // for "standby" instead of a fixed time.
                ASSERT_TRUE(stepUntil([tomko] { return tomko->getAnimRunning("standby"); }, 15.f));
                const vl::Size size = tomko->getContentSize();
                // The centre of the content size is in the actor's own space, so the actor
                // converts it. The biscuit below is tapped at the centre of its hit rectangle
                // instead.
                tap(tomko->convertToWorldSpace({size.width / 2, size.height / 2}));
                break;
            }
            case Kind::Biscuit: {
                ASSERT_TRUE(stepUntil([] { return running<MainSceneBg>() != nullptr; }, 20.f));
                Actor* biscuit = running<MainSceneBg>()->getBinggan();
                ASSERT_TRUE(stepUntil([biscuit] { return biscuit->getAnimRunning("standby"); }, 15.f));
                tap(centreOf(biscuit));
                break;
            }
            case Kind::Corn: {
                ASSERT_TRUE(stepUntil([] { return running<MainSceneYm>() != nullptr; }, 20.f));
                vl::ui::Button* start = running<MainSceneYm>()->getStartButton();
                ASSERT_TRUE(stepUntil([start] { return start->getScale() >= 1.f; }, 15.f));
                tap(centreOfButton(start));
                break;
            }
        }
        ASSERT_TRUE(stepUntil([] { return choosing(); }, 2.f));
    }

    // Picks spot the difference as soon as its character takes touches.
    void chooseSpotTheDifference() {
        // The condition does the tapping itself, once per poll, and keeps returning false while
        // the mode choice is running. Taps that come too early are simply repeated. It ends when
        // the choice has gone and the loading scene is the running one; during a transition
        // neither is found and it goes on waiting.
        ASSERT_TRUE(stepUntil(
            [this] {
                ChooseScene* choose = running<ChooseScene>();
                if (choose == nullptr) return running<LoadingScene>() != nullptr;
                for (vl::Node* node : choose->getTouchActors()) {
                    if (node->getTag() != ChooseScene::kModeDiff) continue;
                    const auto* actor = static_cast<const Actor*>(node);
                    const vl::Size size = actor->getActorSize();
                    // The actor's position is used as the corner of its box: half of its size is
                    // added in the parent's space, and the parent converts the sum to world space.
                    tap(actor->getParent()->convertToWorldSpace(actor->getPosition() +
                                                                vl::Vec2{size.width / 2, size.height / 2}));
                }
                return false;
            },
            10.f));
    }

    // Taps the odd element (the last one made) of every round until the run ends.
    int playStages() {
        int rounds = 0;
        const auto resultShown = [] {
            return running<EndScene>() != nullptr || running<EndSceneBg>() != nullptr ||
                   running<EndSceneYm>() != nullptr;
        };
        // A clean run takes about 13,500 frames, and a loading screen waits on
        // worker threads in real time, so a loaded machine adds frames: the
        // guard only stops a run that never ends.
        for (int guard = 0; guard < 120000 && !resultShown(); ++guard) {
            // During loading screens and transitions this cast gives null, as does the next one
            // for other kinds of round. Such frames are only stepped through, without a tap.
            auto* stage = dynamic_cast<StageScene*>(vl::Director::getInstance()->getRunningScene());
            auto* round = stage ? dynamic_cast<RoundDif*>(stage->getCurRound()) : nullptr;
            // Tapping waits until the round accepts touches, so that no answer is lost during its
            // opening.
            if (round != nullptr && round->isTouchOpen()) {
                // Indices start at 0, so with five elements the odd one is number 4.
                vl::Sprite* odd = round->getElement(static_cast<std::size_t>(round->getElementCount() - 1))->getImage();
                const vl::Size size = odd->getContentSize();
                tap(odd->convertToWorldSpace({size.width / 2, size.height / 2}));
                ++rounds;
            }
            frame();
        }
        return rounds;
    }

    // Owned by the fixture, so the application lives through the whole test body and not just
    // through launch().
    std::unique_ptr<AppDelegate> m_app;
};

TEST_P(ThemedGameTest, AWholeGameRunsFromTheTitleToTheResultAndBackToTheModeChoice) {
    launch();
    leaveHome();
    chooseSpotTheDifference();
    ASSERT_TRUE(stepUntil([] { return running<LoadingScene>() != nullptr; }, 2.f));
    const int rounds = playStages();
    EXPECT_GT(rounds, StageDataManager::getTypeStageNumber(0)) << "every stage has rounds";
    // Only right answers were given, so the total must be exactly three for each stage; a single
    // wrong tap anywhere in the run would show up here.
    EXPECT_EQ(AppData::getInstance()->getTypeAllStarNum(), 3u * StageDataManager::getTypeStageNumber(0))
        << "no wrong answer: three stars a stage";
    EXPECT_EQ(AppData::getInstance()->getGameStarLevel(), 3);

    vl::ui::Button* ok = nullptr;
    switch (GetParam()) {
        case Kind::Plain:
            ASSERT_NE(running<EndScene>(), nullptr);
            // The plain result is searched from the scene itself, the two themed ones from the
            // root of their loaded layout.
            ok = dynamic_cast<vl::ui::Button*>(vl::ui::Helper::seekWidgetByName(running<EndScene>(), "OkButton"));
            break;
        case Kind::Biscuit:
            ASSERT_NE(running<EndSceneBg>(), nullptr);
            ok = dynamic_cast<vl::ui::Button*>(
                vl::ui::Helper::seekWidgetByName(running<EndSceneBg>()->getRoot(), "OkButton"));
            break;
        case Kind::Corn:
            ASSERT_NE(running<EndSceneYm>(), nullptr);
            ok = dynamic_cast<vl::ui::Button*>(
                vl::ui::Helper::seekWidgetByName(running<EndSceneYm>()->getRoot(), "OkButton"));
            break;
    }
    ASSERT_NE(ok, nullptr);
    const float down = ok->getPositionY();
    // Both conditions are needed: the button must have left its starting height and be enabled, so
    // that the tap does not reach it while it still rests below or is on its way up.
    ASSERT_TRUE(stepUntil([ok, down] { return ok->getPositionY() > down && ok->isEnabled(); }, 30.f))
        << "the confirm button comes up";
    tap(centreOfButton(ok));
    ASSERT_TRUE(stepUntil([] { return choosing(); }, 1.f));
    EXPECT_EQ(AppData::getInstance()->getStageStarNum(0), GetParam() == Kind::Plain ? 0 : 3)
        << "only the plain result clears the stars on confirm";
    chooseSpotTheDifference();
    // For the plain theme the stars were already 0 after confirm, so this check matters mainly for
    // the other two, where stage 0 still held 3 until the new run began.
    EXPECT_EQ(AppData::getInstance()->getStageStarNum(0), 0) << "the next run starts without this run's stars";
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemedGameTest, ::testing::Values(Kind::Plain, Kind::Biscuit, Kind::Corn),
                         [](const ::testing::TestParamInfo<Kind>& param) {
                             // The theme's name becomes part of the test's name, so a failure
                             // shows at once which theme broke.
                             return std::string(GameTheme::nameOf(param.param));
                         });

}  // namespace
