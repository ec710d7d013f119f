// The biscuit home screen on the content pack: the bakery and its
// characters, the jar that lets the biscuit out, a touch anywhere that only
// leaves when released on the biscuit, the visitors' cycles, what leaving
// releases, and broken content that must not leave the child stuck.
#include <gtest/gtest.h>

#include <cmath>

#include "ThemedSceneFixture.h"
#include "scenes/MainSceneBg.h"
#include "vl/media/TextureCache.h"

namespace {

using vl::test::ThemedSceneFixture;

// The jar rocks for 2 s, then the biscuit's "enterScene" (1.5 s) plays.
constexpr float kBiscuitStands = 4.f;

// The tests share one path: open() starts the scene, advance and step move its clock, and taps are
// given in world coordinates. Times in a test add up from opening, so changing one advance shifts
// each later check.
class MainSceneBgTest : public ThemedSceneFixture {
protected:
    MainSceneBg* open() {
        runScene(MainSceneBg::createScene());
        MainSceneBg* home = running<MainSceneBg>();
        // EXPECT, because a function that returns a value cannot use ASSERT; after a failure here
        // the caller goes on with null.
        EXPECT_NE(home, nullptr);
        return home;
    }
    void expectAReleaseAnywhereLeaves() {
        // The log line is looked for before any time passes, so the fallback has to be in place as
        // soon as the scene is open. The tap at (200, 200) is far from where the biscuit would
        // stand, and the 0.6 s after it let the fade finish.
        EXPECT_EQ(logCount("a release anywhere opens the mode choice"), 1);
        advance(0.5f);
        tap({200.f, 200.f});
        advance(0.6f);
        EXPECT_TRUE(choosing());
    }
    [[nodiscard]] static GafAssetCache& gafs() { return *GafAssetCache::getInstance(); }
    // Looked up anew on each call; the home scene must be the running one, or the null it gives is
    // dereferenced.
    [[nodiscard]] static vl::Node* jar() { return running<MainSceneBg>()->findDescendantByName("main_scene_jq"); }
};

TEST_F(MainSceneBgTest, TheBakeryHoldsItsCharactersWhereTheyBelong) {
    MainSceneBg* home = open();
    EXPECT_EQ(soundCount("BGM.mp3"), 1);
    vl::Node* bg = home->findDescendantByName("bg");
    ASSERT_NE(bg, nullptr);
    // The positions are in the space of "bg", the actors' parent. The biscuit's z of 0 puts it
    // beneath Aimi and Beibei at 1.
    const struct {
        Actor* actor;
        vl::Vec2 pos;
        int z;
    } cases[] = {
        {home->getAimi(), {390, 41}, 1}, {home->getBeibei(), {1890, 90}, 1}, {home->getBinggan(), {1077, 338}, 0}};
    for (const auto& c : cases) {
        ASSERT_NE(c.actor, nullptr);
        EXPECT_EQ(c.actor->getParent(), bg);
        EXPECT_EQ(c.actor->getPosition(), c.pos);
        EXPECT_EQ(c.actor->getLocalZOrder(), c.z);
    }
    EXPECT_FALSE(home->getBinggan()->IsAnimationRunning()) << "the biscuit waits in the jar";
}

TEST_F(MainSceneBgTest, TheJarRocksBothWaysAndTheBiscuitHopsOutBetween) {
    MainSceneBg* home = open();
    const float angle = 12.f;  // the jar's custom property in the content pack
    // One full rock takes 4 s and is sampled at its quarters: 12 degrees at 1 s, 0 at 2 s, -12 at
    // 3 s and 0 at 4 s.
    advance(1.f);
    EXPECT_NEAR(jar()->getRotation(), angle, 0.5f);
    advance(1.f);
    EXPECT_NEAR(jar()->getRotation(), 0.f, 0.5f);
    // One frame past the 2 s mark, so that what begins there has taken effect before the animation
    // is read.
    step();
    EXPECT_EQ(anim(home->getBinggan()), "enterScene");
    advance(1.f);
    EXPECT_NEAR(jar()->getRotation(), -angle, 0.5f);
    advance(1.f);
    EXPECT_NEAR(jar()->getRotation(), 0.f, 0.5f);
    // "enterScene" began at 2 s and lasts 1.5 s, so by 4 s it has given way to "standby".
    EXPECT_EQ(anim(home->getBinggan()), "standby");
    EXPECT_TRUE(home->getBinggan()->IsAnimationRunning());
}

TEST_F(MainSceneBgTest, AnyTouchCountsButOnlyAReleaseOnTheBiscuitLeaves) {
    MainSceneBg* home = open();
    advance(kBiscuitStands);
    Actor* biscuit = home->getBinggan();
    const vl::Vec2 on = centreOf(biscuit);
    const vl::Vec2 off{300.f, 1300.f};

    // Pressed on it: bigger; slid off: back; released off: stays.
    touchBegin(on);
    EXPECT_FLOAT_EQ(biscuit->getScale(), 1.05f);
    touchMove(off);
    EXPECT_FLOAT_EQ(biscuit->getScale(), 1.f);
    touchEnd(off);
    // Longer than the 0.6 s that leaving takes below, so a scene change set off by mistake would
    // have shown itself.
    advance(1.f);
    EXPECT_EQ(running<MainSceneBg>(), home);

    // Pressed anywhere and released on it: off to the mode choice, silently.
    clearSounds();
    touchBegin(off);
    EXPECT_FLOAT_EQ(biscuit->getScale(), 1.f);
    touchMove(on);
    touchEnd(on);
    // Read after the release: no press scale may be left over from the finger passing onto the
    // biscuit.
    EXPECT_FLOAT_EQ(biscuit->getScale(), 1.f);
    step();
    EXPECT_TRUE(inTransition()) << "a fade through white";
    advance(0.6f);
    EXPECT_TRUE(choosing());
    EXPECT_EQ(soundCount("shouyeannu.mp3"), 0);
}

TEST_F(MainSceneBgTest, TheBiscuitInTheJarCannotBeTouched) {
    MainSceneBg* home = open();
    // At 1 s the jar is still in its first swing, and the biscuit's animation does not start until
    // 2 s.
    advance(1.f);
    tap(centreOf(home->getBinggan()));
    advance(1.f);
    EXPECT_EQ(running<MainSceneBg>(), home);
}

TEST_F(MainSceneBgTest, AimiAndBeibeiComeActLeaveAndDriftApart) {
    MainSceneBg* home = open();
    Actor* aimi = home->getAimi();
    Actor* beibei = home->getBeibei();
    advance(0.5f);
    EXPECT_EQ(anim(aimi), "enterScene");
    advance(8.f);  // 8.5 s
    EXPECT_EQ(anim(aimi), "trigger");
    EXPECT_EQ(anim(beibei), "trigger");
    // They take no touches here.
    clearSounds();
    // This is also a release off the biscuit, so the scene stays and the cycle can be followed
    // further.
    tap(centreOf(aimi));
    EXPECT_EQ(soundCount("KS-AIMI-xiao.mp3"), 0);
    advance(6.f);  // 14.5 s
    EXPECT_EQ(anim(aimi), "exitScene");
    EXPECT_EQ(anim(beibei), "exitScene");
    advance(5.f);  // 19.5 s: Aimi is back, Beibei stays away 3 s longer
    EXPECT_EQ(anim(aimi), "enterScene");
    EXPECT_EQ(anim(beibei), "exitScene");
    advance(3.f);  // 22.5 s
    EXPECT_EQ(anim(beibei), "enterScene");
}

TEST_F(MainSceneBgTest, LeavingReleasesExactlyItsTexturesAndAnimations) {
    vl::TextureCache* textures = vl::TextureCache::getInstance();
    // Loaded before the scene opens and not part of it: these two tell a release of the scene's
    // own files from an emptying of the whole caches.
    ASSERT_NE(textures->addImage("res/common/npcArrow.png"), nullptr);
    ASSERT_NE(gafs().addGafAsset("res/main/tomko.gaf"), nullptr);
    MainSceneBg* home = open();
    advance(kBiscuitStands);
    const char* ownTextures[] = {"main_scene_01", "main_scene_04", "main_scene_05", "main_scene_06",
                                 "main_scene_08", "main_scene_10", "main_scene_11"};
    const char* ownGafs[] = {"aimi-kaishi.gaf", "beibei-kaishi.gaf", "SY-bingan-C+D.gaf"};
    // Without this check the null checks after leaving would also pass for a name that had never
    // been loaded.
    for (const char* t : ownTextures) {
        EXPECT_NE(textures->getTextureForKey(std::string("res_bg/main/") + t + ".png"), nullptr) << t;
    }
    for (const char* g : ownGafs) EXPECT_NE(gafs().getGafAssetForKey(std::string("res_bg/main/") + g), nullptr) << g;

    tap(centreOf(home->getBinggan()));
    // One frame is enough: the release comes as the fade begins, not when the next screen stands.
    step();
    for (const char* t : ownTextures) {
        EXPECT_EQ(textures->getTextureForKey(std::string("res_bg/main/") + t + ".png"), nullptr) << t;
    }
    for (const char* g : ownGafs) EXPECT_EQ(gafs().getGafAssetForKey(std::string("res_bg/main/") + g), nullptr) << g;
    EXPECT_NE(textures->getTextureForKey("res/common/npcArrow.png"), nullptr) << "another screen's picture stays";
    EXPECT_NE(gafs().getGafAssetForKey("res/main/tomko.gaf"), nullptr) << "another screen's animation stays";
}

TEST_F(MainSceneBgTest, ABrokenSceneFileStillLetsTheChildOn) {
    // Overridden before open(), because the scene reads its file while it is being created.
    overrideFile("res_bg/main/MainScene_bg.csb", "not a scene file");
    open();
    EXPECT_EQ(logCount("MainSceneBg: no scene file res_bg/main/MainScene_bg.csb"), 1);
    expectAReleaseAnywhereLeaves();
}

TEST_F(MainSceneBgTest, ABiscuitWithoutAnimationStillLetsTheChildOn) {
    // The JSON itself is well formed; only the animation it names does not exist.
    overrideFile("res_bg/json/main/binggan.json",
                 R"({"key": "binggan", "gafFile": "res_bg/main/gone.gaf", "size": {"w": 600, "h": 520}})");
    open();
    EXPECT_EQ(logCount("MainSceneBg: the biscuit has no animation"), 1);
    expectAReleaseAnywhereLeaves();
}

TEST_F(MainSceneBgTest, ABiscuitWithoutAnimationLeavesTheVisitorsWalking) {
    overrideFile("res_bg/json/main/binggan.json", R"({"key": "binggan", "gafFile": "res_bg/main/gone.gaf"})");
    MainSceneBg* home = open();
    // The same 8.5 s at which both visitors act with intact content, so their cycles must not
    // depend on the biscuit's.
    advance(8.5f);
    EXPECT_EQ(anim(home->getAimi()), "trigger");
    EXPECT_EQ(anim(home->getBeibei()), "trigger");
}

}  // namespace
