// The mode choice: pop-in and wobble timing, choosing a mode, the corner
// buttons and the back key, what it releases, and broken description files.
#include <gtest/gtest.h>

#include <cmath>

#include "SceneFixture.h"
#include "actors/Actor.h"
#include "scenes/ChooseScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"
#include "vl/gaf/GafObject.h"
#include "vl/media/TextureCache.h"
#include "vl/ui/Button.h"
#include "widgets/CornerButtons.h"

namespace {

using vl::test::SceneFixture;

// Shared helpers for the tests. Mode characters are looked up by node tag and corner buttons by
// the file behind their picture, and both become world-space points for the touch calls.
class ChooseSceneTest : public SceneFixture {
protected:
    // Overrides of the description or scene file must be written before this call, because the
    // scene is built from them here. The check is an EXPECT because a gtest ASSERT cannot be used
    // in a function that returns a value.
    ChooseScene* open() {
        runScene(ChooseScene::createScene());
        ChooseScene* scene = running<ChooseScene>();
        EXPECT_NE(scene, nullptr);
        return scene;
    }

    // Files in a folder searched before the content pack (a damaged copy).
    void overrideFile(const std::string& path, const std::string& text) {
        // The path has to be spelled exactly as the scene asks for it, since it is looked up
        // relative to the added folder. Files that are not overridden still come from the content
        // pack.
        tempDir().write("over/" + path, text);
        vl::FileUtils::getInstance()->addSearchPath(tempDir().path() + "over/", true);
    }

    // The centre of a mode character, in world space.
    static vl::Vec2 centreOf(const vl::Node* actorNode) {
        const auto* actor = static_cast<const Actor*>(actorNode);
        const vl::Size size = actor->getActorSize();
        // The position is the character's lower corner in its parent's space, so half the size is
        // added there and the parent does the conversion. With x 405, y 420 and size 560 the
        // centre is (685, 700). The character's own scale never enters the sum, so the point is
        // right even while it is still popping in from zero.
        return actor->getParent()->convertToWorldSpace(actor->getPosition() +
                                                       vl::Vec2{size.width * 0.5f, size.height * 0.5f});
    }
    static Actor* actorOfMode(ChooseScene* scene, int mode) {
        // The tag is the mode number, the same value as "key" in the description file. The result
        // is null when no character carries that mode, for example when its animation failed to
        // load.
        for (vl::Node* node : scene->getTouchActors()) {
            if (node->getTag() == mode) return static_cast<Actor*>(node);
        }
        return nullptr;
    }
    static vl::ui::Button* cornerButton(ChooseScene* scene, const std::string& image) {
        // Only direct children of the scene are searched, and the match is on the picture shown
        // now. The music button is therefore found as "music_on.png" only while the sound is on.
        for (vl::Node* child : scene->getChildren()) {
            auto* button = dynamic_cast<vl::ui::Button*>(child);
            if (button == nullptr) continue;
            const vl::Texture2D* texture = button->getNormalImage().getTexture();
            if (texture != nullptr &&
                vl::TextureCache::getInstance()->getTextureFilePath(texture).find(image) != std::string::npos)
                return button;
        }
        return nullptr;
    }
    static vl::Vec2 centreOfButton(const vl::ui::Button* button) {
        const vl::Size size = button->getContentSize();
        // The button itself converts here, so the point is in its own space and no position is
        // added, unlike in centreOf.
        return button->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }
};

TEST_F(ChooseSceneTest, TheDescriptionFileBuildsThreeModeCharacters) {
    ChooseScene* scene = open();
    EXPECT_EQ(scene->getCsbFile(), "res/choose/ChooseScene.csb");
    EXPECT_EQ(scene->getGafKeys(), (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(scene->getTouchActors().size(), 3u);
    ASSERT_EQ(scene->getModeNodes().size(), 3u);
    for (int mode = 0; mode < 3; ++mode) {
        Actor* actor = actorOfMode(scene, mode);
        ASSERT_NE(actor, nullptr) << mode;
        EXPECT_EQ(actor->getParent(), scene->getBtnParent());
        EXPECT_EQ(actor->getPosition(), scene->getGafDatas().at(mode).pos);
        EXPECT_EQ(actor->getActorSize(), (vl::Size{560.f, 560.f}));
        // 280 is half of 560: together with the middle anchor this centres the animation in the
        // character's touch area.
        EXPECT_EQ(actor->getGafObject()->getPosition(), (vl::Vec2{280.f, 280.f}));
        EXPECT_FLOAT_EQ(actor->getGafObject()->getAnchorPoint().x, 0.5f);
    }
    EXPECT_EQ(scene->getTextures().size(), 3u);
    EXPECT_EQ(scene->getGafFiles().size(), 3u);
}

TEST_F(ChooseSceneTest, ControlsPopInAtZeroPointThreeAndPointSixAndTheWobbleStartsAtTwoPointOne) {
    // createScene runs without a transition: its enter transition ends in
    // the frame it enters, which is the time origin here.
    ChooseScene* scene = open();
    // Copied into a vector so that the controls can be indexed in the order in which they pop in.
    const std::vector<vl::Node*> nodes(scene->getModeNodes().begin(), scene->getModeNodes().end());
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(soundCount("tan02.mp3"), 1) << "the first pops at once, with its sound";
    step();
    EXPECT_GT(nodes[0]->getScale(), 0.f);
    // One frame has already run, so this brings the clock to exactly 0.25 s, just before the
    // second control starts at 0.3 s. The next two advances lead to 0.35 s and 0.65 s, each 0.05 s
    // after a start.
    advance(0.25f - kFrame);
    EXPECT_FLOAT_EQ(nodes[1]->getScale(), 0.f);
    advance(0.1f);
    EXPECT_GT(nodes[1]->getScale(), 0.f);
    EXPECT_FLOAT_EQ(nodes[2]->getScale(), 0.f);
    EXPECT_EQ(soundCount("tan02.mp3"), 2);
    advance(0.3f);
    EXPECT_GT(nodes[2]->getScale(), 0.f);
    EXPECT_EQ(soundCount("tan02.mp3"), 3);

    advance(2.05f - 0.65f);
    for (vl::Node* node : nodes) EXPECT_NEAR(node->getScale(), 1.f, 1e-4f) << "all grown, none wobbling yet";
    // The clock goes from 2.05 s to 2.17 s, which is 0.07 s into the first wobble.
    advance(0.12f);
    EXPECT_GT(nodes[0]->getScale(), 1.01f) << "the first control wobbles first, from 2.1 s";
    EXPECT_NEAR(nodes[1]->getScale(), 1.f, 1e-4f);
    // A turn is 0.75 s of waiting and eight steps of 0.15 s; then the next control.
    advance(2.1f + 0.75f + 1.2f - 2.17f + 0.02f);
    // The clock is now at 4.07 s. The first wobble ran from 2.1 s to 3.3 s, and after 0.75 s of
    // waiting the second began at 4.05 s.
    EXPECT_NEAR(nodes[0]->getScale(), 1.f, 1e-3f) << "each turn leaves its control as it was";
    EXPECT_NEAR(nodes[0]->getRotation(), 0.f, 1e-3f);
    advance(0.75f + 0.05f);
    EXPECT_GT(nodes[1]->getScale(), 1.01f) << "then the second takes its turn";
}

// Turn starts are compared as whole frames, so even a rounding error that adds up by one frame
// over several turns would show.
TEST_F(ChooseSceneTest, WobbleTurnsComeEvery117FramesWithoutDrift) {
    // 0.75 s of waiting and eight steps of 0.15 s: 1.95 s, 117 frames a turn.
    ChooseScene* scene = open();
    const std::vector<vl::Node*> nodes(scene->getModeNodes().begin(), scene->getModeNodes().end());
    ASSERT_EQ(nodes.size(), 3u);
    std::vector<int> turnStarts;
    std::size_t turnOf = nodes.size();  // the control whose turn it is
    // 1056 frames in all. The first wobble begins at 2.1 s, about frame 126, and seven more turns
    // of 117 frames still fit, which leaves a spare one above the seven demanded below.
    for (int frame = 1; frame <= 2 * 60 + 8 * 117; ++frame) {
        step();
        if (frame < 123) continue;  // the pop-ins overshoot until 2.05 s
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            // A start is recorded only when a control other than the current one grows past its
            // normal size, so the repeated swings within one turn count once. The initial turnOf
            // matches no control, which lets the very first turn be recorded. The small margin
            // keeps float rounding from looking like a wobble.
            if (i != turnOf && nodes[i]->getScale() > 1.0001f) {
                turnStarts.push_back(frame);
                turnOf = i;
            }
        }
    }
    ASSERT_GE(turnStarts.size(), 7u);
    for (std::size_t i = 1; i < turnStarts.size(); ++i) {
        EXPECT_EQ(turnStarts[i] - turnStarts[i - 1], 117) << "turn " << i;
    }
}

TEST_F(ChooseSceneTest, ASingleControlStillWobblesEveryTurn) {
    overrideFile("res/json/choose/chooseScene.json", R"({"csb": "res/choose/ChooseScene.csb",
        "gafs": [{"key": 1, "gaf": "res/choose/ModelLine/ModelLine.gaf", "x": 1085, "y": 420,
                  "w": 560.0, "h": 560.0, "inerX": 280, "inerY": 280}]})");
    ChooseScene* scene = open();
    ASSERT_EQ(scene->getModeNodes().size(), 1u);
    vl::Node* only = scene->getModeNodes().front();
    // The sum is 1.6 s, 0.1 s into the turn that starts at 1.5 s. A single control has no later
    // pop-ins to wait for, so it starts 0.6 s earlier than the first of three. The next advance is
    // one full turn of 1.95 s and lands at the same point of the following wobble.
    advance(0.6f + 0.15f + 0.75f + 0.1f);
    EXPECT_GT(only->getScale(), 1.01f) << "first turn at 1.5 s";
    advance(1.2f + 0.75f);
    EXPECT_GT(only->getScale(), 1.01f) << "and the next turn is its own again";
}

TEST_F(ChooseSceneTest, ChoosingShapeSortingWritesTheGameStateAndOpensListThreeOnTheNextFrame) {
    // Old stars and an old stage index are planted first, as otherwise the reset to zero could not
    // be told from the starting state.
    AppData::getInstance()->updateTypeStarNum(3);
    Player::getInstance()->setCurrentStageIndex(4);
    ChooseScene* scene = open();
    clearSounds();
    tap(centreOf(actorOfMode(scene, 2)));
    EXPECT_EQ(AppData::getInstance()->getCurrentGameType(), 2);
    EXPECT_EQ(soundCount("shouyeannu.mp3"), 1);
    EXPECT_EQ(AppData::getInstance()->getStageStarNum(0), 0) << "a new run starts without the old stars";
    // The choice takes effect in stages: AppData has changed by the time the tap returns, Player
    // is checked after one step, and the loading scene after the second.
    step();
    EXPECT_EQ(Player::getInstance()->getCurrentGameType(), 2);
    EXPECT_EQ(Player::getInstance()->getCurrentStageIndex(), 0u);
    step();
    LoadingScene* loading = running<LoadingScene>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getIndex(), 0u);
    // The number in the file name is the mode plus one, so mode 2 loads type_03 and mode 1 loads
    // type_02.
    EXPECT_EQ(loading->getConfigFile(), "res/json/load/type_03.json");
}

TEST_F(ChooseSceneTest, AfterAChoiceTheControlsStandStillAndTheBackKeyDoesNothing) {
    ChooseScene* scene = open();
    // At 3 s the first control is in the middle of its wobble, which lasts from 2.1 s to 3.3 s, so
    // there is a running action for the choice to stop.
    advance(3.f);
    tap(centreOf(actorOfMode(scene, 0)));
    for (vl::Node* node : scene->getModeNodes()) EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    pressBack();
    step(2);
    EXPECT_NE(running<LoadingScene>(), nullptr);
    EXPECT_EQ(AppData::getInstance()->getCurrentGameType(), 0);
}

TEST_F(ChooseSceneTest, TwoTouchesOrATouchAndTheBackButtonInOneFrameLeaveOnce) {
    ChooseScene* scene = open();
    const vl::Vec2 line = centreOf(actorOfMode(scene, 1));
    const vl::Vec2 diff = centreOf(actorOfMode(scene, 0));
    // Both fingers are down before either is lifted, so both characters have a touch in progress.
    // Mode 1 is released first and must win over the second release and the back button.
    touchBegin(line, 1);
    touchBegin(diff, 2);
    touchEnd(line, 1);
    touchEnd(diff, 2);
    vl::ui::Button* back = cornerButton(scene, "backBtn.png");
    ASSERT_NE(back, nullptr);
    tap(centreOfButton(back), 3);
    EXPECT_EQ(AppData::getInstance()->getCurrentGameType(), 1) << "the first choice holds";
    EXPECT_EQ(log().count("ChooseScene::gotoGameScene"), 1u);
    step(2);
    LoadingScene* loading = running<LoadingScene>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getConfigFile(), "res/json/load/type_02.json");
}

TEST_F(ChooseSceneTest, TwoFingersOnAControlActOnceWithOneSound) {
    struct Case {
        const char* name;
        const char* sound;
    };
    for (const Case& c : {Case{"back button", "fanhui01.mp3"}, Case{"mode character", "shouyeannu.mp3"}}) {
        SCOPED_TRACE(c.name);
        ChooseScene* scene = open();
        clearSounds();
        vl::Vec2 at;
        // Building a std::string makes this a comparison of text. Two plain char pointers would be
        // compared by address.
        if (c.sound == std::string("fanhui01.mp3")) {
            vl::ui::Button* back = cornerButton(scene, "backBtn.png");
            ASSERT_NE(back, nullptr);
            at = centreOfButton(back);
        } else {
            at = centreOf(actorOfMode(scene, 1));
        }
        // The second finger lands 5 units to the right, still on the same control.
        tapWithTwoFingers(at, at + vl::Vec2{5.f, 0.f});
        EXPECT_TRUE(scene->isLeaving());
        EXPECT_EQ(soundCount(c.sound), 1);
        // Lets the scene change take place before the next case opens a new scene.
        step(2);
    }
}

TEST_F(ChooseSceneTest, BackButtonAndBackKeyGoHomeAtOnceAndOnlyTheButtonSounds) {
    struct Case {
        const char* name;
        bool button;
    };
    for (const Case& c : {Case{"button", true}, Case{"key", false}}) {
        SCOPED_TRACE(c.name);
        ChooseScene* scene = open();
        clearSounds();
        if (c.button) {
            vl::ui::Button* back = cornerButton(scene, "backBtn.png");
            ASSERT_NE(back, nullptr);
            tap(centreOfButton(back));
        } else {
            pressBack();
        }
        EXPECT_EQ(soundCount("fanhui01.mp3"), c.button ? 1 : 0);
        // One step is enough here, whereas a mode choice needs two before its loading scene runs.
        step();
        EXPECT_NE(running<MainScene>(), nullptr) << "home, with no transition in between";
    }
}

TEST_F(ChooseSceneTest, TheMusicToggleTwiceRestoresStateAndPicture) {
    ChooseScene* scene = open();
    vl::ui::Button* music = cornerButton(scene, "music_on.png");
    ASSERT_NE(music, nullptr);
    // Kept to compare by identity: after the second tap the button must show this same texture
    // object again. The button is looked up just once, because its picture no longer matches
    // "music_on.png" after the first tap.
    const vl::Texture2D* onPicture = music->getNormalImage().getTexture();
    tap(centreOfButton(music));
    EXPECT_TRUE(AppData::getInstance()->getMuteState());
    EXPECT_NE(music->getNormalImage().getTexture(), onPicture);
    EXPECT_EQ(vl::TextureCache::getInstance()
                      ->getTextureFilePath(music->getNormalImage().getTexture())
                      .find("music_off.png") != std::string::npos,
              true);
    tap(centreOfButton(music));
    EXPECT_FALSE(AppData::getInstance()->getMuteState());
    EXPECT_EQ(music->getNormalImage().getTexture(), onPicture);
}

TEST_F(ChooseSceneTest, DestructionReleasesTheListedTexturesAndItsCharactersEachOnce) {
    // One texture and one animation are listed twice on purpose, so releasing entry by entry would
    // show up as a double count. The third animation has no size, which must not keep it from
    // being released.
    overrideFile("res/json/choose/chooseScene.json", R"({"csb": "res/choose/ChooseScene.csb",
        "textures": [{"texture": "res/choose/choose_bg.png"}, {"texture": "res/choose/choose_bg.png"},
                     {"texture": "res/choose/choose_yun_1.png"}],
        "gafs": [{"key": 0, "gaf": "res/choose/ModelDiff/ModelDiff.gaf", "x": 405, "y": 420, "w": 560.0, "h": 560.0},
                 {"key": 0, "gaf": "res/choose/ModelDiff/ModelDiff.gaf", "x": 405, "y": 420, "w": 560.0, "h": 560.0},
                 {"key": 2, "gaf": "res/choose/ModelAdapt/ModelAdapt.gaf", "x": 1765, "y": 420}]})");
    open();
    auto* textures = vl::TextureCache::getInstance();
    auto* gafs = GafAssetCache::getInstance();
    // Proves that the unlisted cloud texture and the animation are loaded beforehand. Without this
    // the checks after the release would say nothing.
    ASSERT_NE(textures->getTextureForKey("res/choose/choose_yun_2.png"), nullptr);
    ASSERT_NE(gafs->getGafAssetForKey("res/choose/ModelDiff/ModelDiff.gaf"), nullptr);
    // Cleared after opening, so the counts below cover only what happens when the scene goes away.
    log().clear();
    runScene(vl::Scene::create());
    step();
    EXPECT_EQ(log().count("ChooseScene::releaseTxetures"), 1u);
    EXPECT_EQ(log().count("remove texture:res/choose/choose_bg.png"), 1u);
    // The bare prefix counts every removal: three entries are listed, but they name two different
    // files. The animations below add up to two in the same way.
    EXPECT_EQ(log().count("remove texture:"), 2u);
    EXPECT_EQ(log().count("gafFile:res/choose/ModelDiff/ModelDiff.gaf"), 1u);
    EXPECT_EQ(log().count("gafFile:"), 2u);
    EXPECT_EQ(textures->getTextureForKey("res/choose/choose_bg.png"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("res/choose/choose_yun_1.png"), nullptr);
    EXPECT_NE(textures->getTextureForKey("res/choose/choose_yun_2.png"), nullptr) << "not listed: kept";
    EXPECT_NE(textures->getTextureForKey("res/common/backBtn.png"), nullptr) << "shared with the map: kept";
    EXPECT_EQ(gafs->getGafAssetForKey("res/choose/ModelDiff/ModelDiff.gaf"), nullptr);
    EXPECT_EQ(gafs->getGafAssetForKey("res/choose/ModelAdapt/ModelAdapt.gaf"), nullptr);
}

TEST_F(ChooseSceneTest, ABrokenCharacterOrAMissingParentLeavesTheOtherModesReachable) {
    // Two faults at once: the scene file lacks the node that should hold the characters, and the
    // animation of mode 1 does not exist. Modes 0 and 2 must survive both.
    overrideFile("res/json/choose/chooseScene.json", R"({"csb": "res/choose/Flat.csb",
        "gafs": [{"key": 0, "gaf": "res/choose/ModelDiff/ModelDiff.gaf", "x": 405, "y": 420, "w": 560.0, "h": 560.0},
                 {"key": 1, "gaf": "res/choose/missing.gaf", "x": 1085, "y": 420, "w": 560.0, "h": 560.0},
                 {"key": 2, "gaf": "res/choose/ModelAdapt/ModelAdapt.gaf", "x": 1765, "y": 420,
                  "w": 560.0, "h": 560.0}]})");
    overrideFile("res/choose/Flat.csb", R"({"format": "vorlane-ui", "version": 1,
        "root": {"type": "Node", "name": "root", "size": [2730, 1536]}})");
    ChooseScene* scene = open();
    EXPECT_EQ(scene->getBtnParent(), nullptr);
    EXPECT_TRUE(log().contains("no \"ModelBtnPatener\""));
    EXPECT_TRUE(log().contains("res/choose/missing.gaf could not be loaded"));
    ASSERT_EQ(scene->getTouchActors().size(), 2u);
    // Without the holding node the scene itself becomes the parent, so centreOf still has a parent
    // to convert through.
    EXPECT_EQ(actorOfMode(scene, 0)->getParent(), scene) << "shown on the layer itself";
    EXPECT_EQ(scene->getGafFiles().count("res/choose/missing.gaf"), 0u);
    tap(centreOf(actorOfMode(scene, 2)));
    step(2);
    ASSERT_NE(running<LoadingScene>(), nullptr);
    EXPECT_EQ(running<LoadingScene>()->getConfigFile(), "res/json/load/type_03.json");
}

TEST_F(ChooseSceneTest, WithoutADescriptionFileTheLayerStaysEmptyAndTheBackKeyStillWorks) {
    overrideFile("res/json/choose/chooseScene.json", "{ not json");
    ChooseScene* scene = open();
    EXPECT_TRUE(log().contains("GetParseError"));
    EXPECT_TRUE(scene->getCsbFile().empty());
    // No children means no corner buttons either, which leaves the back key as the only way out
    // tested here.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    pressBack();
    step();
    EXPECT_NE(running<MainScene>(), nullptr);
}

TEST_F(ChooseSceneTest, AButtonOfTheSceneFileTakesThePlaceOfTheCharacterAndIsDisabledAfterAChoice) {
    // The button sits beside the holding node, not inside it. It stands in for the entry with key
    // 1, whose animation file is then not loaded.
    overrideFile("res/choose/Buttons.csb", R"({"format": "vorlane-ui", "version": 1,
        "root": {"type": "Node", "name": "root", "size": [2730, 1536], "children": [
          {"type": "Node", "name": "ModelBtnPatener", "size": [2730, 1536]},
          {"type": "Button", "name": "ModelLineBtn", "position": [1365, 700],
           "normal": {"file": "res/common/backBtn.png"}}]}})");
    overrideFile("res/json/choose/chooseScene.json", R"({"csb": "res/choose/Buttons.csb",
        "gafs": [{"key": 0, "gaf": "res/choose/ModelDiff/ModelDiff.gaf", "x": 405, "y": 420, "w": 560.0, "h": 560.0},
                 {"key": 1, "gaf": "res/choose/ModelLine/ModelLine.gaf", "x": 1085, "y": 420}]})");
    ChooseScene* scene = open();
    ASSERT_EQ(scene->getModeNodes().size(), 2u);
    // The mode nodes follow the order of the entries, so the last one belongs to key 1.
    auto* button = dynamic_cast<vl::ui::Button*>(scene->getModeNodes().back());
    ASSERT_NE(button, nullptr) << "the scene file's button, not a character";
    EXPECT_EQ(button->getTag(), 1);
    EXPECT_EQ(scene->getTouchActors().size(), 1u);
    EXPECT_EQ(scene->getGafFiles().count("res/choose/ModelLine/ModelLine.gaf"), 0u);
    advance(1.f);
    EXPECT_NEAR(button->getScale(), 1.f, 1e-3f) << "it pops in like the characters";
    clearSounds();
    tap(button->convertToWorldSpace({10.f, 10.f}));
    EXPECT_EQ(soundCount("shouyeannu.mp3"), 0) << "a button has no sound of its own";
    EXPECT_FALSE(button->isEnabled());
    step(2);
    ASSERT_NE(running<LoadingScene>(), nullptr);
    EXPECT_EQ(running<LoadingScene>()->getConfigFile(), "res/json/load/type_02.json");
}

TEST_F(ChooseSceneTest, CloudsDriftTwoWidthsPastTheLeftEdgeInOneHundredFiftySecondsAndComeBackElsewhere) {
    ChooseScene* scene = open();
    vl::Node* cloud = scene->findDescendantByName("choose_yun_1");
    ASSERT_NE(cloud, nullptr);
    const float x0 = cloud->getPositionX();
    const float y0 = cloud->getPositionY();
    // The cloud travels from its start to two widths left of zero, so the distance is x0 plus 2
    // widths. From x 1000 with a width of 400 that is 1800, and halfway it stands at 100.
    const float d = x0 + 2.f * cloud->getContentSize().width;
    // Half of the 150 s must give half of the distance, which holds only for an even speed.
    advance(75.f);
    EXPECT_NEAR(cloud->getPositionX(), x0 - d * 0.5f, d * 0.01f);
    EXPECT_FLOAT_EQ(cloud->getPositionY(), y0);
    advance(75.f + 0.05f);
    EXPECT_NEAR(cloud->getPositionX(), x0, d * 0.01f) << "back at its start";
    const float h = cloud->getContentSize().height;
    // The new height is not fixed, so only its range is checked: at least one cloud height away
    // from the bottom and from the top of the visible area.
    EXPECT_GE(cloud->getPositionY(), h);
    EXPECT_LE(cloud->getPositionY(), vl::Director::getInstance()->getVisibleSize().height - h);
}

TEST_F(ChooseSceneTest, EntriesWithoutPositionsSitAtZero) {
    // The first entry has x but no y, no size and no inner offset. The second has no key and is
    // dropped.
    overrideFile("res/json/choose/chooseScene.json", R"({"csb": "res/choose/ChooseScene.csb",
        "gafs": [{"key": 2, "gaf": "res/choose/ModelAdapt/ModelAdapt.gaf", "x": 100},
                 {"gaf": "res/choose/ModelLine/ModelLine.gaf"}]})");
    ChooseScene* scene = open();
    EXPECT_EQ(scene->getGafKeys(), std::vector<int>{2}) << "an entry needs a key and a file";
    const ChooseScene::_GafData& data = scene->getGafDatas().at(2);
    EXPECT_EQ(data.pos, vl::Vec2::ZERO) << "x without y counts as absent";
    EXPECT_EQ(data.iner, vl::Vec2::ZERO);
    EXPECT_EQ(data.size, vl::Size::ZERO);
}

}  // namespace
