// The biscuit result on the content pack: the screen one screen below with
// the tin showing, Cooky's intro and the slide up, Jiqi's "spit" bringing the
// stars at frame 65 and the reward at 180, the score and the buttons, confirm
// and share, the release, and content that lacks parts.
#include <gtest/gtest.h>

#include "ThemedSceneFixture.h"
#include "scenes/EndSceneBg.h"
#include "vl/media/Sprite.h"
#include "vl/media/TextureCache.h"
#include "vl/ui/Helper.h"
#include "widgets/ScrollNumber.h"
#include "widgets/ShareWidget.h"

namespace {

using vl::test::ThemedSceneFixture;

// The tests that take a part away patch this file through overrideJson() or overrideFile() before
// open(), because the scene reads its content while it is being created.
constexpr const char* kSceneFile = "res_bg/json/end/endScene.json";

// Fixture for the biscuit result. A test patches content if it needs to, calls open() with a star
// level, lets time pass with advance() or stepUntil(), and then reads the scene's getters, the
// button positions and the log.
class EndSceneBgTest : public ThemedSceneFixture {
protected:
    void SetUp() override {
        ThemedSceneFixture::SetUp();
        // A skip in the base set-up returns from that function alone, so this one has to check for
        // it and stop by itself.
        if (IsSkipped()) return;
        // Records a stage with two stars. The confirm test reads stage 0 later and expects to find
        // this 2 still there.
        AppData::getInstance()->updateTypeStarNum(2);
    }
    // Sets the level before the scene is created, so it is in place for both the building and the
    // show. The returned pointer is good until another scene replaces this one. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    EndSceneBg* open(int level) {
        AppData::getInstance()->setGameStarLevel(level);
        EndSceneBg* scene = EndSceneBg::create();
        EXPECT_NE(scene, nullptr);
        runScene(scene);
        return scene;
    }
    // The stars shown so far: star sprites in holders under Jiqi's animation.
    static int starCount(const EndSceneBg* scene) {
        // Counts grandchildren, not children: a holder without a sprite adds nothing, and two
        // holders with one sprite each give 2. Jiqi must exist, so the test that drops it does not
        // call this.
        int n = 0;
        for (vl::Node* holder : scene->getJiqi()->getGafObject()->getChildren()) {
            for (vl::Node* child : holder->getChildren()) n += dynamic_cast<vl::Sprite*>(child) != nullptr ? 1 : 0;
        }
        return n;
    }
    // Gives null both when no widget has the name and when the widget found is not a button. The
    // tests that tap or measure a button check for null first or wait for it to be enabled.
    static vl::ui::Button* button(const EndSceneBg* scene, const char* name) {
        return dynamic_cast<vl::ui::Button*>(vl::ui::Helper::seekWidgetByName(scene->getRoot(), name));
    }
    // Until the buttons have risen and are enabled.
    bool untilButtonsUp(const EndSceneBg* scene, float seconds = 30.f) {
        // A missing confirm button counts as risen, so the wait cannot hang on it. With the button
        // there, being enabled is not enough: its actions must have ended too, or a tap could aim
        // at a spot it is still leaving. The share button is not looked at.
        return stepUntil(
            [scene] {
                vl::ui::Button* ok = button(scene, "OkButton");
                return scene->areButtonsStarted() &&
                       (ok == nullptr || (ok->isEnabled() && ok->getNumberOfRunningActions() == 0));
            },
            seconds);
    }
    void expectAWayOn(const EndSceneBg* scene) {
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's
        // later checks still run.
        ASSERT_TRUE(untilButtonsUp(scene));
        tap(centreOfButton(button(scene, "OkButton")));
        // The change of scene shows one frame after the tap, so choosing() is asked after a step.
        step();
        EXPECT_TRUE(choosing());
    }
};

TEST_F(EndSceneBgTest, TheScreenWaitsOneScreenBelowWithItsCharactersInPlace) {
    EndSceneBg* scene = open(2);
    vl::Node* root = scene->getRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTag(), ThemedEndScene::ROOT_TAG);
    // The slide ends at y = 768, so the start at -768 is exactly one screen height of 1536 lower.
    EXPECT_EQ(root->getPosition(), vl::Vec2(1365.f, -768.f));
    ASSERT_NE(scene->getAimi(), nullptr);
    ASSERT_NE(scene->getBeibei(), nullptr);
    ASSERT_NE(scene->getJiqi(), nullptr);
    EXPECT_EQ(scene->getAimi()->getParent()->getName(), "NpcPanel");
    EXPECT_EQ(scene->getBeibei()->getParent()->getName(), "NpcPanel");
    EXPECT_EQ(scene->getJiqi()->getParent(), root);
    for (Actor* a : {scene->getAimi(), scene->getBeibei(), scene->getJiqi()}) {
        EXPECT_EQ(a->getLocalZOrder(), 1);
        EXPECT_EQ(anim(a), "standby");
    }
    EXPECT_EQ(scene->getStarDatas().size(), 3u);
    EXPECT_FLOAT_EQ(scene->getStarDatas()[1].endScale, 1.25f);
    EXPECT_EQ(scene->getStarDatas()[0].control1, scene->getStarDatas()[0].control2) << "one control point";
    EXPECT_TRUE(sounds().empty()) << "the themed result plays no sounds";
}

TEST_F(EndSceneBgTest, CookyRollsThenTheScreenSlidesUpAndJiqiBringsStarsAndReward) {
    EndSceneBg* scene = open(2);
    Actor* cooky = scene->getCooky();
    ASSERT_NE(cooky, nullptr) << "the content pack lists the intro biscuit";
    EXPECT_EQ(cooky->getParent()->getName(), "BingGanXiePanel");
    // The time of the slide counts from the end of this animation, so the test waits for the end
    // itself and not for a fixed time.
    ASSERT_TRUE(stepUntil([cooky] { return !cooky->IsAnimationRunning(); }, 10.f));
    // 0.25 s later the root moves up by a screen in 0.25 s.
    advance(0.2f);
    // 0.2 s is still inside the 0.25 s pause. The next 0.35 s bring the time to 0.55 s, just past
    // the end of the slide at 0.5 s.
    EXPECT_FLOAT_EQ(scene->getRoot()->getPositionY(), -768.f);
    advance(0.35f);
    EXPECT_FLOAT_EQ(scene->getRoot()->getPositionY(), 768.f);
    ASSERT_TRUE(stepUntil([scene] { return anim(scene->getJiqi()) == "spit"; }, 0.5f));

    vl::GafObject* jiqi = scene->getJiqi()->getGafObject();
    // The frame index runs over the whole timeline of the animation, so the frames of "spit" are
    // counted from where that sequence starts.
    const std::uint32_t spitStart = jiqi->getStartFrame("spit");
    ASSERT_TRUE(stepUntil([&] { return jiqi->getCurrentFrameIndex() >= spitStart + 64; }, 10.f));
    EXPECT_EQ(starCount(scene), 0);
    ASSERT_TRUE(stepUntil([&] { return starCount(scene) > 0; }, 0.2f)) << "the stars come at frame 65";
    EXPECT_EQ(scene->getJiangli(), nullptr);
    ASSERT_TRUE(stepUntil([&] { return scene->getJiangli() != nullptr; }, 10.f));
    // At least, not exactly: one step may carry the animation past frame 180 before the test
    // looks.
    EXPECT_GE(jiqi->getCurrentFrameIndex(), spitStart + 180);
    EXPECT_EQ(starCount(scene), 2) << "two stars, one after the other";
    EXPECT_EQ(scene->getJiangli()->getParent()->getName(), "BingGanPanel");
    EXPECT_EQ(anim(scene->getJiangli()), "twoStar");
    EXPECT_EQ(anim(scene->getAimi()), "twoStar");
    EXPECT_EQ(anim(scene->getBeibei()), "twoStar");

    // Half a second later: the score (two to six thousand) and the buttons.
    advance(0.45f);
    // The two advances put the half second between them: no number 0.45 s after the reward, and
    // one at 0.55 s.
    EXPECT_EQ(scene->getNumber(), nullptr);
    advance(0.1f);
    auto* number = dynamic_cast<ScrollNumber*>(scene->getNumber());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getPosition(), vl::Vec2(1365.f, 0.65f * 1536.f));
    // The target is the rolling digit alone, with the zeros as separate children, so a target of 4
    // reads as 4000.
    EXPECT_GE(number->getTargetScore(), 4);
    EXPECT_LE(number->getTargetScore(), 6);
    EXPECT_EQ(number->getChildrenCount() >= 4u, true) << "one rolling digit and three zeros";
    EXPECT_EQ(scene->getBompActors().size(), 3u);
    EXPECT_TRUE(scene->areButtonsStarted());
}

TEST_F(EndSceneBgTest, TheButtonsRiseByTheirPropertyWithoutSquashingAndConfirmKeepsTheStars) {
    // The level shown is 1 while the recorded stages hold 2 stars, so the check after confirm
    // cannot be met by the level by mistake.
    AppData::getInstance()->updateTypeStarNum(2);
    EndSceneBg* scene = open(1);
    vl::ui::Button* ok = button(scene, "OkButton");
    vl::ui::Button* share = button(scene, "ShareButton");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(share, nullptr);
    const float okY = ok->getPositionY();
    const float shareY = share->getPositionY();
    // The buttons count as started while both are still disabled, which is why the checks below
    // can see them before they take touches.
    ASSERT_TRUE(stepUntil([scene] { return scene->areButtonsStarted(); }, 30.f));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(share->isEnabled());
    // Keeps the smallest vertical scale seen on any frame of the rise. A squash on a single frame
    // would leave it below 1, even if the button ended at full size.
    float lowestScaleY = 1.f;
    ASSERT_TRUE(stepUntil(
        [&] {
            lowestScaleY = std::min(lowestScaleY, share->getScaleY());
            return share->isEnabled();
        },
        1.f));
    EXPECT_FLOAT_EQ(ok->getPositionY() - okY, 260.f);
    EXPECT_FLOAT_EQ(share->getPositionY() - shareY, 260.f);
    EXPECT_FLOAT_EQ(lowestScaleY, 1.f) << "the biscuit buttons only rise";

    // Emptied so that the count of 1 below belongs to this tap.
    log().clear();
    tap(centreOfButton(share));
    EXPECT_EQ(logCount("EndSceneBg::shareBtnClickCallback()"), 1);
    step();
    EXPECT_EQ(running<EndSceneBg>(), scene) << "the result stays under its share panel";
    ASSERT_NE(scene->getSharePanel(), nullptr) << "the share button opens the share panel";
    EXPECT_EQ(scene->getSharePanel()->getParent(), scene);
    scene->getSharePanel()->removeFromParent();  // closed, the buttons take touches again

    pressBack();
    step();
    EXPECT_EQ(running<EndSceneBg>(), scene) << "no back key";

    tap(centreOfButton(ok));
    EXPECT_EQ(logCount("EndSceneBg::okBtnClickCallback()"), 1);
    // Read before the next step, straight after the confirm callback has run.
    EXPECT_EQ(AppData::getInstance()->getStageStarNum(0), 2) << "unlike the plain result, the run's stars stay";
    step();
    EXPECT_TRUE(choosing()) << "straight to the mode choice";
}

TEST_F(EndSceneBgTest, LeavingLogsAndReleasesEveryTextureAndAnimation) {
    EndSceneBg* scene = open(3);
    ASSERT_TRUE(untilButtonsUp(scene));
    // Both sets are copied by value, because the scene they come from goes away when the empty
    // scene runs.
    const std::set<std::string> files = scene->getGafFiles();
    const std::set<std::string> pictures = scene->getTextures();
    EXPECT_EQ(pictures.size(), 7u);
    EXPECT_TRUE(pictures.count("res/common/number.png")) << "the digits are the result's to release";
    EXPECT_TRUE(files.count("res_bg/end/JS-cooky/JS-cooky.gaf"));
    EXPECT_TRUE(files.count("res_bg/end/Xingxing/Xingxing.gaf"));
    log().clear();
    runScene(vl::Scene::create());
    EXPECT_EQ(logCount("EndSceneBg::releaseTxetures"), 1);
    // Exactly one log line for a texture shows it was released once, and the empty cache lookup
    // shows that nothing else still keeps it there.
    for (const std::string& t : pictures) {
        EXPECT_EQ(logCount("remove texture:" + t), 1) << t;
        EXPECT_EQ(vl::TextureCache::getInstance()->getTextureForKey(t), nullptr) << t;
    }
    for (const std::string& g : files) {
        EXPECT_EQ(logCount("gafFile:" + g), 1) << g;
        EXPECT_EQ(GafAssetCache::getInstance()->getGafAssetForKey(g), nullptr) << g;
    }
}

TEST_F(EndSceneBgTest, WithoutCookyTheScreenSlidesUpAfterTwoSeconds) {
    overrideJson(kSceneFile, [](rapidjson::Document& doc) { dropGaf(doc, "Cooky"); });
    EndSceneBg* scene = open(3);
    EXPECT_EQ(scene->getCooky(), nullptr);
    // Without the intro the wait is 2 s: at 1.95 s the root has not moved, and at 2.3 s the 0.25 s
    // slide is over.
    advance(1.95f);
    EXPECT_FLOAT_EQ(scene->getRoot()->getPositionY(), -768.f);
    advance(0.35f);
    EXPECT_FLOAT_EQ(scene->getRoot()->getPositionY(), 768.f);
    ASSERT_TRUE(untilButtonsUp(scene));
    EXPECT_EQ(starCount(scene), 3);
    EXPECT_EQ(anim(scene->getJiangli()), "threeStar");
}

TEST_F(EndSceneBgTest, ACookyWithoutAnimationDoesNotHoldTheScreen) {
    overrideFile("res_bg/json/end/cooky.json", R"({"key": "Cooky", "gafFile": "res_bg/end/gone.gaf"})");
    EndSceneBg* scene = open(1);
    // The replaced description names an animation file that cannot be loaded, so the scene logs it
    // and goes on without waiting for a roll.
    EXPECT_EQ(logCount("EndSceneBg: \"Cooky\" has no animation"), 1);
    ASSERT_TRUE(untilButtonsUp(scene));
    EXPECT_EQ(starCount(scene), 1);
}

TEST_F(EndSceneBgTest, WithoutTheTinAndRewardPanelsTheRestStillPlays) {
    // The corn screen's file has neither "BingGanXiePanel" nor "BingGanPanel".
    overrideJson(kSceneFile, [](rapidjson::Document& doc) { doc["csb"].SetString("res_ym/end/EndScene_ym.csb"); });
    EndSceneBg* scene = open(2);
    EXPECT_EQ(logCount("EndSceneBg: no \"BingGanXiePanel\""), 1);
    ASSERT_TRUE(untilButtonsUp(scene));
    EXPECT_EQ(logCount("EndSceneBg: no \"BingGanPanel\" for the reward"), 1);
    EXPECT_EQ(scene->getJiangli(), nullptr);
    // The stars hang on Jiqi's animation and not on a panel, so both appear even though the reward
    // has nowhere to stand.
    EXPECT_EQ(starCount(scene), 2);
    EXPECT_NE(scene->getNumber(), nullptr);
}

TEST_F(EndSceneBgTest, WithoutJiqiTheButtonsStillRise) {
    overrideJson(kSceneFile, [](rapidjson::Document& doc) { dropGaf(doc, "Jiqi"); });
    EndSceneBg* scene = open(3);
    EXPECT_EQ(scene->getJiqi(), nullptr);
    expectAWayOn(scene);
    // Here the log alone is read, since the confirm tap in the helper has already led away from
    // the scene.
    EXPECT_EQ(logCount("EndSceneBg: no Jiqi; stars and reward at once"), 1);
}

TEST_F(EndSceneBgTest, WithoutAimiTheButtonsStillRise) {
    overrideJson(kSceneFile, [](rapidjson::Document& doc) { dropGaf(doc, "Aimi"); });
    EndSceneBg* scene = open(3);
    EXPECT_EQ(scene->getAimi(), nullptr);
    expectAWayOn(scene);
}

TEST_F(EndSceneBgTest, AJiqiWithoutSpitShowsStarsAndRewardAtOnce) {
    overrideFile("res_bg/json/end/jiqi2.json", R"({"key": "Jiqi", "gafFile": "res_bg/end/JS-jiqi/JS-jiqi.gaf",
        "sequenceAlias": [{"alias": "standby", "sequence": "standby"}]})");
    overrideJson(kSceneFile, [](rapidjson::Document& doc) {
        for (auto& g : doc["gafs"].GetArray()) {
            // Points Jiqi at the new description, whose one sequence is "standby", so the scene
            // finds no "spit" to time the stars by.
            if (g["key"] == "Jiqi") g["json"].SetString("res_bg/json/end/jiqi2.json");
        }
    });
    EndSceneBg* scene = open(3);
    ASSERT_TRUE(untilButtonsUp(scene));
    EXPECT_EQ(logCount("EndSceneBg: Jiqi has no \"spit\"; stars and reward at once"), 1);
    EXPECT_EQ(starCount(scene), 3);
}

}  // namespace
