// The home screen: its characters and their notifications, the touches of
// Aimi, Jiqi and Tomko, the back key twice to quit, and what it releases.
#include <gtest/gtest.h>

#include <set>

#include "SceneFixture.h"
#include "ScopedLocale.h"
#include "actors/Actor.h"
#include "scenes/ChooseScene.h"
#include "scenes/MainScene.h"
#include "vl/gaf/GafObject.h"
#include "vl/media/Label.h"
#include "vl/media/Texture2D.h"
#include "vl/media/TextureCache.h"
#include "vl/scene/TransitionFade.h"

namespace {

using vl::test::cachedGafs;
using vl::test::cachedTextures;
using vl::test::SceneFixture;

// This set and the next are compared whole with what disappears on leaving, so a file released too
// many fails the test just like one left behind. Keep them in step with the home screen's content.
const std::set<std::string> kHomeTextures = {
    "res/main/main_scene_01.png", "res/main/main_scene_02.png", "res/main/main_scene_03.png",
    "res/main/main_scene_04.png", "res/main/main_scene_05.png", "res/main/main_scene_08.png",
    "res/main/main_scene_09.png", "res/main/main_scene_11.png",
};
const std::set<std::string> kHomeGafs = {
    "res/main/aimi-kaishi.gaf",
    "res/main/beibei-kaishi.gaf",
    "res/main/jiqi-C1+D+C2.gaf",
    "res/main/tomko.gaf",
};

class MainSceneTest : public SceneFixture {
protected:
    // Some tests call this again in a loop to start afresh; take the actors anew from the scene it
    // returns each time.
    MainScene* open() {
        runScene(MainScene::createScene());
        MainScene* home = running<MainScene>();
        EXPECT_NE(home, nullptr);
        return home;
    }
    static vl::Vec2 centreOf(const Actor* actor) {
        const vl::Rect r = actor->getBoundingRect();
        // The bounding rectangle is in the parent's space, so it is the parent that converts its
        // middle to world coordinates.
        return actor->getParent()->convertToWorldSpace(
            {r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height * 0.5f});
    }
    // Tomko's middle: his hit rectangle is his own content.
    static vl::Vec2 middleOfTomko(const Actor* tomko) {
        // The content size is unscaled and in Tomko's own space; his own conversion adds his
        // present place and scale, so the point is right in the middle of a hop too.
        const vl::Size s = tomko->getContentSize();
        return tomko->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
    }
    // The seconds are an upper limit. The result tells whether the animation came up in time, so
    // wrap the call in ASSERT_TRUE where later steps depend on it.
    bool waitFor(const Actor* actor, const char* alias, float seconds) {
        return stepUntil([actor, alias] { return actor->getAnimRunning(alias); }, seconds);
    }
    // The limit has to cover part of Jiqi's entrance as well, because Tomko does not start until
    // Jiqi reaches the fortieth frame.
    bool tomkoStandsBy(MainScene* home) { return waitFor(home->getTomko(), "standby", 15.f); }
    // How tall the drawn letters of a label are, top of the highest to foot
    // of the lowest, in the label's own units.
    static float inkHeight(vl::Label* label) {
        const vl::Texture2D* texture = label->getTexture();
        // Without pixels to look at the height is 0, which fails a legibility check instead of
        // crashing the test.
        if (texture == nullptr || !texture->hasImage()) return 0.f;
        const vl::Image& image = texture->getImage();
        // -1 stands for no ink found yet, since row 0 is a valid top.
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y) {
            for (int x = 0; x < image.getWidth(); ++x) {
                if ((image.getPixelRgba(x, y) & 0xffu) == 0u) continue;  // clear
                if (top < 0) top = y;
                bottom = y;
                // One visible pixel is enough to count the row, so the rest of it need not be
                // read.
                break;
            }
        }
        if (top < 0) return 0.f;
        // Both end rows count, hence the + 1, and the ratio turns image rows into label units.
        // With ink in rows 10 to 69 of an 80-row image on a label 40 high: 60 * 40 / 80 = 30.
        return static_cast<float>(bottom - top + 1) * label->getContentSize().height /
               static_cast<float>(image.getHeight());
    }
};

TEST_F(MainSceneTest, FourCharactersStandInTheBackgroundAndTheMusicStarts) {
    MainScene* home = open();
    EXPECT_EQ(soundCount("BGM.mp3"), 1);
    struct Expected {
        Actor* actor;
        vl::Vec2 at;
        int z;
    };
    for (const Expected& e :
         {Expected{home->getAimi(), {390.f, 41.f}, 1}, Expected{home->getBeibei(), {1890.f, 90.f}, 1},
          Expected{home->getJiqi(), {2044.f, 1354.f}, 1}, Expected{home->getTomko(), {1398.f, 303.f}, 0}}) {
        ASSERT_NE(e.actor, nullptr);
        EXPECT_EQ(e.actor->getParent()->getName(), "bg");
        EXPECT_EQ(e.actor->getPosition(), e.at);
        EXPECT_EQ(e.actor->getLocalZOrder(), e.z);
    }
    // Anchored at the middle of his foot, Tomko grows and squashes from the ground up while his
    // position stays the same.
    EXPECT_EQ(home->getTomko()->getAnchorPoint(), (vl::Vec2{0.5f, 0.f}));
    EXPECT_TRUE(home->getJiqi()->getAnimRunning("enterScene"));
}

TEST_F(MainSceneTest, JiqiBringsTomkoInOnItsFortiethFrameAndTomkoSoundsOnHisFifth) {
    MainScene* home = open();
    vl::GafObject* jiqi = home->getJiqi()->getGafObject();
    // Stops just short of the fortieth frame, so the next two checks can show that nothing has
    // happened yet. The comparison is >= because one step may pass over a frame.
    ASSERT_TRUE(stepUntil([jiqi] { return jiqi->getCurrentFrameIndex() >= 38; }, 5.f));
    EXPECT_EQ(soundCount("tuchu01.mp3"), 0);
    EXPECT_FALSE(home->getTomko()->IsAnimationRunning()) << "Tomko waits for Jiqi";
    // The sound marks the moment of Jiqi's notification; Tomko's entrance must have begun by the
    // same step.
    ASSERT_TRUE(stepUntil([this] { return soundCount("tuchu01.mp3") == 1; }, 1.f));
    EXPECT_TRUE(home->getTomko()->getAnimRunning("enterScene"));
    ASSERT_TRUE(stepUntil([this] { return soundCount("tan01.mp3") == 1; }, 2.f));
    ASSERT_TRUE(tomkoStandsBy(home));
    // Both go on idling for 6 s, which gives a notification that was still armed the chance to
    // fire a second time.
    advance(6.f);
    EXPECT_EQ(soundCount("tuchu01.mp3"), 1) << "each notification fires once";
    EXPECT_EQ(soundCount("tan01.mp3"), 1);
    EXPECT_TRUE(home->getJiqi()->getAnimRunning("standby"));
    EXPECT_TRUE(home->getJiqi()->IsAnimationRunning()) << "Jiqi idles on after entering";
}

TEST_F(MainSceneTest, AimiAnswersATouchOnlyWhileStandingByAndHerCycleWaitsForHerReaction) {
    MainScene* home = open();
    Actor* aimi = home->getAimi();
    ASSERT_TRUE(waitFor(aimi, "standby", 8.f));
    // 8 s after entering she acts ("trigger"): a touch then does nothing.
    ASSERT_TRUE(waitFor(aimi, "trigger", 9.f));
    // The counts run on from the start of the test, so they are cleared for the touch to be judged
    // alone.
    clearSounds();
    tap(centreOf(aimi));
    EXPECT_EQ(soundCount("KS-AIMI-xiao.mp3"), 0);
    EXPECT_FALSE(aimi->getAnimRunning("trigger2"));

    ASSERT_TRUE(waitFor(aimi, "standby", 8.f));
    tap(centreOf(aimi));
    EXPECT_EQ(soundCount("KS-AIMI-xiao.mp3"), 1);
    // The sound comes with the touch itself, while the new animation is looked for one frame
    // later.
    step();
    EXPECT_TRUE(aimi->getAnimRunning("trigger2"));
    // While she reacts, her cycle (leave at 14 s) stands still.
    const vl::GafObject* object = aimi->getGafObject();
    // The length in seconds comes from the frame range, both ends included. Frames 100 to 159 at
    // 30 frames a second would give 60 / 30 = 2 s.
    const float reaction =
        static_cast<float>(object->getEndFrame("trigger2") - object->getStartFrame("trigger2") + 1) / object->getFps();
    // True in two cases: the reaction did not end within its own length plus 0.5 s, or it ended
    // with her walking out. The waiting has to stand on the left of the ||, so that "exitScene" is
    // asked about only after the reaction is over.
    const bool leftDuringReaction = !stepUntil([aimi] { return !aimi->getAnimRunning("trigger2"); }, reaction + 0.5f) ||
                                    aimi->getAnimRunning("exitScene");
    EXPECT_FALSE(leftDuringReaction);
    EXPECT_TRUE(aimi->getAnimRunning("standby")) << "back to idling after the reaction";
}

TEST_F(MainSceneTest, JiqiTouchedWhileIdlingPullsItsLever) {
    MainScene* home = open();
    Actor* jiqi = home->getJiqi();
    // Jiqi is still in "enterScene" here, which starts with the scene.
    tap(centreOf(jiqi));
    EXPECT_EQ(soundCount("lagan.mp3"), 0) << "not while entering";
    ASSERT_TRUE(waitFor(jiqi, "standby", 8.f));
    tap(centreOf(jiqi));
    EXPECT_EQ(soundCount("lagan.mp3"), 1);
    step();
    EXPECT_TRUE(jiqi->getAnimRunning("trigger"));
}

TEST_F(MainSceneTest, TomkoGrowsUnderTheFingerAndSlidingOffOrLeavingEarlyStaysHome) {
    MainScene* home = open();
    Actor* tomko = home->getTomko();
    // Before he has entered a release on him does nothing.
    tap(middleOfTomko(tomko));
    step();
    EXPECT_EQ(running<MainScene>(), home);
    ASSERT_TRUE(tomkoStandsBy(home));

    touchBegin(middleOfTomko(tomko));
    EXPECT_FLOAT_EQ(tomko->getScale(), 1.05f);
    // 900 units above his middle, well outside his hit rectangle.
    const vl::Vec2 outside = middleOfTomko(tomko) + vl::Vec2{0.f, 900.f};
    touchMove(outside);
    EXPECT_FLOAT_EQ(tomko->getScale(), 1.f);
    touchEnd(outside);
    // Time for a leave started by mistake to replace the running scene before it is checked.
    step(40);
    EXPECT_EQ(running<MainScene>(), home) << "released outside: still home";
    EXPECT_EQ(soundCount("shouyeannu.mp3"), 0);
}

TEST_F(MainSceneTest, TomkoTouchedWhileIdlingFadesThroughWhiteToTheModeChoice) {
    MainScene* home = open();
    ASSERT_TRUE(tomkoStandsBy(home));
    tap(middleOfTomko(home->getTomko()));
    EXPECT_EQ(soundCount("shouyeannu.mp3"), 1);
    step();
    // While the fade runs, the transition itself is the director's running scene, so it is asked
    // for directly and not through the home scene.
    auto* fade = dynamic_cast<vl::TransitionFade*>(vl::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(stepUntil([] { return running<ChooseScene>() != nullptr; }, 0.6f));
}

TEST_F(MainSceneTest, TwoFingersOnTomkoInOneFrameLeaveOnceWithOneSound) {
    // Two fingers may arrive together in one event or as one event each, and both ways have to end
    // in a single leave.
    for (const bool oneEvent : {false, true}) {
        SCOPED_TRACE(oneEvent ? "one event" : "one event per finger");
        MainScene* home = open();
        ASSERT_TRUE(tomkoStandsBy(home));
        // Sounds add up over the rounds: without this the second round would count the first one's
        // "shouyeannu.mp3" too.
        clearSounds();
        const vl::Vec2 at = middleOfTomko(home->getTomko());
        const vl::Vec2 beside = at + vl::Vec2{10.f, 0.f};
        if (oneEvent) {
            tapWithTwoFingers(at, beside);
        } else {
            touchBegin(at, 1);
            touchBegin(beside, 2);
            touchEnd(at, 1);
            // No frame passes between the two releases, so the second reaches a home scene that is
            // still there but already leaving.
            touchEnd(beside, 2);
        }
        EXPECT_TRUE(home->isLeaving());
        EXPECT_EQ(soundCount("shouyeannu.mp3"), 1);
        EXPECT_TRUE(stepUntil([] { return running<ChooseScene>() != nullptr; }, 0.6f));
    }
}

TEST_F(MainSceneTest, TomkoHopsToInviteATouchAfterAWhileWithoutOne) {
    MainScene* home = open();
    ASSERT_TRUE(tomkoStandsBy(home));
    Actor* tomko = home->getTomko();
    // Taken before the first hop, as the place he must return to when a hop is cut short.
    const vl::Vec2 place = tomko->getPosition();
    // The hop is an action on Tomko found by its tag, so having that action means he is hopping.
    const auto hopping = [tomko] { return tomko->getActionByTag(MainScene::kTomkoCueTag) != nullptr; };
    advance(MainScene::kTomkoCueAfter - 0.5f);
    // The wait is bracketed: still nothing 0.5 s before its end, and hopping 0.1 s after it.
    EXPECT_FALSE(hopping()) << "not before the wait is over";
    advance(0.6f);
    EXPECT_TRUE(hopping());
    advance(0.3f);
    EXPECT_NE(tomko->getScaleX(), 1.f) << "he squashes and stretches";

    // A touch anywhere stops him where he stands and starts the wait again.
    tap({100.f, 1400.f});
    EXPECT_FALSE(hopping());
    // Stopping the action in mid-air is not enough: position and both scales have to be put back,
    // or each interrupted hop would leave him a little displaced or squashed.
    EXPECT_EQ(tomko->getPosition(), place);
    EXPECT_FLOAT_EQ(tomko->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(tomko->getScaleY(), 1.f);
    // Counted from the tap, not from the first hop, which shows that the touch restarted the wait.
    advance(MainScene::kTomkoCueAfter - 0.5f);
    EXPECT_FALSE(hopping());
    advance(0.6f);
    ASSERT_TRUE(hopping()) << "and again after a while";

    // Pressed mid-hop: the press shows as ever and leads on.
    advance(0.4f);
    touchBegin(middleOfTomko(tomko));
    EXPECT_FALSE(hopping());
    // The pressed scale has to replace the squash of the interrupted hop, not be multiplied with
    // it.
    EXPECT_FLOAT_EQ(tomko->getScale(), MainScene::kTomkoPressedScale);
    // The middle is worked out again because the press ended the hop and enlarged him, so the
    // earlier point may no longer be his middle.
    touchEnd(middleOfTomko(tomko));
    EXPECT_TRUE(home->isLeaving());
}

TEST_F(MainSceneTest, TheBackKeyTwiceWithinTwoSecondsQuitsAfterAWhiteNotice) {
    MainScene* home = open();
    pressBack();
    vl::Label* notice = home->getQuitNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getTextColor(), (vl::Color4B{255, 255, 255, 255}));
    EXPECT_FLOAT_EQ(notice->getPositionY(), 150.f);
    EXPECT_NE(notice->getTexture(), nullptr) << "the font has the glyphs";
    ASSERT_EQ(notice->getChildrenCount(), 1u) << "a dim band behind the text";
    // The band must reach at least as far as the text, or the white letters at its ends would
    // stand on the bare picture.
    EXPECT_GE(notice->getChildren()[0]->getContentSize().width, notice->getContentSize().width);
    // The first press is remembered in AppData, not in the scene, so it outlives the home screen
    // unless it is cleared.
    EXPECT_TRUE(AppData::getInstance()->getIsBackMenuClicked());
    // Just inside the 2 s during which a second press quits.
    advance(1.9f);
    pressBack();
    EXPECT_TRUE(vl::Director::getInstance()->isEnding());
}

TEST_F(MainSceneTest, TheQuitNoticeSpeaksTheSystemsLanguageLegiblyInTheMiddle) {
    struct Case {
        const char* lang;
        const char* text;
        vl::Size screen;
    };
    // Both Chinese locales get the Chinese text, with or without an encoding suffix; German and
    // the plain "C" locale fall back to English. Each case also brings its own screen shape.
    const Case cases[] = {{"zh_CN.UTF-8", "再次按下返回键退出程序", {2048.f, 1536.f}},
                          {"zh_TW", "再次按下返回键退出程序", {1280.f, 720.f}},
                          {"en_GB.UTF-8", "Press back again to quit", {2400.f, 1080.f}},
                          {"de_DE.UTF-8", "Press back again to quit", {2048.f, 1536.f}},
                          {"C", "Press back again to quit", {2730.f, 1536.f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        vl::test::ScopedLocale locale(c.lang);
        // Set before the scene opens, so that it is laid out for this screen.
        setFrameSize(c.screen.width, c.screen.height);
        // The first press of the previous round is still remembered here. Left set, it would make
        // this round's press a second one, which quits instead of showing the notice.
        AppData::getInstance()->setBackMenuClicked(false);
        MainScene* home = open();
        pressBack();
        vl::Label* notice = home->getQuitNotice();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getString(), c.text);
        ASSERT_NE(notice->getTexture(), nullptr) << "the font has the glyphs";
        vl::Director* director = vl::Director::getInstance();
        const float visibleHeight = director->getVisibleSize().height;
        // Measured on the drawn letters, because a label's content height may include blank space.
        // For a visible height of 1536 the letters must be at least 51.2 units tall.
        EXPECT_GE(inkHeight(notice), visibleHeight / 30.f) << "legible";
        const vl::Vec2 left = notice->convertToWorldSpace({0.f, 0.f});
        const vl::Vec2 right = notice->convertToWorldSpace({notice->getContentSize().width, 0.f});
        const float middle = director->getVisibleOrigin().x + director->getVisibleSize().width * 0.5f;
        // The mean of both ends gives the centre whatever the label's anchor is. Being centred, it
        // also fits on the right once its left end is on the screen.
        EXPECT_NEAR((left.x + right.x) * 0.5f, middle, 1.f) << "centred";
        EXPECT_GT(left.x, director->getVisibleOrigin().x);
    }
}

TEST_F(MainSceneTest, TheNoticeFadesAfterTwoSecondsAndTheNextPressShowsItAgain) {
    MainScene* home = open();
    pressBack();
    // Just past the 2 s: the press is forgotten at once, while the label is still there and
    // fading.
    advance(2.05f);
    EXPECT_FALSE(AppData::getInstance()->getIsBackMenuClicked());
    ASSERT_NE(home->getQuitNotice(), nullptr) << "fading";
    EXPECT_LT(home->getQuitNotice()->getOpacity(), 255);
    // 2.6 s in all, beyond the 2 s of showing and the 0.5 s of fading.
    advance(0.55f);
    EXPECT_EQ(home->getQuitNotice(), nullptr) << "gone after its 0.5 s fade";
    pressBack();
    EXPECT_FALSE(vl::Director::getInstance()->isEnding());
    EXPECT_NE(home->getQuitNotice(), nullptr) << "shown again";
}

TEST_F(MainSceneTest, LeavingWithinTheTwoSecondsDoesNotArmTheNextBackPress) {
    MainScene* home = open();
    ASSERT_TRUE(tomkoStandsBy(home));
    pressBack();
    tap(middleOfTomko(home->getTomko()));
    // Checked before any frame passes: leaving itself must clear the remembered press, not the
    // timer that would do so later.
    EXPECT_FALSE(AppData::getInstance()->getIsBackMenuClicked());
    ASSERT_TRUE(stepUntil([] { return running<ChooseScene>() != nullptr; }, 0.6f));
    pressBack();  // the mode choice goes home
    step();
    ASSERT_NE(running<MainScene>(), nullptr);
    pressBack();
    EXPECT_FALSE(vl::Director::getInstance()->isEnding()) << "a first press again: the notice, not the end";
    EXPECT_NE(running<MainScene>()->getQuitNotice(), nullptr);
}

TEST_F(MainSceneTest, LeavingReleasesExactlyItsEightTexturesAndFourAnimations) {
    // Whatever was shown: here Tomko has not even entered yet.
    open();
    step(10);
    const std::set<std::string> texturesBefore = cachedTextures();
    const std::set<std::string> gafsBefore = cachedGafs();
    for (const std::string& t : kHomeTextures) EXPECT_EQ(texturesBefore.count(t), 1u) << t;
    for (const std::string& g : kHomeGafs) EXPECT_EQ(gafsBefore.count(g), 1u) << g;

    // Called directly, because Tomko does not answer a tap before he has entered.
    running<MainScene>()->gotoChooseModelScene();
    step();  // the fade begins: the home scene's exit starts
    std::set<std::string> goneTextures;
    // Only names cached before leaving are looked up, so whatever the mode choice loads meanwhile
    // does not disturb the comparison.
    for (const std::string& t : texturesBefore) {
        if (cachedTextures().count(t) == 0) goneTextures.insert(t);
    }
    std::set<std::string> goneGafs;
    for (const std::string& g : gafsBefore) {
        if (cachedGafs().count(g) == 0) goneGafs.insert(g);
    }
    EXPECT_EQ(goneTextures, kHomeTextures);
    EXPECT_EQ(goneGafs, kHomeGafs);
    EXPECT_TRUE(stepUntil([] { return running<ChooseScene>() != nullptr; }, 1.f));
}

TEST_F(MainSceneTest, WithoutItsBackgroundNodeThereAreNoCharactersButTheBackKeyWorks) {
    tempDir().write("over/res/main/MainScene.csb", R"({"format": "vorlane-ui", "version": 1,
        "root": {"type": "Node", "name": "root", "size": [2730, 1536]}})");
    // Put in front of the other search paths, so this bare file is found before the real scene
    // file. Its root has no children at all.
    vl::FileUtils::getInstance()->addSearchPath(tempDir().path() + "over/", true);
    MainScene* home = open();
    EXPECT_TRUE(log().contains("has no \"bg\" node"));
    EXPECT_EQ(home->getTomko(), nullptr);
    EXPECT_EQ(home->getAimi(), nullptr);
    pressBack();
    // The second press follows without a frame between, so it is within the 2 s.
    pressBack();
    EXPECT_TRUE(vl::Director::getInstance()->isEnding());
}

}  // namespace
