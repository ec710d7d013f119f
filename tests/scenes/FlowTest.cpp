// The whole way from launch: title, home, mode choice, loading and the first
// round of every mode, and back, with nothing left behind in the caches.
#include <gtest/gtest.h>

#include <memory>

#include "SceneFixture.h"
#include "actors/Actor.h"
#include "app/AppDelegate.h"
#include "rounds/RoundBase.h"
#include "scenes/ChooseScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"
#include "scenes/TitlesScene.h"
#include "stage/StageScene.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/ui/Button.h"

namespace {

using vl::test::cachedGafs;
using vl::test::cachedTextures;
using vl::test::SceneFixture;

// A snapshot of both caches' keys and the sprite frame count at one moment. The sets are held by
// value, so a later load or release does not change a snapshot already taken.
struct Caches {
    std::set<std::string> textures;
    std::set<std::string> gafs;
    std::size_t frames = 0;
    static Caches now() {
        return {cachedTextures(), cachedGafs(), vl::SpriteFrameCache::getInstance()->getSpriteFrameCount()};
    }
};

// Drives the real application delegate rather than one scene put up by hand. The test has to call
// launch() first: until then m_app is empty and no title is running.
class FlowTest : public SceneFixture {
protected:
    void TearDown() override {
        // The delegate is destroyed before the fixture's own teardown, so it never outlives what
        // the base class takes down. After a test that did not launch, the reset does nothing.
        m_app.reset();
        SceneFixture::TearDown();
    }
    void launch() {
        m_app = std::make_unique<AppDelegate>();
        // A failed ASSERT here returns from launch() only, not from the test. The title check
        // right after the call is what then stops the test.
        ASSERT_TRUE(m_app->applicationDidFinishLaunching());
        step();
    }
    // The back button of a scene or layer: the button in the top left corner.
    static vl::ui::Button* backButtonOf(vl::Node* parent) {
        // Looks through direct children only and takes the first match; a button nested deeper
        // gives nullptr.
        for (vl::Node* child : parent->getChildren()) {
            auto* button = dynamic_cast<vl::ui::Button*>(child);
            if (button != nullptr && button->getAnchorPoint() == vl::Vec2{0.f, 1.f}) return button;
        }
        return nullptr;
    }
    static vl::Vec2 middle(const vl::Node* node) {
        const vl::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
    }

    std::unique_ptr<AppDelegate> m_app;
};

TEST_F(FlowTest, LaunchToTheFirstRoundOfEachModeAndBackLeavesTheCachesAsTheyWere) {
    launch();
    ASSERT_NE(running<TitlesScene>(), nullptr) << "a launch opens the title";
    ASSERT_TRUE(stepUntil([] { return running<MainScene>() != nullptr; }, 20.f)) << "then home";
    MainScene* home = running<MainScene>();
    // Home is running before Tomko has entered, and a release on him does nothing until he stands
    // by, so the tap has to wait for this.
    ASSERT_TRUE(stepUntil([home] { return home->getTomko()->getAnimRunning("standby"); }, 15.f));
    tap(middle(home->getTomko()));
    ASSERT_TRUE(stepUntil([] { return running<ChooseScene>() != nullptr; }, 2.f));
    // The same five frames pass here and after each return, so the snapshots compare the mode
    // choice at the same age.
    step(5);
    const Caches before = Caches::now();
    // What the stage scene keeps for the stages to come: its element sheet
    // (and the digits' picture, whose frames it removes).
    const std::set<std::string> stageResidents = {"res/common/number.png", "res/stage/common/GD-ZJM-yuansu.png"};
    Caches afterFirst;

    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        ChooseScene* choose = running<ChooseScene>();
        ASSERT_NE(choose, nullptr);
        Actor* character = nullptr;
        // The tag ties a character to its mode. The cast relies on the list holding actors.
        for (vl::Node* node : choose->getTouchActors()) {
            if (node->getTag() == mode) character = static_cast<Actor*>(node);
        }
        ASSERT_NE(character, nullptr);
        const vl::Size size = character->getActorSize();
        // The position is taken as the lower left corner, so half the size is added, in the
        // parent's space, before converting: a character at (100, 50) sized 200 by 300 is tapped
        // at (200, 200).
        tap(character->getParent()->convertToWorldSpace(character->getPosition() +
                                                        vl::Vec2{size.width * 0.5f, size.height * 0.5f}));
        ASSERT_TRUE(stepUntil([] { return running<LoadingScene>() != nullptr; }, 1.f));
        ASSERT_TRUE(stepUntil([] { return running<StageScene>() != nullptr; }, 30.f)) << "the loading ends";
        StageScene* stage = running<StageScene>();
        ASSERT_NE(stage->getCurRound(), nullptr) << "its first round is there";
        EXPECT_EQ(stage->getTypeIndex(), mode);
        step(30);

        vl::ui::Button* back = backButtonOf(stage);
        ASSERT_NE(back, nullptr);
        tap(middle(back));
        ASSERT_TRUE(stepUntil([] { return running<ChooseScene>() != nullptr; }, 2.f)) << "back on the mode choice";
        step(5);
        const Caches after = Caches::now();
        if (mode == 0) {
            // The first run may add exactly the two residents. The frame count is not compared
            // with the one before, because the element sheet's frames stay; later runs must match
            // it exactly.
            std::set<std::string> expected = before.textures;
            expected.insert(stageResidents.begin(), stageResidents.end());
            EXPECT_EQ(after.textures, expected);
            EXPECT_EQ(after.gafs, before.gafs);
            EXPECT_TRUE(vl::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(
                "res/stage/common/GD-ZJM-yuansu.plist"));
            EXPECT_FALSE(vl::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("res/common/number.plist"));
            afterFirst = after;
        } else {
            EXPECT_EQ(after.textures, afterFirst.textures) << "nothing more with each run";
            EXPECT_EQ(after.gafs, afterFirst.gafs);
            EXPECT_EQ(after.frames, afterFirst.frames);
        }
    }
}

}  // namespace
