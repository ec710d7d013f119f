// The corn result on the content pack: the stars half a second after entry
// (flying along curves with two control points for three stars), the reward
// after the last star, the score with its zeros and bursts, the squashing
// buttons, and content without the sparkle, a star level outside 1-3 or a
// scene file without the confirm button.
#include <gtest/gtest.h>

#include "ThemedSceneFixture.h"
#include "scenes/EndSceneYm.h"
#include "vl/base/RandomEngine.h"
#include "vl/media/Sprite.h"
#include "vl/ui/Helper.h"
#include "widgets/ScrollNumber.h"

namespace {

using vl::test::ThemedSceneFixture;

// Opens the corn result at a chosen star level and follows its sequence: stars, reward, rolling
// score, rising buttons, confirm. The level goes through AppData, and the helpers then find stars
// and buttons by walking the node tree, since the scene offers no direct access to them here.
// Timed checks build on one another, so changing one advance() shifts all the later ones in that
// test. The last tests damage the content and check that the player can still get out to the mode
// choice.
constexpr const char* kSceneFile = "res_ym/json/end/endScene.json";

class ThemedCornResultTest : public ThemedSceneFixture {
protected:
    // The level is stored before create(), so it is in place whether the scene reads it while
    // being built or after it starts to run.
    EndSceneYm* open(int level) {
        AppData::getInstance()->setGameStarLevel(level);
        EndSceneYm* scene = EndSceneYm::create();
        EXPECT_NE(scene, nullptr);
        runScene(scene);
        return scene;
    }
    // Holders of the stars under Jiqi's animation, in order of creation.
    static std::vector<vl::Node*> holders(const EndSceneYm* scene) {
        std::vector<vl::Node*> out;
        for (vl::Node* child : scene->getJiqi()->getGafObject()->getChildren()) {
            // Any child that is not an Actor counts as a star holder. The sparkle and other Actor
            // children are skipped, and a new plain node under Jiqi's animation would be
            // miscounted as a star.
            if (dynamic_cast<Actor*>(child) == nullptr) out.push_back(child);
        }
        return out;
    }
    // Returns the first sprite child, or null if there is none. The callers use the result
    // straight away, so they expect a holder to have its sprite.
    static vl::Sprite* starOf(vl::Node* holder) {
        for (vl::Node* child : holder->getChildren()) {
            if (auto* sprite = dynamic_cast<vl::Sprite*>(child)) return sprite;
        }
        return nullptr;
    }
    // Null both when no widget has this name and when the widget found is not a button.
    static vl::ui::Button* button(const EndSceneYm* scene, const char* name) {
        return dynamic_cast<vl::ui::Button*>(vl::ui::Helper::seekWidgetByName(scene->getRoot(), name));
    }
    bool untilButtonsUp(const EndSceneYm* scene, float seconds = 20.f) {
        return stepUntil(
            [scene] {
                vl::ui::Button* share = button(scene, "ShareButton");
                // Content without a share button must not block the wait, so in that case the
                // started flag alone is enough.
                return scene->areButtonsStarted() && (share == nullptr || share->isEnabled());
            },
            seconds);
    }
};

TEST_F(ThemedCornResultTest, ThreeStarsFlyOutOfJiqiOnTwoPointCurvesThenTheRewardComes) {
    EndSceneYm* scene = open(3);
    EXPECT_EQ(scene->getRoot()->getPosition(), vl::Vec2(1365.f, 768.f));
    const auto& data = scene->getStarDatas();
    ASSERT_EQ(data.size(), 3u);
    EXPECT_NE(data[0].control1, data[0].control2);
    advance(0.45f);
    EXPECT_TRUE(holders(scene).empty()) << "the stars wait half a second";
    // The stars were absent at 0.45 s and must be there by 0.55 s, which brackets the half second
    // delay.
    ASSERT_TRUE(stepUntil([scene] { return !holders(scene).empty(); }, 0.1f));
    std::vector<vl::Node*> h = holders(scene);
    ASSERT_EQ(h.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(h[i]->getTag(), ThemedEndScene::FLYING_STAR_TAG);
        EXPECT_FLOAT_EQ(starOf(h[i])->getScale(), data[i].endScale);
    }
    // Each waits i x 0.625 s, then flies for 1.25 s from its start to its end.
    advance(0.55f);
    // At 0.55 s only the first star has left, as the second waits 0.625 s and the third 1.25 s. At
    // 1.15 s the second is flying and the third is still at its start.
    EXPECT_NE(h[0]->getPosition(), data[0].start);
    EXPECT_EQ(h[1]->getPosition(), data[1].start);
    EXPECT_EQ(h[2]->getPosition(), data[2].start);
    advance(0.6f);
    EXPECT_NE(h[1]->getPosition(), data[1].start);
    EXPECT_EQ(h[2]->getPosition(), data[2].start);
    advance(0.15f);  // 1.3 s after the first took off
    EXPECT_NEAR(h[0]->getPosition().distance(data[0].end), 0.f, 0.5f);
    EXPECT_NEAR(h[0]->getScale(), 1.f, 1e-4f);
    // The absolute value accepts a full turn in either direction.
    EXPECT_NEAR(std::fabs(h[0]->getRotation()), 360.f, 0.01f);
    EXPECT_EQ(anim(scene->getJiqi()), "standby") << "Jiqi waits for the last star";

    // The last lands 2.5 s after the first took off; its callback comes 0.5 s later.
    advance(1.25f);
    // 1.3 + 1.25 = 2.55 s, just past the third landing at 1.25 + 1.25 = 2.5 s. The reward is due
    // at 3.0 s, so it must still be null here and appear within the next 0.7 s.
    EXPECT_NEAR(h[2]->getPosition().distance(data[2].end), 0.f, 0.5f);
    EXPECT_EQ(scene->getJiangli(), nullptr);
    ASSERT_TRUE(stepUntil([scene] { return scene->getJiangli() != nullptr; }, 0.7f));
    EXPECT_EQ(scene->getJiangli()->getParent()->getName(), "RewardPanel");
    for (Actor* a : {scene->getJiqi(), scene->getJiangli(), scene->getAimi(), scene->getBeibei()}) {
        EXPECT_EQ(anim(a), "threeStar");
    }
    EXPECT_TRUE(sounds().empty()) << "the themed result plays no sounds";
}

TEST_F(ThemedCornResultTest, TheScoreRollsWithThreeZerosAndBurstsAroundIt) {
    // A fixed seed makes the random score and burst places the same on each run, so a failure can
    // be repeated.
    vl::RandomEngine::seed(16);
    EndSceneYm* scene = open(2);
    ASSERT_TRUE(stepUntil([scene] { return scene->getNumber() != nullptr; }, 15.f));
    auto* number = dynamic_cast<ScrollNumber*>(scene->getNumber());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getParent(), scene);
    EXPECT_EQ(number->getPosition(), vl::Vec2(1365.f, 0.65f * 1536.f));
    EXPECT_GE(number->getInitScore(), 4);
    EXPECT_LE(number->getInitScore(), 6);
    EXPECT_GE(number->getTargetScore(), 4);
    EXPECT_LE(number->getTargetScore(), 6);
    int digits = 0;
    Actor* decoration = nullptr;
    for (vl::Node* child : number->getChildren()) {
        // Digits are counted as sprites. The decoration is an Actor, so it is picked out
        // separately.
        digits += dynamic_cast<vl::Sprite*>(child) != nullptr ? 1 : 0;
        if (auto* actor = dynamic_cast<Actor*>(child)) decoration = actor;
    }
    EXPECT_EQ(digits, 4) << "one rolling digit and three zeros";
    ASSERT_NE(decoration, nullptr);
    EXPECT_EQ(decoration->getPosition(), vl::Vec2(ThemedEndScene::NUMBER_GAF_X, ThemedEndScene::NUMBER_GAF_Y));

    const vl::Size size = number->getContentSize();
    const vl::Vec2 at = number->getPosition();
    ASSERT_EQ(scene->getBompActors().size(), 3u);
    for (int round = 0; round < 3; ++round) {
        for (Actor* burst : scene->getBompActors()) {
            EXPECT_EQ(burst->getParent(), scene);
            // One layer below the number, so that a burst never covers the digits.
            EXPECT_EQ(burst->getLocalZOrder(), number->getLocalZOrder() - 1);
            EXPECT_EQ(burst->getPosAtNode(), vl::Vec2(ThemedEndScene::BURST_X, ThemedEndScene::BURST_Y));
            EXPECT_GE(burst->getPositionX(), at.x - size.width / 2);
            EXPECT_LE(burst->getPositionX(), at.x + size.width / 2);
            EXPECT_GE(burst->getPositionY(), at.y - size.height / 2);
            // The range is not symmetrical: a burst may lie from half the number's height below
            // its position up to a full height above it.
            EXPECT_LE(burst->getPositionY(), at.y + size.height);
        }
        advance(1.f);  // the bursts loop and move on each new loop
    }
}

TEST_F(ThemedCornResultTest, TheButtonsRiseAndSquashThenConfirmOpensTheModeChoice) {
    // Gives the run a star before the scene opens. Without it the later check that confirm keeps
    // the stars could not tell keeping from clearing.
    AppData::getInstance()->updateTypeStarNum(1);
    EndSceneYm* scene = open(1);
    vl::ui::Button* ok = button(scene, "OkButton");
    ASSERT_NE(ok, nullptr);
    const float y = ok->getPositionY();
    ASSERT_TRUE(stepUntil([scene] { return scene->areButtonsStarted(); }, 15.f));
    float lowest = 1.f;
    ASSERT_TRUE(stepUntil(
        [&] {
            // The condition also records the smallest scale seen while it waits, because the
            // squash is over by the time the button is enabled. Sampling once per frame can miss
            // the exact lowest point, hence the 0.02 tolerance.
            lowest = std::min(lowest, ok->getScaleY());
            return ok->isEnabled();
        },
        1.f));
    EXPECT_FLOAT_EQ(ok->getPositionY() - y, 260.f);
    EXPECT_NEAR(lowest, 0.85f, 0.02f) << "the corn buttons squash after rising";
    EXPECT_FLOAT_EQ(ok->getScaleY(), 1.f);
    tap(centreOfButton(ok));
    EXPECT_EQ(logCount("EndSceneYm::okBtnClickCallback()"), 1);
    EXPECT_EQ(AppData::getInstance()->getStageStarNum(0), 1) << "unlike the plain result, the run's stars stay";
    EXPECT_TRUE(stepUntil(choosing, 10.f));
}

TEST_F(ThemedCornResultTest, WithoutTheSparkleTheStarsStillGrowAndTheRewardComes) {
    // The scene file stays valid and loses only the sparkle's entry, so the rest of the screen
    // loads as usual.
    overrideJson(kSceneFile, [](rapidjson::Document& doc) { dropGaf(doc, "Xingxing"); });
    EndSceneYm* scene = open(2);
    ASSERT_TRUE(stepUntil([scene] { return !holders(scene).empty(); }, 0.6f));
    std::vector<vl::Node*> h = holders(scene);
    ASSERT_EQ(h.size(), 1u) << "the first star, in place";
    vl::Sprite* first = starOf(h[0]);
    // Without the sparkle a star does not fly: it appears small at its end position and grows
    // there to its end scale within 0.3 s.
    EXPECT_FLOAT_EQ(first->getScale(), 0.25f);
    advance(0.3f);
    EXPECT_FLOAT_EQ(first->getScale(), scene->getStarDatas()[0].endScale);
    advance(0.75f);
    h = holders(scene);
    ASSERT_EQ(h.size(), 2u) << "the second follows 0.75 s after the first has grown";
    EXPECT_EQ(h[1]->getPosition(), scene->getStarDatas()[1].end);
    ASSERT_TRUE(untilButtonsUp(scene));
    EXPECT_EQ(anim(scene->getJiangli()), "twoStar");
}

TEST_F(ThemedCornResultTest, AStarLevelOutsideOneToThreeShowsNoStarsButTheButtons) {
    EndSceneYm* scene = open(0);
    // With no stars there is no last star to wait for, yet the sequence must still reach the
    // buttons.
    ASSERT_TRUE(untilButtonsUp(scene));
    EXPECT_TRUE(holders(scene).empty());
    EXPECT_EQ(logCount("EndSceneYm: star level 0 has no stars"), 1);
    EXPECT_EQ(scene->getNumber(), nullptr) << "no range for no level";
}

TEST_F(ThemedCornResultTest, WithoutAConfirmButtonTheBackKeyOrATapConfirms) {
    // The biscuit home's file has Jiqi's root but no panels and no buttons.
    overrideJson(kSceneFile, [](rapidjson::Document& doc) { doc["csb"].SetString("res_bg/main/MainScene_bg.csb"); });
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "back key" : "tap");
        EndSceneYm* scene = open(3);
        ASSERT_TRUE(stepUntil([scene] { return scene->areButtonsStarted(); }, 20.f));
        EXPECT_EQ(logCount("EndSceneYm: there is no \"OkButton\"; the back key or a tap confirms"), 1);
        // The next pass expects the same message exactly once, so this pass's entry has to be
        // removed first.
        log().clear();
        if (byKey) {
            pressBack();
        } else {
            tap({1365.f, 400.f});
        }
        EXPECT_TRUE(stepUntil(choosing, 10.f));
    }
}

TEST_F(ThemedCornResultTest, AnUnreadableSceneFileStillLetsTheChildOut) {
    overrideFile(kSceneFile, "{ not json");
    EndSceneYm* scene = open(2);
    // The scene is still created and run, but with no root, so the button helper must not be used
    // in this test.
    EXPECT_EQ(scene->getRoot(), nullptr);
    EXPECT_EQ(logCount("EndSceneYm: cannot read res_ym/json/end/endScene.json"), 1);
    advance(1.f);
    pressBack();
    EXPECT_TRUE(stepUntil(choosing, 10.f));
}

}  // namespace
