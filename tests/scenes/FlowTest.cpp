// The whole way from launch: title, home, mode choice, loading and the first
// round of every mode, and back, with nothing left behind in the caches.
#include <gtest/gtest.h>

#include <memory>

#include "SceneFixture.h"
#include "actors/Actor.h"
#include "app/AppDelegate.h"
#include "app/BackKeyGuard.h"
#include "core/AppData.h"
#include "rounds/RoundBase.h"
#include "scenes/ChooseScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"
#include "scenes/TitlesScene.h"
#include "stage/Player.h"
#include "stage/StageScene.h"
#include "vl/events/InputRouter.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/scene/Director.h"
#include "vl/ui/Button.h"
#include "widgets/ParentalGate.h"

namespace {

using vl::test::cachedGafs;
using vl::test::cachedTextures;
using vl::test::SceneFixture;

// Drives the app through taps, key presses and stepped time, from launch to the first round of
// each mode and back, checking screens and caches on the way. Caches is a snapshot of the cached
// texture names, the cached animation names and the number of sprite frames; the snapshots are
// taken with the mode choice up, so that they compare like with like. FlowTest owns the
// AppDelegate, and a test begins with launch() or with launchHome(), which also waits for a
// settled home. The rest of the state lives in singletons such as AppData, Player and the
// Director, and running() tells which screen is up.
struct Caches {
    std::set<std::string> textures;
    std::set<std::string> gafs;
    std::size_t frames = 0;
    static Caches now() {
        return {cachedTextures(), cachedGafs(), vl::SpriteFrameCache::getInstance()->getSpriteFrameCount()};
    }
};

class FlowTest : public SceneFixture {
protected:
    void TearDown() override {
        // The app goes while the fixture is still set up. Left to the member's destructor, it
        // would go only after SceneFixture::TearDown had run.
        m_app.reset();
        SceneFixture::TearDown();
    }
    void launch() {
        m_app = std::make_unique<AppDelegate>();
        // A failed ASSERT returns from launch() only, not from the calling test, so a caller goes
        // on and has to notice the missing scene itself.
        ASSERT_TRUE(m_app->applicationDidFinishLaunching());
        step();
    }
    // The back button of a scene or layer: the button in the top left corner.
    static vl::ui::Button* backButtonOf(vl::Node* parent) {
        // Looks at direct children only and returns the first button anchored at its top left
        // corner; null when there is none, which the caller has to check.
        for (vl::Node* child : parent->getChildren()) {
            auto* button = dynamic_cast<vl::ui::Button*>(child);
            if (button != nullptr && button->getAnchorPoint() == vl::Vec2{0.f, 1.f}) return button;
        }
        return nullptr;
    }
    static vl::Vec2 middle(const vl::Node* node) {
        // The content size is in the node's own space, so half of it is the centre there; the
        // conversion gives the world point that tap() is called with.
        const vl::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
    }

    // Launched and at home, the home settled.
    MainScene* launchHome() {
        launch();
        // Returns null on a timeout rather than asserting, because gtest's ASSERT macros need a
        // void function. Callers assert on the result.
        if (!stepUntil([] { return running<MainScene>() != nullptr; }, 20.f)) return nullptr;
        advance(BackKeyGuard::SETTLE_SECONDS);
        return running<MainScene>();
    }
    // A child at the back key: `presses` presses 0.1 s apart.
    void mashBack(int presses) {
        for (int i = 0; i < presses; ++i) {
            pressBack();
            // Time also passes after the last press: four presses fall at 0, 0.1, 0.2 and 0.3 s,
            // and the call ends at 0.4 s.
            advance(0.1f);
        }
    }
    static bool ending() { return vl::Director::getInstance()->isEnding(); }

    std::unique_ptr<AppDelegate> m_app;
};

TEST_F(FlowTest, LaunchToTheFirstRoundOfEachModeAndBackLeavesTheCachesAsTheyWere) {
    launch();
    ASSERT_NE(running<TitlesScene>(), nullptr) << "a launch opens the title";
    ASSERT_TRUE(stepUntil([] { return running<MainScene>() != nullptr; }, 20.f)) << "then home";
    MainScene* home = running<MainScene>();
    // The tap waits until the character runs its standby animation, and only then opens the mode
    // choice.
    ASSERT_TRUE(stepUntil([home] { return home->getTomko()->getAnimRunning("standby"); }, 15.f));
    tap(middle(home->getTomko()));
    ASSERT_TRUE(stepUntil([] { return running<ChooseScene>() != nullptr; }, 2.f));
    step(5);
    // The baseline is taken here, after a few frames on the mode choice, because each pass of the
    // loop ends on this same screen.
    const Caches before = Caches::now();
    // Left by a stage that was not played to the result: the digits' picture,
    // which the result releases (the stage removes only their frames).
    const std::set<std::string> stageResidents = {"res/common/number.png"};
    // Filled by mode 0 and compared with by modes 1 and 2, so a leak that grows with every run
    // shows even if the first run's leftovers were accepted.
    Caches afterFirst;

    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        ChooseScene* choose = running<ChooseScene>();
        ASSERT_NE(choose, nullptr);
        Actor* character = nullptr;
        for (vl::Node* node : choose->getTouchActors()) {
            // The tag of a touch actor is the mode it stands for. The stage's type index is
            // checked against the same number further down.
            if (node->getTag() == mode) character = static_cast<Actor*>(node);
        }
        ASSERT_NE(character, nullptr);
        const vl::Size size = character->getActorSize();
        // The position is in the parent's space, so the parent converts it. Half the size is added
        // to reach the middle: at (100, 50) with a size of 200 by 300, the tap goes to (200, 200)
        // before conversion.
        tap(character->getParent()->convertToWorldSpace(character->getPosition() +
                                                        vl::Vec2{size.width * 0.5f, size.height * 0.5f}));
        ASSERT_TRUE(stepUntil([] { return running<LoadingScene>() != nullptr; }, 1.f));
        ASSERT_TRUE(stepUntil([] { return running<StageScene>() != nullptr; }, 30.f)) << "the loading ends";
        StageScene* stage = running<StageScene>();
        ASSERT_NE(stage->getCurRound(), nullptr) << "its first round is there";
        EXPECT_EQ(stage->getTypeIndex(), mode);
        // Lets the round run for some frames, so that leaving is tested on a stage in play and not
        // on one just made.
        step(30);

        vl::ui::Button* back = backButtonOf(stage);
        ASSERT_NE(back, nullptr);
        tap(middle(back));
        ASSERT_TRUE(stepUntil([] { return running<ChooseScene>() != nullptr; }, 2.f)) << "back on the mode choice";
        step(5);
        const Caches after = Caches::now();
        if (mode == 0) {
            // The sets must be equal, so a texture that was in the baseline and has vanished fails
            // the test just as an extra one does.
            std::set<std::string> expected = before.textures;
            expected.insert(stageResidents.begin(), stageResidents.end());
            EXPECT_EQ(after.textures, expected);
            EXPECT_EQ(after.gafs, before.gafs);
            EXPECT_FALSE(vl::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(
                "res/stage/common/GD-ZJM-yuansu.plist"))
                << "the element sheet goes with the stage's list";
            EXPECT_FALSE(vl::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("res/common/number.plist"));
            afterFirst = after;
        } else {
            EXPECT_EQ(after.textures, afterFirst.textures) << "nothing more with each run";
            EXPECT_EQ(after.gafs, afterFirst.gafs);
            // The frame count is compared between runs only; the first run is not held to the
            // baseline's count.
            EXPECT_EQ(after.frames, afterFirst.frames);
        }
    }
}

TEST_F(FlowTest, MashingTheBackKeyGoesBackOneSettledScreenAtATime) {
    ASSERT_NE(launchHome(), nullptr);
    // Enters the stage straight from the player's state, without the mode choice and the loading
    // scene. Both AppData and Player are given game type 0 first.
    AppData::getInstance()->setCurrentGameType(0);
    Player::getInstance()->setCurrentGameType(0);
    Player::getInstance()->setCurrentStageIndex(0);
    Player::getInstance()->enterStage();
    ASSERT_TRUE(stepUntil([] { return running<StageScene>() != nullptr; }, 2.f));

    mashBack(4);  // the stage came in less than half a second ago
    EXPECT_NE(running<StageScene>(), nullptr) << "presses on a screen still coming in are ignored";
    advance(0.2f);
    // About 0.6 s have passed since the stage came in, so the first press counts and leaves it.
    // The other three reach the new mode choice within 0.3 s and are ignored, which is why it is
    // still up.
    mashBack(4);
    EXPECT_NE(running<ChooseScene>(), nullptr) << "one screen back, not out of the app";
    EXPECT_FALSE(ending());

    // Held down from before the screen settled, let go after: still nothing.
    vl::InputRouter& input = vl::Director::getInstance()->getInputRouter();
    // A fresh scene starts the settling time anew, so the press below surely comes too early.
    vl::Director::getInstance()->replaceScene(ChooseScene::createScene());
    step();
    input.keyPressed(vl::KeyCode::BACK);
    advance(1.f);
    input.keyReleased(vl::KeyCode::BACK);
    step();
    EXPECT_NE(running<ChooseScene>(), nullptr);

    // Settled screens take the key: home, then the two presses that quit.
    pressBack();
    ASSERT_TRUE(stepUntil([] { return running<MainScene>() != nullptr; }, 1.f));
    // The home has just come in and has to settle again before its first press counts.
    advance(BackKeyGuard::SETTLE_SECONDS);
    // The first press only puts up the notice; the second, 0.3 s later while the notice is up,
    // ends the app.
    pressBack();
    EXPECT_NE(running<MainScene>()->getQuitNotice(), nullptr);
    EXPECT_FALSE(ending());
    advance(0.3f);
    pressBack();
    EXPECT_TRUE(ending());
}

TEST_F(FlowTest, WithTheParentalGateQuittingAsksAGrownUpFirst) {
    MainScene* home = launchHome();
    ASSERT_NE(home, nullptr);
    GameOptions options = AppData::getInstance()->getGameOptions();
    options.parentalGate = true;
    AppData::getInstance()->setGameOptions(options);

    // The first press shows the notice and the second opens the gate where it would otherwise
    // quit.
    mashBack(2);
    ParentalGate* gate = home->getQuitGate();
    ASSERT_NE(gate, nullptr) << "the second press asks instead of quitting";
    EXPECT_FALSE(ending());
    pressBack();  // the gate's own back key closes it
    EXPECT_EQ(home->getQuitGate(), nullptr);
    EXPECT_EQ(running<MainScene>(), home) << "and the home stays";
    // Six presses end with the gate closed whether a press after closing reopens it at once (open,
    // close, three times) or shows the notice first (notice, open, close, twice).
    mashBack(6);  // the gate opens and closes again and again, but nothing quits
    EXPECT_EQ(home->getQuitGate(), nullptr);
    EXPECT_FALSE(ending());

    advance(2.5f);  // the notice has gone
    mashBack(2);
    // Fetched again, since the gate found earlier has been closed and its pointer must not be used
    // any more.
    gate = home->getQuitGate();
    ASSERT_NE(gate, nullptr);
    step(40);  // the panel is up
    const vl::Vec2 right = gate->getAnswerCentre(gate->getRightAnswerIndex());
    touchBegin(right);
    // The answer has to be held, not just tapped; the extra 0.1 s puts the release clearly past
    // the required time.
    advance(ParentalGate::HOLD_SECONDS + 0.1f);
    touchEnd(right);
    EXPECT_TRUE(ending()) << "a grown-up who answers quits";
}

}  // namespace
