// The corn home screen on the content pack: the field, the moles, the title
// after the third mole, the start button that stays hidden and untouchable
// until the title has passed frame 59, its click, what leaving releases, and
// broken content.
#include <gtest/gtest.h>

#include "../gaf/GafTestFiles.h"
#include "ThemedSceneFixture.h"
#include "scenes/MainSceneYm.h"
#include "vl/media/Sprite.h"
#include "vl/media/TextureCache.h"

namespace {

using vl::test::ThemedSceneFixture;

// Runs the corn home screen frame by frame and checks node positions, animation names, log lines
// and cache contents at chosen moments. The screen is a chain: the third mole's entrance brings
// the title, the title's progress brings the start button, and a tap on the button brings the mode
// choice. The tests therefore mostly wait with stepUntil for a link to appear instead of counting
// seconds. Tests of broken content shadow the file before they call open(), so the scene is built
// from the damaged copy.
class ThemedCornHomeTest : public ThemedSceneFixture {
protected:
    // A missing scene is reported with EXPECT because ASSERT cannot be used in a function that
    // returns a value, so after such a failure the caller receives null.
    MainSceneYm* open() {
        runScene(MainSceneYm::createScene());
        MainSceneYm* home = running<MainSceneYm>();
        EXPECT_NE(home, nullptr);
        return home;
    }
    // Frames until the start button has grown to full size.
    bool untilButtonGrown(MainSceneYm* home) {
        // Gives up after 15 seconds and returns false, which callers turn into a failure with
        // ASSERT_TRUE. The scale is read on each poll, so the wait ends on the first frame that
        // reaches 1.
        return stepUntil([home] { return home->getStartButton()->getScale() >= 1.f; }, 15.f);
    }
    // Looks at direct children only and keeps their order. The tests rely on that order when they
    // take the third mole as index 2.
    [[nodiscard]] static std::vector<Actor*> actorsOf(vl::Node* parent) {
        std::vector<Actor*> out;
        for (vl::Node* child : parent->getChildren()) {
            if (auto* actor = dynamic_cast<Actor*>(child)) out.push_back(actor);
        }
        return out;
    }
};

TEST_F(ThemedCornHomeTest, TheFieldTheCornAndTheMolesTakeTheirPlaces) {
    MainSceneYm* home = open();
    EXPECT_EQ(soundCount("BGM.mp3"), 1);
    vl::ui::Button* start = home->getStartButton();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getPosition(), vl::Vec2(1365.f, 768.f));
    // The button exists from the first frame but at scale 0, so it takes up no space on the screen
    // until its turn comes.
    EXPECT_FLOAT_EQ(start->getScale(), 0.f);
    EXPECT_FLOAT_EQ(start->getRotation(), 15.f);
    EXPECT_EQ(start->getLocalZOrder(), 2);

    vl::Sprite* field = nullptr;
    for (vl::Node* child : home->getChildren()) {
        // Each failed cast writes null back, so field ends as the first sprite found, or null when
        // no child is a sprite.
        if ((field = dynamic_cast<vl::Sprite*>(child)) != nullptr) break;
    }
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getPosition(), vl::Vec2(1365.f, 768.f));
    const std::vector<Actor*> inField = actorsOf(field);
    ASSERT_EQ(inField.size(), 1u) << "the corn; the title comes later";
    EXPECT_EQ(inField[0]->getGafFile(), "res_ym/main/SY-yumi.gaf");
    EXPECT_EQ(inField[0]->getPosAtNode(), vl::Vec2(0.f, 1680.f));
    EXPECT_TRUE(inField[0]->IsAnimationRunning());

    const std::vector<Actor*> moles = actorsOf(home);
    ASSERT_EQ(moles.size(), 3u);
    // The third place is measured from the right edge of the 2730 wide design: 2730 - 540 gives x
    // = 2190.
    const vl::Vec2 expected[] = {{-23.f, -151.f}, {1365.f, 0.f}, {2730.f - 540.f, -124.f}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(moles[i]->getPosition(), expected[i]) << i;
        EXPECT_EQ(moles[i]->getLocalZOrder(), 1);
        EXPECT_EQ(anim(moles[i]), "enterScene");
    }
    EXPECT_EQ(home->getTitle(), nullptr);
    // The title is null right up to this wait. It must exist as soon as the third mole is seen in
    // "standby", with no further step in between.
    ASSERT_TRUE(stepUntil([&] { return anim(moles[2]) == "standby"; }, 10.f));
    ASSERT_NE(home->getTitle(), nullptr) << "the title drops in when the third mole is up";
    EXPECT_EQ(home->getTitle()->getPosAtNode(), vl::Vec2(0.f, 1490.f));
    EXPECT_EQ(home->getTitle()->getParent(), field);
}

TEST_F(ThemedCornHomeTest, TheStartButtonWaitsForTheTitlesFrame59AndCannotBeHitBefore) {
    MainSceneYm* home = open();
    vl::ui::Button* start = home->getStartButton();
    ASSERT_TRUE(stepUntil([home] { return home->getTitle() != nullptr; }, 10.f));
    vl::GafObject* title = home->getTitle()->getGafObject();
    // The second condition ends the loop if the title stops early; otherwise a title stuck at or
    // below the frame limit would keep it running for ever.
    while (title->getCurrentFrameIndex() <= MainSceneYm::START_BUTTON_FRAME && title->isAnimationRunning()) {
        ASSERT_FLOAT_EQ(start->getScale(), 0.f) << "frame " << title->getCurrentFrameIndex();
        // Neither where it will be nor the corner where a zero-size widget would map to.
        tap({1365.f, 768.f});
        tap({20.f, 20.f});
        step();
        // The step before this gives a wrongly accepted tap the chance to start leaving, which
        // would show here as a transition.
        ASSERT_FALSE(inTransition());
    }
    // Frame 60 counts as played once it has been shown its full time.
    ASSERT_TRUE(stepUntil([start] { return start->getNumberOfRunningActions() > 0; }, 0.2f))
        << "it grows once the title is past frame 59";
    advance(0.8f);
    EXPECT_NEAR(start->getScale(), 1.f, 0.01f);
    EXPECT_NEAR(start->getRotation(), 0.f, 0.01f);
    // A second later it pulses for ever.
    advance(1.2f);
    // Two samples half a second apart must differ, which shows that the scale is still moving
    // after the growth has finished.
    const float a = start->getScale();
    advance(0.5f);
    EXPECT_NE(start->getScale(), a);
    // None of the early taps may have taken effect late: the same scene is still the running one.
    EXPECT_EQ(running<MainSceneYm>(), home);
}

TEST_F(ThemedCornHomeTest, AClickOnTheStartButtonDisablesItAndLeavesForTheModeChoice) {
    MainSceneYm* home = open();
    ASSERT_TRUE(untilButtonGrown(home));
    vl::ui::Button* start = home->getStartButton();
    EXPECT_TRUE(start->isEnabled());
    tap(centreOfButton(start));
    // Checked before any further step, so the click handler itself has to disable the button;
    // waiting for the transition to do it would fail here.
    EXPECT_FALSE(start->isEnabled()) << "disabled at once";
    step();
    EXPECT_TRUE(inTransition());
    advance(0.6f);
    EXPECT_TRUE(choosing());
}

TEST_F(ThemedCornHomeTest, LeavingReleasesExactlyItsTexturesAndAnimations) {
    vl::TextureCache* textures = vl::TextureCache::getInstance();
    GafAssetCache* cache = GafAssetCache::getInstance();
    // These two assets do not belong to the corn home. They are loaded first as a control: leaving
    // must release its own files by name, and emptying the caches would fail the last two checks.
    ASSERT_NE(textures->addImage("res/common/npcArrow.png"), nullptr);
    ASSERT_NE(cache->addGafAsset("res/main/tomko.gaf"), nullptr);
    MainSceneYm* home = open();
    ASSERT_TRUE(untilButtonGrown(home));
    const char* ownTextures[] = {"res_ym/main/main_scene_01.png", "res_ym/main/main_scene_02.png"};
    const char* ownGafs[] = {"res_ym/main/SY-biaoti.gaf", "res_ym/main/SY-yumi.gaf", "res_ym/main/SY-dishu1-C+D.gaf",
                             "res_ym/main/SY-dishu2-C+D.gaf", "res_ym/main/SY-dishu3-C+D.gaf"};
    // Proves that the keys are really in the caches before leaving. Without this a misspelt path
    // would make the null checks below pass for nothing.
    for (const char* t : ownTextures) EXPECT_NE(textures->getTextureForKey(t), nullptr) << t;
    for (const char* g : ownGafs) EXPECT_NE(cache->getGafAssetForKey(g), nullptr) << g;
    tap(centreOfButton(home->getStartButton()));
    // One step is enough, so the release belongs to the start of leaving and does not wait for the
    // transition to end.
    step();
    for (const char* t : ownTextures) EXPECT_EQ(textures->getTextureForKey(t), nullptr) << t;
    for (const char* g : ownGafs) EXPECT_EQ(cache->getGafAssetForKey(g), nullptr) << g;
    EXPECT_NE(textures->getTextureForKey("res/common/npcArrow.png"), nullptr);
    EXPECT_NE(cache->getGafAssetForKey("res/main/tomko.gaf"), nullptr);
}

TEST_F(ThemedCornHomeTest, AStartButtonWithoutItsPictureLetsAReleaseAnywhereLeave) {
    overrideFile("res_ym/main/main_scene_02.png", "not a picture");
    open();
    EXPECT_EQ(logCount("MainSceneYm: the start button has no picture; a release anywhere opens the mode choice"), 1);
    advance(0.5f);
    // This point is well away from the button's place at (1365, 768), so only the screen-wide
    // fallback can answer it.
    tap({600.f, 900.f});
    advance(0.6f);
    EXPECT_TRUE(choosing());
}

TEST_F(ThemedCornHomeTest, WithoutTheThirdMoleTheTitleAndTheButtonStillCome) {
    // The JSON itself stays readable and only the animation it names is absent, so the failure
    // comes from making the mole and not from parsing.
    overrideFile("res_ym/json/main/SY_dishu3.json", R"({"key": "SY_dishu3", "gafFile": "res_ym/main/gone.gaf"})");
    MainSceneYm* home = open();
    EXPECT_EQ(logCount("MainSceneYm: no mole from res_ym/json/main/SY_dishu3.json"), 1);
    // With no third mole there is no entrance to wait for, so the title must already be there when
    // open() returns.
    EXPECT_NE(home->getTitle(), nullptr) << "the title starts at once";
    ASSERT_TRUE(untilButtonGrown(home));
}

TEST_F(ThemedCornHomeTest, AShortTitleOrAThirdMoleWithoutItsEntranceStillBringsTheButton) {
    struct Case {
        const char* name;
        bool shortTitle;  // else: the third mole has no "enterScene"
    };
    // In this order: the mole's file stays changed for the short title, whose
    // button then depends on the title's end alone.
    for (const Case& c : {Case{"third mole without enterScene", false}, Case{"title of 30 frames", true}}) {
        SCOPED_TRACE(c.name);
        if (c.shortTitle) {
            // A title of 30 frames can never pass frame 59, so the button has to come from the
            // title's end instead.
            const auto bytes = gaftest::timeline(30.f, 30).encode();
            overrideFile("res_ym/main/SY-biaoti.gaf", std::string(bytes.begin(), bytes.end()));
        } else {
            overrideJson("res_ym/json/main/SY_dishu3.json", [](rapidjson::Document& doc) {
                rapidjson::Value& aliases = doc["sequenceAlias"];
                for (auto it = aliases.Begin(); it != aliases.End();) {
                    // Erase returns the iterator to the element after the removed one, so the loop
                    // moves on by one only when it keeps an entry. End() is read again on each
                    // pass because erasing shortens the array.
                    it = std::string((*it)["alias"].GetString()) == "enterScene" ? aliases.Erase(it) : it + 1;
                }
            });
        }
        MainSceneYm* home = open();
        ASSERT_TRUE(untilButtonGrown(home)) << "the screen leaves a way on";
        tap(centreOfButton(home->getStartButton()));
        advance(0.6f);
        EXPECT_TRUE(choosing());
    }
}

TEST_F(ThemedCornHomeTest, WithoutTheTitleTheButtonGrowsAtOnce) {
    overrideFile("res_ym/main/SY-biaoti.gaf", "not an animation");
    MainSceneYm* home = open();
    ASSERT_TRUE(stepUntil([home] { return home->getStartButton()->getNumberOfRunningActions() > 0; }, 10.f));
    // Checked after the button has begun to grow, so the title did not merely come late: the
    // button started without one.
    EXPECT_EQ(home->getTitle(), nullptr);
    ASSERT_TRUE(untilButtonGrown(home));
    tap(centreOfButton(home->getStartButton()));
    advance(0.6f);
    EXPECT_TRUE(choosing());
}

}  // namespace
