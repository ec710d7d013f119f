// The title: the opening animation fills the visible height, plays once with
// its sound and fades to the home screen; its file goes with it.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "actors/Actor.h"
#include "scenes/MainScene.h"
#include "scenes/TitlesScene.h"
#include "vl/gaf/GafObject.h"
#include "vl/scene/TransitionCrossFade.h"

namespace {

using vl::test::SceneFixture;

// Runs the title scene on stepped time and checks its layout, its one playthrough and what happens
// when its animation cannot be read. The playthrough test works out the animation's length from
// its frame range, follows the fade to the home scene and asks the asset cache for the file by
// this path, once while it plays and once after. The first of those checks gives the second its
// meaning: a key that never matched would also find nothing at the end.
constexpr const char* kTitleGaf = "res/common/piantou-putong/piantou-putong.gaf";

class TitlesSceneTest : public SceneFixture {};

TEST_F(TitlesSceneTest, TheOpeningFillsTheVisibleHeightOnEveryScreenShape) {
    struct Screen {
        float w, h;
    };
    for (const Screen s : {Screen{2730.f, 1536.f}, Screen{2048.f, 1536.f}, Screen{2400.f, 1080.f}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        // Set before the scene is made, so that the layout is worked out for this screen shape.
        setFrameSize(s.w, s.h);
        runScene(TitlesScene::createScene());
        TitlesScene* title = running<TitlesScene>();
        ASSERT_NE(title, nullptr);
        Actor* actor = title->getTitleActor();
        ASSERT_NE(actor, nullptr);
        const vl::Size visible = vl::Director::getInstance()->getVisibleSize();
        // At 1536 / 722, about 2.13, the 722 high actor becomes 1536 high and about 2725 wide. The
        // scale is the same for the 1080 high frame, so it depends on the visible height and not
        // on the frame's pixels.
        EXPECT_FLOAT_EQ(actor->getScale(), 1536.f / 722.f);
        EXPECT_EQ(actor->getPosition(), (vl::Vec2{visible.width * 0.5f, visible.height * 0.5f}));
        EXPECT_EQ(actor->getActorSize(), (vl::Size{1281.f, 722.f}));
        EXPECT_EQ(actor->getPosAtNode(), (vl::Vec2{0.f, 720.f}));
        EXPECT_FLOAT_EQ(actor->getAnchorPoint().x, 0.5f);
    }
}

TEST_F(TitlesSceneTest, PlaysOnceWithItsSoundThenCrossFadesHomeAndReleasesItsFile) {
    runScene(TitlesScene::createScene());
    EXPECT_EQ(sounds(), std::vector<std::string>{"piantouyinxiao.mp3"}) << "the title's sound starts with it";
    Actor* actor = running<TitlesScene>()->getTitleActor();
    ASSERT_NE(actor->getGafObject(), nullptr);
    EXPECT_TRUE(actor->IsAnimationRunning());
    EXPECT_NE(GafAssetCache::getInstance()->getGafAssetForKey(kTitleGaf), nullptr);

    const vl::GafObject* object = actor->getGafObject();
    // Both ends of the range are shown, hence the + 1: frames 1 to 60 at 30 a second last 2 s.
    const float length = static_cast<float>(object->getRangeEnd() - object->getRangeStart() + 1) / object->getFps();
    advance(length - 0.2f);
    EXPECT_NE(running<TitlesScene>(), nullptr) << "still playing";
    ASSERT_TRUE(stepUntil(
        [] {
            return dynamic_cast<vl::TransitionCrossFade*>(vl::Director::getInstance()->getRunningScene()) != nullptr;
        },
        1.f));
    // Still inside the fade. The wait below adds at most 0.2 s, so the home scene has to come
    // between about 0.45 s and 0.65 s after the fade was first seen.
    advance(0.45f);
    EXPECT_EQ(running<MainScene>(), nullptr) << "the cross-fade lasts 0.5 s";
    ASSERT_TRUE(stepUntil([] { return running<MainScene>() != nullptr; }, 0.2f));
    step(2);
    EXPECT_EQ(GafAssetCache::getInstance()->getGafAssetForKey(kTitleGaf), nullptr);
}

TEST_F(TitlesSceneTest, WithoutItsAnimationTheTitleGoesHomeAtOnce) {
    tempDir().write("over/res/common/piantou-putong/piantou-putong.gaf", "not an animation");
    // With true the folder goes ahead of the other search paths, so the title's usual path finds
    // the broken file first.
    vl::FileUtils::getInstance()->addSearchPath(tempDir().path() + "over/", true);
    runScene(TitlesScene::createScene());
    EXPECT_TRUE(log().contains("did not load; going home"));
    EXPECT_TRUE(stepUntil([] { return running<MainScene>() != nullptr; }, 1.f));
}

}  // namespace
