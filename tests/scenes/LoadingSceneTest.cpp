// The loading scene: the order in which it asks for a preload list's assets,
// how the character rises, when it moves on, and what it releases.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "CachedAssetKeys.h"
#include "SceneFixture.h"
#include "actors/Actor.h"
#include "core/AppData.h"
#include "core/GameTheme.h"
#include "core/SceneFlow.h"
#include "scenes/EndScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/ThemedEndScene.h"
#include "vl/media/TextureCache.h"
#include "vl/scene/Director.h"
#include "vl/ui/Helper.h"
#include "vl/ui/Widget.h"

namespace {

using vl::test::SceneFixture;

// Runs the loading scene against small preload lists written to a temporary folder and against the
// real end lists, and checks requests, movement, timing and cache contents frame by frame. A test
// writes a list with writeList(), hands its name to start(), then steps time and reads the scene's
// counters. Requested counts and loaded counts are separate, because loads complete asynchronously
// some time after they are asked for. The texture and animation caches are shared singletons that
// outlive a scene, which is what lets the tests see what it released and what it kept. The last
// test uses the real lists of each theme.
class LoadingSceneTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // A skip in the base SetUp returns from that function only, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        // Makes the relative names returned by writeList() resolve to files in the temporary
        // folder.
        vl::FileUtils::getInstance()->addSearchPath(tempDir().path());
    }
    void TearDown() override {
        // The theme sits in a singleton and would carry over to the next test; the test over all
        // themes ends on Corn.
        AppData::getInstance()->setGameTheme(GameTheme::Kind::Plain);
        SceneFixture::TearDown();
    }

    // A preload list in the temporary folder; returns its name.
    std::string writeList(const std::string& name, const std::string& json) {
        tempDir().write("lists/" + name, json);
        return "lists/" + name;
    }

    LoadingScene* start(unsigned index, const std::string& list) {
        // The RefPtr holds the scene only until it has been handed over. The returned pointer is
        // borrowed and is good only while the scene is still kept elsewhere, so it must not be
        // used once another scene has replaced it.
        vl::RefPtr<LoadingScene> scene(LoadingScene::createWithIndex(index, list));
        runScene(scene.get());
        return scene.get();
    }

    static float visibleCentreY() { return vl::Director::getInstance()->getVisibleSize().height * 0.5f; }
    static vl::TextureCache& textures() { return *vl::TextureCache::getInstance(); }
    static GafAssetCache& gafs() { return *GafAssetCache::getInstance(); }
};

// Five assets in all, so each one lifts the character by 300 / 5 = 60.
constexpr const char* kThreeAndTwo = R"({
  "preloadImgs": ["res/choose/choose_bg.png", "res/choose/choose_yun_1.png", "res/choose/choose_yun_2.png"],
  "preloadGafs": ["res/selStage/road/road.gaf", "res/selStage/goal/goal.gaf"]})";

TEST_F(LoadingSceneTest, ImagesFirstThenOneAnimationAFrameAndTheCharacterRisesSixtyEach) {
    LoadingScene* scene = start(LoadingScene::kIndexResult, writeList("a.json", kThreeAndTwo));
    ASSERT_EQ(scene->getPreloadImgs().size(), 3u);
    ASSERT_EQ(scene->getPreloadGafs().size(), 2u);
    EXPECT_FLOAT_EQ(scene->getLoadingStep(), 60.f);
    Actor* character = scene->getLoadingActor();
    ASSERT_NE(character, nullptr);
    // The resting place is 150 below the centre, and the start is another 300 below that, hence
    // 450.
    const float startY = visibleCentreY() - 450.f;
    EXPECT_FLOAT_EQ(character->getPositionY(), startY) << "starts 300 below its place";

    EXPECT_EQ(scene->getImgRequested(), 1) << "the first image is asked for in the frame the scene enters";
    int lastImages = scene->getImgRequested();
    int lastAnimations = 0;
    // Holds the number of assets that had arrived by the end of the previous frame, because the
    // character's position lags the counters by one frame.
    int arrivedBefore = 0;
    // The bound of 2000 frames ends the loop if a load never completes; the two asserts after it
    // then report the failure.
    for (int i = 0; i < 2000 && !scene->isGafDone(); ++i) {
        frame();
        // Read after the frame has run, so an animation may be asked for in the very frame in
        // which the third image arrives.
        if (scene->getImgLoaded() < 3) {
            EXPECT_EQ(scene->getGafRequested(), 0) << "no animation is asked for before the third image arrived";
        }
        EXPECT_LE(scene->getImgRequested() - lastImages, 1) << "one image request a frame";
        EXPECT_LE(scene->getGafRequested() - lastAnimations, 1) << "one animation request a frame";
        lastImages = scene->getImgRequested();
        lastAnimations = scene->getGafRequested();
        // A completion's rise runs in the actions of the frame after it.
        EXPECT_NEAR(character->getPositionY(), startY + 60.f * static_cast<float>(arrivedBefore), 0.01f);
        // Has to come after the position check; updated before it, the check would expect the rise
        // one frame too early.
        arrivedBefore = scene->getImgLoaded() + scene->getGafLoaded();
    }
    ASSERT_TRUE(scene->isImgDone());
    ASSERT_TRUE(scene->isGafDone());
    EXPECT_EQ(scene->getGafLoaded(), 2);
    // One more step lets the last completion's rise run: 5 times 60 gives the full 300.
    step();
    EXPECT_NEAR(character->getPositionY(), startY + 300.f, 0.01f) << "risen by 300 after all assets";
}

TEST_F(LoadingSceneTest, OnlyAnimationsAreAskedForOneAFrameFromTheFirstFrame) {
    LoadingScene* scene =
        start(LoadingScene::kIndexResult, writeList("g.json", R"({"preloadGafs": ["res/selStage/road/road.gaf",
                                  "res/selStage/goal/goal.gaf", "res/selStage/stars/stars.gaf"]})"));
    // Three assets share the same 300, so each is worth 100.
    EXPECT_FLOAT_EQ(scene->getLoadingStep(), 100.f);
    // The first is asked for in the frame the scene enters (runScene's frame).
    EXPECT_EQ(scene->getGafRequested(), 1);
    // Each step must add exactly one request, and the loop does not look at whether the earlier
    // animations have arrived: requests go by frames, not by completions.
    for (int n = 2; n <= 3; ++n) {
        step();
        EXPECT_EQ(scene->getGafRequested(), n);
    }
    EXPECT_EQ(scene->getImgRequested(), 0);
    ASSERT_TRUE(stepUntil([scene] { return scene->isGafDone(); }, 5.f));
    EXPECT_EQ(scene->getGafLoaded(), 3);
    EXPECT_NE(gafs().getGafAssetForKey("res/selStage/stars/stars.gaf"), nullptr);
}

TEST_F(LoadingSceneTest, TheResultComesOneSecondAfterTheLastAssetOfTheEndList) {
    LoadingScene* scene = start(LoadingScene::kIndexResult, "res/json/load/type_end.json");
    ASSERT_FALSE(scene->getPreloadGafs().empty());
    // Waits on the loaded count, so that the second is measured from the frame in which the last
    // animation arrived.
    ASSERT_TRUE(
        stepUntil([scene] { return scene->getGafLoaded() == static_cast<int>(scene->getPreloadGafs().size()); }, 10.f));
    // The checks at 0.9 s and 1.1 s bracket the one-second wait, with 0.1 s on either side for the
    // length of a frame.
    advance(0.9f);
    EXPECT_EQ(running<LoadingScene>(), scene) << "still loading 0.9 s after the last asset";
    advance(0.2f);
    EXPECT_EQ(running<LoadingScene>(), nullptr) << "gone 1.1 s after the last asset";
    EXPECT_NE(running<EndScene>(), nullptr) << "to the result, without a transition";
}

TEST_F(LoadingSceneTest, AMissingOrEmptyListLoadsNothingAndMovesOnAfterOneSecond) {
    // The first entry is a path at which no list is written; "empty" is only a marker, for which a
    // list holding just {} is written.
    for (const char* list : {"lists/none.json", "empty"}) {
        SCOPED_TRACE(list);
        // Cleared in each pass, so that the count of exactly one message belongs to this scene
        // alone.
        log().clear();
        const std::string file = std::string(list) == "empty" ? writeList("e.json", "{}") : list;
        LoadingScene* scene = start(LoadingScene::kIndexResult, file);
        EXPECT_EQ(log().count("preload res is 0000000"), 1u);
        // The rise comes from completed assets; with none to complete, the height must stay as it
        // is until the scene leaves.
        const float y = scene->getLoadingActor()->getPositionY();
        advance(0.9f);
        EXPECT_EQ(running<LoadingScene>(), scene);
        EXPECT_FLOAT_EQ(scene->getLoadingActor()->getPositionY(), y) << "the character stays down";
        advance(0.3f);
        EXPECT_EQ(running<LoadingScene>(), nullptr);
    }
}

TEST_F(LoadingSceneTest, LeavingReleasesItsOwnPicturesAndCharacterAndKeepsThePreloads) {
    LoadingScene* scene = start(LoadingScene::kIndexResult, writeList("a.json", kThreeAndTwo));
    ASSERT_TRUE(stepUntil([scene] { return scene->isGafDone(); }, 10.f));
    // Both must be in the cache first, or finding them absent later would prove nothing about
    // their release.
    EXPECT_NE(textures().getTextureForKey("res/common/loading02.png"), nullptr);
    EXPECT_NE(gafs().getGafAssetForKey("res/common/loading01/loading01.gaf"), nullptr);

    // Replaces the scene as soon as the list is done, before its own one-second wait can take it
    // to the result.
    runScene(vl::Scene::create());
    step();
    EXPECT_EQ(textures().getTextureForKey("res/common/loading02.png"), nullptr);
    EXPECT_EQ(textures().getTextureForKey("res/common/loading-wenzi.png"), nullptr);
    EXPECT_EQ(textures().getTextureForKey("res/common/loading-zhezhao.png"), nullptr) << "its mask too";
    EXPECT_EQ(gafs().getGafAssetForKey("res/common/loading01/loading01.gaf"), nullptr);
    // These came from the preload list and are meant for the next scene, so the loading scene must
    // not take them along when it goes.
    for (const char* kept : {"res/choose/choose_bg.png", "res/choose/choose_yun_2.png"}) {
        EXPECT_NE(textures().getTextureForKey(kept), nullptr) << kept;
    }
    EXPECT_NE(gafs().getGafAssetForKey("res/selStage/goal/goal.gaf"), nullptr);
}

TEST_F(LoadingSceneTest, LoadsThatArriveAfterTheSceneIsGoneAreDropped) {
    // The scene goes in the frame after its first requests: their completions
    // come later and must not reach it (the sanitizer run sees any access).
    start(LoadingScene::kIndexResult,
          writeList("late.json", R"({"preloadImgs": ["res/choose/choose_bg.png"], "preloadGafs": []})"));
    step();
    runScene(vl::Scene::create());
    // Waiting until nothing is pending makes sure the completion was delivered while the scene was
    // already gone. The texture must still be cached: only the notice to the scene is dropped, not
    // the load.
    ASSERT_TRUE(stepUntil([] { return vl::TextureCache::getInstance()->getPendingAsyncCount() == 0; }, 5.f));
    EXPECT_NE(textures().getTextureForKey("res/choose/choose_bg.png"), nullptr) << "the load itself completes";

    // The same again for an animation, which goes through a different cache with its own pending
    // count.
    start(LoadingScene::kIndexResult,
          writeList("lateGaf.json", R"({"preloadGafs": ["res/selStage/stars/stars.gaf"]})"));
    step();
    runScene(vl::Scene::create());
    ASSERT_TRUE(stepUntil([] { return GafAssetCache::getInstance()->getPendingAsyncCount() == 0; }, 5.f));
    EXPECT_NE(gafs().getGafAssetForKey("res/selStage/stars/stars.gaf"), nullptr);
}

}  // namespace

// Whatever the result of each theme draws at any level was read while the
// loading scene showed: nothing new enters the caches in the result's own
// frames, where a file read would stall a frame.
TEST_F(LoadingSceneTest, TheResultOfEachThemeReadsNothingItsEndListDidNotPreload) {
    // Pairs each theme with the check that its result is fully up; Biscuit and Corn share one,
    // Plain has its own.
    const struct {
        GameTheme::Kind theme;
        std::function<bool()> resultUp;
    } themes[] = {{GameTheme::Kind::Plain, plainResultUp},
                  {GameTheme::Kind::Biscuit, themedResultUp},
                  {GameTheme::Kind::Corn, themedResultUp}};
    for (const auto& [theme, resultUp] : themes) {
        AppData::getInstance()->setGameTheme(theme);
        // Each theme runs at all three star levels, nine results in total, since what a result
        // draws may depend on the level.
        for (int level = 1; level <= 3; ++level) {
            SCOPED_TRACE(std::string(GameTheme::nameOf(theme)) + ", level " + std::to_string(level));
            AppData::getInstance()->setGameStarLevel(level);
            // From the frame the list has loaded: the result is made in the
            // loading scene's last frame, and what it reads there stalls too.
            auto* loading = dynamic_cast<LoadingScene*>(SceneFlow::createResultLoadingScene());
            ASSERT_NE(loading, nullptr);
            runScene(loading);
            // Both flags are needed, as images and animations finish separately and a snapshot
            // taken between them would miss preloads still on their way.
            ASSERT_TRUE(stepUntil([loading] { return loading->isImgDone() && loading->isGafDone(); }, 10.f));
            const std::set<std::string> texturesBefore = vl::test::cachedTextures();
            const std::set<std::string> gafsBefore = vl::test::cachedGafs();
            ASSERT_TRUE(stepUntil(resultUp, 20.f)) << "the buttons come up";
            // Checked in one direction only: entries may vanish, as the loading scene's own
            // pictures do when it leaves, but none may be new.
            for (const std::string& texture : vl::test::cachedTextures()) {
                EXPECT_TRUE(texturesBefore.contains(texture)) << texture << " was read by the result";
            }
            for (const std::string& gaf : vl::test::cachedGafs()) {
                EXPECT_TRUE(gafsBefore.contains(gaf)) << gaf << " was read by the result";
            }
        }
    }
}
