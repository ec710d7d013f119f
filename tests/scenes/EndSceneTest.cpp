// The result scene on the generated content pack: stars by level, reactions,
// the reward number, the buttons, the back key, confirm, sharing the
// screenshot, and scene files that lack parts.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "ContentPack.h"
#include "EngineFixture.h"
#include "ScopedLocale.h"
#include "actors/Actor.h"
#include "actors/GafAssetCache.h"
#include "core/AppData.h"
#include "scenes/EndScene.h"
#include "vl/base/RandomEngine.h"
#include "vl/media/Image.h"
#include "vl/media/Label.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/TextureCache.h"
#include "vl/platform/FileUtils.h"
#include "vl/platform/JniHelper.h"
#include "vl/render/GLRenderer.h"
#include "vl/render/OffscreenContext.h"
#include "vl/scene/Director.h"
#include "vl/scene/Scene.h"
#include "vl/ui/Button.h"
#include "vl/ui/CsbDocument.h"
#include "vl/ui/CsbWriter.h"
#include "widgets/DesktopShareHandlers.h"
#include "widgets/ScrollNumber.h"
#include "widgets/ShareWidget.h"

namespace {

// Jiqi comes down in 0.25 + 1.0 + 0.25 s after entering.
constexpr float kJiqiDown = 1.5f;

// Fixture for the plain result. It runs on the content pack, with the temporary folder searched
// first, so a file written there replaces the pack's own. Time is simulated by step() and
// advance(); the tests that save a picture also wait in real time. Without attachRenderer() there
// are no pixels, and a screenshot fails.
class EndSceneTest : public vl::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The temporary folder first: a test may put its own scene file there.
        if (!vl::test::ContentPack::search({tempDir().path()})) GTEST_SKIP() << "built without the content pack";
        vl::JniHelper::reset();
        DesktopShareHandlers::install();
        // AppData is a singleton that outlives a test, so the list is emptied before one stage of
        // three stars is put in. That stage gives confirm something to clear.
        AppData::getInstance()->clearTypeStarNum();
        AppData::getInstance()->updateTypeStarNum(3);
    }
    void TearDown() override {
        // The order matters. The director holds a plain pointer to the renderer, so it goes first;
        // the renderer goes while its GL context still exists; the caches follow once no scene
        // uses their content.
        vl::Director::destroyInstance();
        m_renderer.reset();
        m_context.reset();
        GafAssetCache::destroyInstance();
        vl::SpriteFrameCache::destroyInstance();
        vl::TextureCache::destroyInstance();
        vl::JniHelper::reset();
        // The stars and the level live in a singleton, so they are put back for whichever test
        // runs next.
        AppData::getInstance()->clearTypeStarNum();
        AppData::getInstance()->setGameStarLevel(0);
        EngineFixture::TearDown();
    }

    EndScene* open(int level) {
        AppData::getInstance()->setGameStarLevel(level);
        // create() returns a scene that wraps the layer under test, which is its child named
        // "EndScene". Tests work with the layer, and the director runs the wrapper. The layer
        // pointer holds until another scene is run.
        vl::Scene* scene = EndScene::create();
        auto* layer = dynamic_cast<EndScene*>(scene->getChildByName("EndScene"));
        EXPECT_NE(layer, nullptr);
        runScene(scene);
        return layer;
    }
    // A real renderer, so the screenshot has pixels.
    void attachRenderer() {
        // 682 by 384 is a quarter of the 2730 by 1536 design size. The frame, the offscreen
        // context and the renderer's surface must agree, or the picture would not have the size
        // the share test expects.
        setFrameSize(682.f, 384.f);
        m_context = vl::OffscreenContext::create(682, 384);
        // A failure here returns from this helper alone; the test that called it goes on without a
        // renderer.
        ASSERT_NE(m_context, nullptr);
        m_renderer = vl::GLRenderer::create(&vl::OffscreenContext::getProcAddress);
        ASSERT_NE(m_renderer, nullptr);
        m_renderer->setSurfaceSize(682, 384);
        // The director gets a plain pointer while the fixture keeps ownership, which is why
        // TearDown() destroys the director before m_renderer.
        vl::Director::getInstance()->setRenderer(m_renderer.get());
    }
    // A scene file of the content pack's parts, changed by `edit`.
    void writeSceneFile(const std::string& json) { tempDir().write("res/json/end/endScene.json", json); }
    // A fragment and not a whole document: the caller adds the braces and the commas around it.
    // Jiangli has no initial animation here, as it stays hidden until the reactions.
    static std::string gafs() {
        return R"("gafs": [{"key": "Aimi", "json": "res/json/end/aimi.json", "initAnim": "standby"},
                           {"key": "Beibei", "json": "res/json/end/beibei.json", "initAnim": "standby"},
                           {"key": "Jiqi", "json": "res/json/end/jiqi.json", "initAnim": "standby"},
                           {"key": "Jiangli", "json": "res/json/end/jiangli.json"}])";
    }
    // The PNG is written on a worker thread in wall-clock time: frames go on
    // until `done` holds or ten seconds have passed.
    void stepUntil(const std::function<bool()>& done) {
        // Uses the steady clock, which a change of the system time does not move. Running out of
        // time is not a failure in itself, so callers check the result after the wait.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            // Frames have to go on because the worker's completion is handed over to the main
            // loop. The short sleep gives the worker time to run between them.
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Buttons are compared with their position before the rise, since the scene file decides where
    // they start.
    static float riseOf(const vl::ui::Button* button, float before) { return button->getPositionY() - before; }
    // Gives a readable word for a missing actor, so a comparison fails with a message instead of
    // crashing on null.
    std::string anim(Actor* actor) const { return actor != nullptr ? actor->getCurAnimName() : "(none)"; }

    // Declared before the renderer, so that even without TearDown() members are destroyed in
    // reverse order and the renderer goes before its context.
    std::unique_ptr<vl::OffscreenContext> m_context;
    std::unique_ptr<vl::GLRenderer> m_renderer;
};

// The first text nests 100000 arrays. The second is a complete object followed by a NUL and a
// stray brace: a reader that stopped at the NUL would accept it and report a csb file, so the
// empty name below proves that the whole text was read.
TEST_F(EndSceneTest, AHostileSceneFileIsAParseError) {
    // Deep nesting would overflow a recursive parser; text after a NUL would be ignored.
    for (const std::string& text : {std::string(100000, '[') + std::string(100000, ']'),
                                    std::string("{\"csb\": \"res/end/EndScene.csb\"}") + std::string(1, '\0') + "{"}) {
        // Emptied on each round, or the second text could pass on the error logged for the first.
        log().clear();
        writeSceneFile(text);
        EndScene* scene = open(1);
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(log().contains("GetParseError ")) << (log().lines().empty() ? "" : log().lines()[0]);
        EXPECT_TRUE(log().contains("(res/json/end/endScene.json)"));
        EXPECT_EQ(scene->getCsbFile(), "");
    }
}

// A member of the wrong type counts as absent and says so, naming the file.
TEST_F(EndSceneTest, WrongTypesInTheSceneFileAreLogged) {
    // One scene file with one wrong member, and the message expected for it.
    struct Case {
        std::string json;
        const char* line;  // what the log line holds besides the file
    };
    // Four of the cases start from this valid member, so the wrong one after it is the only thing
    // to complain about.
    const std::string csb = R"("csb": "res/end/EndScene.csb")";
    const Case cases[] = {
        {R"({"csb": 5})", R"("csb" is not a string)"},
        {"{" + csb + R"(, "textures": {"texture": "res/end/a.png"}})", R"("textures" is not an array)"},
        {"{" + csb + R"(, "textures": ["res/end/a.png"]})", R"("textures[0]" is not an object)"},
        {"{" + csb + R"(, "gafs": [{"key": 3, "json": "res/json/end/aimi.json"}]})", R"("key" is not a string)"},
        {"{" + csb + R"(, "starData": [{"key": "star1", "startX": "10"}]})", R"("startX" is not a number)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        log().clear();
        writeSceneFile(c.json);
        // The wrong member costs no more than itself: the layer must still be created.
        ASSERT_NE(open(1), nullptr);
        // The file name and the message are looked for as one string, so a message that named
        // another file would not pass.
        EXPECT_TRUE(log().contains(std::string("res/json/end/endScene.json: ") + c.line))
            << (log().lines().empty() ? "" : log().lines()[0]);
    }
}

TEST_F(EndSceneTest, ScreenIsBuiltFromTheSceneFile) {
    EndScene* scene = open(1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getCsbFile(), "res/end/EndScene.csb");
    ASSERT_NE(scene->getJiqi(), nullptr);
    ASSERT_NE(scene->getAimi(), nullptr);
    ASSERT_NE(scene->getBeibei(), nullptr);
    ASSERT_NE(scene->getJiangli(), nullptr);
    EXPECT_EQ(scene->getJiqi()->getParent(), scene);
    EXPECT_FLOAT_EQ(scene->getJiqi()->getPositionX(), 1365.f);
    // Jiangli stands beside Aimi under the same parent. Without Aimi it goes elsewhere, as a later
    // test shows.
    EXPECT_EQ(scene->getJiangli()->getParent(), scene->getAimi()->getParent());
    EXPECT_FALSE(scene->getJiangli()->isVisible());
    EXPECT_EQ(scene->getBompActors().size(), 3u);
    for (Actor* bomp : scene->getBompActors()) {
        EXPECT_FALSE(bomp->isVisible());
        // The x is negated to check a range left of the origin: it must lie from -1860 to -820.
        // The exact spot is not fixed, so the test asks for bounds.
        EXPECT_GE(-bomp->getPositionX(), 820.f);
        EXPECT_LE(-bomp->getPositionX(), 1860.f);
        EXPECT_GE(bomp->getPositionY(), 2280.f);
        EXPECT_LE(bomp->getPositionY(), 2550.f);
    }
    EXPECT_EQ(scene->getStarDatas().size(), 3u);
    EXPECT_EQ(anim(scene->getAimi()), "standby");
    ASSERT_NE(scene->getOkButton(), nullptr);
    EXPECT_FALSE(scene->getOkButton()->isEnabled()) << "not before it has risen";
}

TEST_F(EndSceneTest, LevelTwoStarsAppearInPlaceOneAfterTheOther) {
    EndScene* scene = open(2);
    ASSERT_NE(scene, nullptr);
    // At 1.45 s Jiqi is still on its way. The next 0.1 s pass the 1.5 s mark, where the first star
    // appears.
    advance(kJiqiDown - 0.05f);
    EXPECT_TRUE(scene->getStars().empty());
    advance(0.1f);
    ASSERT_EQ(scene->getStars().size(), 1u);
    // With fewer than three stars there is no flight: the star stands on its end point from the
    // first frame and grows there.
    EXPECT_EQ(scene->getStars()[0]->getPosition(), scene->getStarDatas()[0].end);
    // Now at 2.55 s. The second star is due at 1.5 + 1.0 = 2.5 s, and the reactions at 3.5 s, so
    // Jiqi must not spit yet.
    advance(1.f);  // 0.25 s growth + 0.75 s pause
    ASSERT_EQ(scene->getStars().size(), 2u);
    EXPECT_EQ(scene->getStars()[1]->getPosition(), scene->getStarDatas()[1].end);
    EXPECT_NE(anim(scene->getJiqi()), "spit");
    advance(1.f);
    EXPECT_EQ(anim(scene->getJiqi()), "spit") << "the reactions follow the second star";
    EXPECT_TRUE(scene->getJiangli()->isVisible());
    // The repeated cheers belong to three stars, so at level two nothing may be left scheduled.
    EXPECT_FALSE(scene->isScheduled("updateStarNpcState"));
}

TEST_F(EndSceneTest, EachStarGrowsAndPausesForExactlyOneSecond) {
    // 0.25 s growth + 0.75 s pause = 60 frames from one star to the next, and
    // from the last to Jiqi's "spit".
    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        EndScene* scene = open(level);
        ASSERT_NE(scene, nullptr);
        // Level 1 gives two entries, the star and the spit, with one gap between them. Level 2
        // gives three entries and two gaps.
        std::vector<int> events;  // frames of each star and of the spit
        std::size_t stars = 0;
        // Ends as soon as the last event is in. 400 frames leave room to spare: level 2 needs
        // about 90 for Jiqi's way down and then twice 60.
        for (int frame = 1; frame <= 400 && events.size() < static_cast<std::size_t>(level) + 1; ++frame) {
            step();
            // A new star is looked for first, and the spit counts only once the full number of
            // stars is out, so one frame cannot be entered twice.
            if (scene->getStars().size() > stars) {
                stars = scene->getStars().size();
                events.push_back(frame);
            } else if (stars == static_cast<std::size_t>(level) && anim(scene->getJiqi()) == "spit") {
                events.push_back(frame);
            }
        }
        // Without this check a show that stopped early would leave fewer gaps to compare and could
        // pass.
        ASSERT_EQ(events.size(), static_cast<std::size_t>(level) + 1);
        // Whole frames are compared, so a drift of even one frame fails, where the tests that
        // advance in seconds leave some slack.
        for (std::size_t i = 1; i < events.size(); ++i) EXPECT_EQ(events[i] - events[i - 1], 60) << i;
    }
}

TEST_F(EndSceneTest, LevelThreeStarsFlyInAndTheCheersRepeat) {
    EndScene* scene = open(3);
    ASSERT_NE(scene, nullptr);
    // 0.02 s past the arrival the three stars already exist, though the later two are still
    // waiting for their delays to end.
    advance(kJiqiDown + 0.02f);
    ASSERT_EQ(scene->getStars().size(), 3u) << "all three set off at once, with their delays";
    const auto& data = scene->getStarDatas();
    // Landing times counted from Jiqi's arrival: a flight of 0.75 s after delays of 0, 0.375 and
    // 0.75 s gives 0.75, 1.125 and 1.5 s.
    const float lands[] = {0.75f, 0.375f + 0.75f, 0.75f + 0.75f};
    // The time already spent since Jiqi's arrival. The loop keeps it up to date, so that its
    // advances can be worked out from absolute landing times.
    float now = 0.02f;
    for (int i = 0; i < 3; ++i) {
        // Stops 0.05 s before the landing. For the first star that is 0.75 - 0.02 - 0.05 = 0.68 s,
        // which brings the time to 0.70 s; for the second it is 1.125 - 0.80 - 0.05 = 0.275 s.
        advance(lands[i] - now - 0.05f);
        EXPECT_NE(scene->getStars()[static_cast<std::size_t>(i)]->getPosition(), data[static_cast<std::size_t>(i)].end)
            << i;
        // Passes the landing by 0.05 s, where the star must sit exactly on its end point at full
        // size.
        advance(0.1f);
        now = lands[i] + 0.05f;
        EXPECT_EQ(scene->getStars()[static_cast<std::size_t>(i)]->getPosition(), data[static_cast<std::size_t>(i)].end)
            << i;
        EXPECT_FLOAT_EQ(scene->getStars()[static_cast<std::size_t>(i)]->getScale(), 1.f);
    }
    // The loop ends at 1.55 s, so this is 1.95 s. The reactions are due at 1.5 + 0.5 = 2.0 s and
    // have come at 2.05 s, after the next advance.
    advance(0.4f);  // 0.5 s after the third landed
    EXPECT_NE(anim(scene->getJiqi()), "spit");
    advance(0.1f);
    EXPECT_EQ(anim(scene->getJiqi()), "spit");
    // The repeat is scheduled together with the first reactions, and only with Aimi present, as a
    // later test shows.
    EXPECT_TRUE(scene->isScheduled("updateStarNpcState"));
    advance(6.f);
    EXPECT_EQ(anim(scene->getAimi()), "standby") << "settled after the first cheer";
    // About 15.5 s after the reactions, which is half a second into the repeated cheer. Its
    // sequences differ from one actor to the other.
    advance(9.5f);  // 15 s after the reactions
    EXPECT_EQ(anim(scene->getAimi()), "threeStar2");
    EXPECT_EQ(anim(scene->getJiangli()), "threeStar3");
}

TEST_F(EndSceneTest, ScoreStartsInTheRangeAndSettlesOnAThousand) {
    writeSceneFile(
        R"({"csb": "res/end/EndScene.csb", )" + gafs() +
        R"(, "starData": [{"key": "oneStar", "endX": -600, "endY": 1650, "minScore": 1500, "maxScore": 3900}]})");
    // Gathers the targets over twelve seeds, to tell a drawn value from a fixed one.
    std::set<int> targets;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Seeded before the scene is created, so a failing seed named by the trace can be run
        // again with the same draws.
        vl::RandomEngine::seed(seed);
        EndScene* scene = open(1);
        ASSERT_NE(scene, nullptr);
        // At 3.55 s: the star comes at 1.5 s, the reactions at 2.5 s and the number at 3.5 s.
        advance(kJiqiDown + 1.f + 1.05f);
        ScrollNumber* number = scene->getNumber();
        ASSERT_NE(number, nullptr);
        EXPECT_GE(number->getInitScore(), 1500);
        EXPECT_LE(number->getInitScore(), 3900);
        const int target = number->getTargetScore();
        // The start is any value from 1500 to 3900, but the number settles on a full thousand from
        // 1000 to 3000. The target can therefore lie below the start and even below the lower
        // bound.
        EXPECT_TRUE(target == 1000 || target == 2000 || target == 3000) << target;
        targets.insert(target);
        EXPECT_EQ(number->getPosition(), vl::Vec2(0.f, 1547.f));
        for (Actor* bomp : scene->getBompActors()) EXPECT_TRUE(bomp->isVisible());
        advance(5.f);
        EXPECT_FALSE(number->isScrolling());
        // Once the rolling has stopped, the digits shown must be those of the target, not a state
        // somewhere between two digits.
        EXPECT_EQ(number->getCurDigits(), number->getTargetDigits());
    }
    EXPECT_GE(targets.size(), 2u) << "the thousand is drawn, not fixed";
}

TEST_F(EndSceneTest, ButtonsRiseThenTheBackKeyConfirms) {
    EndScene* scene = open(1);
    ASSERT_NE(scene, nullptr);
    vl::ui::Button* ok = scene->getOkButton();
    vl::ui::Button* share = scene->getShareButton();
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(share, nullptr);
    const float okY = ok->getPositionY();
    const float shareY = share->getPositionY();
    // Star at 1.5 s, reactions at 2.5 s, buttons from 3.5 s; share done at 3.5 + 0.1875 + 0.55.
    advance(kJiqiDown + 1.f + 1.f + 0.1875f + 0.5f);
    // The time is 4.1875 s. The confirm button has finished its rise, while the share button,
    // which starts 0.1875 s later, needs until 4.2375 s. The back key is pressed in that gap.
    EXPECT_FLOAT_EQ(riseOf(ok, okY), 260.f) << "the file's custom property";
    pressBack();
    EXPECT_FALSE(log().contains("EndScene::okBtnClickCallback()")) << "the back key waits for the share button";
    EXPECT_EQ(AppData::getInstance()->getTypeAllStarNum() + 1, 1u);
    // Moves on to 4.2875 s, just after the share button's rise has ended. The back key works from
    // then on.
    advance(0.1f);
    EXPECT_FLOAT_EQ(riseOf(share, shareY), 260.f);
    EXPECT_TRUE(scene->isKeypadInstalled());
    EXPECT_TRUE(ok->isEnabled());
    pressBack();
    EXPECT_TRUE(log().contains("EndScene::okBtnClickCallback()"));
}

TEST_F(EndSceneTest, ConfirmClearsTheRunsStars) {
    // The list now holds 3 and 2. The next call makes the total from it, so confirm has both a
    // list and a total to clear.
    AppData::getInstance()->updateTypeStarNum(2);
    AppData::getInstance()->makeTypeAllStarNum();
    EndScene* scene = open(2);
    ASSERT_NE(scene, nullptr);
    // Well past the rise of the buttons, which for two stars ends at about 5.24 s.
    advance(8.f);
    vl::ui::Button* ok = scene->getOkButton();
    ASSERT_TRUE(ok->isEnabled());
    // The zero point of the button's own anchor space, turned into world coordinates, is the place
    // where a finger would touch it.
    tap(ok->convertToWorldSpaceAR(vl::Vec2::ZERO));
    EXPECT_TRUE(log().contains("EndScene::okBtnClickCallback()"));
    EXPECT_EQ(AppData::getInstance()->getTypeAllStarNum(), 0u);
    EXPECT_EQ(AppData::getInstance()->getStageStarNum(0), 0) << "the next run starts from an empty list";
    // Kept for comparison alone. The old scene may be gone after the change, so nothing is read
    // through this pointer.
    vl::Scene* result = vl::Director::getInstance()->getRunningScene();
    // The mode choice's pictures load first, on the caches' loader threads.
    for (int i = 0; i < 600 && vl::Director::getInstance()->getRunningScene() == result; ++i) {
        // The loaders work in real time, so frames alone would not help them. With up to 600
        // rounds of 2 ms or more, they get at least 1.2 s.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        step();
    }
    EXPECT_NE(vl::Director::getInstance()->getRunningScene(), result) << "on to the mode choice";
    // Asked of the new running scene, to be sure that the result layer was not carried over into
    // it.
    EXPECT_EQ(vl::Director::getInstance()->getRunningScene()->getChildByName("EndScene"), nullptr);
}

TEST_F(EndSceneTest, ConfirmAndShareInOneEventOnlyLeave) {
    EndScene* scene = open(1);
    ASSERT_NE(scene, nullptr);
    advance(8.f);
    // Both touches arrive in one event, before any frame could take the old scene away. The scene
    // has to refuse the second button by itself.
    tapWithTwoFingers(scene->getOkButton()->convertToWorldSpaceAR(vl::Vec2::ZERO),
                      scene->getShareButton()->convertToWorldSpaceAR(vl::Vec2::ZERO));
    EXPECT_TRUE(log().contains("EndScene::okBtnClickCallback()"));
    EXPECT_FALSE(log().contains("EndScene::shareBtnClickCallback()")) << "no panel over the leaving scene";
    EXPECT_EQ(scene->getSharePanel(), nullptr);
}

TEST_F(EndSceneTest, WithoutOkButtonAPlainOneRisesBy250) {
    // Builds a scene file with a background and a share button without a custom property, so both
    // buttons must fall back on the default rise.
    vl::ui::CsbDocument doc;
    doc.root = vl::ui::CsbNodeDef::node("root");
    doc.root.size = vl::Size{2730.f, 1536.f};
    doc.root.add(vl::ui::CsbNodeDef::node("bg"));
    doc.root.add(
        vl::ui::CsbNodeDef::button("ShareButton", vl::ui::CsbImage::file("res/end/end_share.png"), {1580.f, -110.f}));
    ASSERT_TRUE(vl::ui::CsbWriter::writeFile(doc, tempDir().write("res/end/NoOk.csb", "")));
    writeSceneFile(R"({"csb": "res/end/NoOk.csb", )" + gafs() +
                   R"(, "starData": [{"key": "oneStar", "endX": -600, "endY": 1650}, {"endX": 0, "endY": 2030}]})");
    EndScene* scene = open(2);
    ASSERT_NE(scene, nullptr);
    vl::ui::Button* ok = scene->getOkButton();
    ASSERT_NE(ok, nullptr) << "a confirm button is always there";
    EXPECT_TRUE(log().contains("no \"OkButton\""));
    const float okY = ok->getPositionY();
    const float shareY = scene->getShareButton()->getPositionY();
    // For two stars everything is over at about 5.24 s, so both positions are final here.
    advance(8.f);
    EXPECT_FLOAT_EQ(riseOf(ok, okY), 250.f);
    EXPECT_FLOAT_EQ(riseOf(scene->getShareButton(), shareY), 250.f);
    // The button the scene makes for itself must rise far enough to be reached, or there would be
    // no way on by touch.
    EXPECT_GT(ok->convertToWorldSpaceAR(vl::Vec2::ZERO).y, 0.f) << "on the screen";
    // The entry for level two has no "minScore" or "maxScore". The scene then leaves the number
    // out and must still bring the buttons.
    EXPECT_EQ(scene->getNumber(), nullptr) << "no range for the level: no number";
    tap(ok->convertToWorldSpaceAR(vl::Vec2::ZERO));
    EXPECT_TRUE(log().contains("EndScene::okBtnClickCallback()"));
}

TEST_F(EndSceneTest, WithoutShareButtonOrAimiTheBackKeyComesWithConfirm) {
    // A scene file with a confirm button and no share button. The gafs leave Aimi out too, so the
    // two gaps are tested together.
    vl::ui::CsbDocument doc;
    doc.root = vl::ui::CsbNodeDef::node("root");
    doc.root.size = vl::Size{2730.f, 1536.f};
    doc.root.add(vl::ui::CsbNodeDef::node("bg"));
    auto ok = vl::ui::CsbNodeDef::button("OkButton", vl::ui::CsbImage::file("res/end/end_ok.png"), {1365.f, -110.f});
    // The height of the rise is written as text in the file. 300 differs from both the default 250
    // and the pack's 260, so the check below shows that this value was read.
    ok.customProperty = "300";
    doc.root.add(ok);
    ASSERT_TRUE(vl::ui::CsbWriter::writeFile(doc, tempDir().write("res/end/NoShare.csb", "")));
    writeSceneFile(R"({"csb": "res/end/NoShare.csb",
                       "gafs": [{"key": "Jiqi", "json": "res/json/end/jiqi.json", "initAnim": "standby"},
                                {"key": "Jiangli", "json": "res/json/end/jiangli.json"}],
                       "starData": [{"key": "oneStar", "endX": -600, "endY": 1650, "minScore": 1000, "maxScore": 2999}]})");
    EndScene* scene = open(1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getAimi(), nullptr);
    ASSERT_NE(scene->getJiangli(), nullptr) << "Jiangli stands on \"bg\" without Aimi";
    // Aimi's parent cannot be used here, so the background node takes its place.
    EXPECT_EQ(scene->getJiangli()->getParent(), scene->getSceneRoot()->findDescendantByName("bg"));
    EXPECT_EQ(scene->getShareButton(), nullptr);
    const float okY = scene->getOkButton()->getPositionY();
    // At 2.6 s, just after the reactions at 2.5 s.
    advance(kJiqiDown + 1.f + 0.1f);  // the reactions
    EXPECT_FALSE(scene->getJiangli()->isVisible()) << "Jiangli comes only with Aimi";
    // At 3.8 s the confirm button, which set off at 3.5 s, has not arrived. The keypad must not be
    // there before it.
    advance(1.f + 0.2f);  // the confirm button is still rising
    EXPECT_FALSE(scene->isKeypadInstalled());
    // At 4.3 s the rise is over. With no share button to wait for, the confirm button's arrival is
    // what turns the back key on.
    advance(0.5f);
    EXPECT_FLOAT_EQ(riseOf(scene->getOkButton(), okY), 300.f);
    EXPECT_TRUE(scene->isKeypadInstalled());
    pressBack();
    EXPECT_TRUE(log().contains("EndScene::okBtnClickCallback()"));
}

TEST_F(EndSceneTest, WithoutAimiJiangliStaysHiddenAndTheThreeStarCheersDoNotRepeat) {
    // Complete star data for three levels but no Aimi, so a missing range or a missing flight path
    // cannot be the reason for what the test sees.
    writeSceneFile(R"({"csb": "res/end/EndScene.csb",
        "gafs": [{"key": "Beibei", "json": "res/json/end/beibei.json", "initAnim": "standby"},
                 {"key": "Jiqi", "json": "res/json/end/jiqi.json", "initAnim": "standby"},
                 {"key": "Jiangli", "json": "res/json/end/jiangli.json"},
                 {"key": "Xingxing", "gaf": "res/end/Xingxing/Xingxing.gaf"}],
        "starData": [{"key": "oneStar", "startX": 0, "startY": 1300, "endX": -600, "endY": 1650,
                      "controlX": -500, "controlY": 2100, "minScore": 1000, "maxScore": 2999},
                     {"key": "twoStar", "startX": 0, "startY": 1300, "endX": 0, "endY": 2030,
                      "controlX": 200, "controlY": 2400, "minScore": 3000, "maxScore": 5999},
                     {"key": "threeStar", "startX": 0, "startY": 1300, "endX": 600, "endY": 1650,
                      "controlX": 500, "controlY": 2100, "minScore": 6000, "maxScore": 9999}]})");
    for (const int level : {1, 3}) {
        SCOPED_TRACE(level);
        EndScene* scene = open(level);
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->getAimi(), nullptr);
        ASSERT_NE(scene->getJiangli(), nullptr);
        // 4.5 s is late enough for both levels: with one star the reactions come at 2.5 s, with
        // three at 1.5 + 1.5 + 0.5 = 3.5 s.
        advance(kJiqiDown + 3.f);
        EXPECT_EQ(anim(scene->getJiqi()), "spit") << "the reactions have come";
        EXPECT_FALSE(scene->getJiangli()->isVisible());
        // At level three this would be scheduled if Aimi were there, so it is the missing actor
        // that holds the repeat back.
        EXPECT_FALSE(scene->isScheduled("updateStarNpcState"));
    }
}

TEST_F(EndSceneTest, LeavingReleasesTexturesAndAnimations) {
    EndScene* scene = open(3);
    ASSERT_NE(scene, nullptr);
    advance(8.f);
    // A copy, because the layer and its own set are gone once the empty scene runs. It is taken
    // late, so it also holds the files loaded during the show.
    const std::set<std::string> gafFiles = scene->getGafFiles();
    EXPECT_TRUE(gafFiles.count("res/end/JS-jiqi/JS-jiqi.gaf"));
    EXPECT_TRUE(gafFiles.count("res/end/Xingxing/Xingxing.gaf")) << "the effects made on the way are counted too";
    runScene(vl::Scene::create());
    step();
    // Exactly once: a second release on the way out would show as a count of 2.
    EXPECT_EQ(log().count("EndScene::releaseTxetures"), 1u);
    EXPECT_TRUE(log().contains("remove texture:res/end/end_bg.png"));
    // Both halves are needed: the log line shows that the scene asked for the release, and the
    // cache lookup shows that the animation has really gone.
    for (const std::string& file : gafFiles) {
        EXPECT_TRUE(log().contains("gafFile:" + file)) << file;
        EXPECT_EQ(GafAssetCache::getInstance()->getGafAssetForKey(file), nullptr) << file;
    }
}

// One case for the parameterised test. A null json writes nothing, so the pack's own scene file is
// used; an empty string writes an empty file that hides the pack's.
struct BrokenFile {
    const char* name;
    const char* json;  // the scene file; "" for none at all
    int level;
};
// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct instead of its name.
void PrintTo(const BrokenFile& c, std::ostream* os) { *os << c.name; }

// Takes the set-up and the helpers from EndSceneTest and adds the parameter. No state of its own
// is needed.
class EndSceneBrokenTest : public EndSceneTest, public ::testing::WithParamInterface<BrokenFile> {};

// Whatever is missing, the back key ends up confirming.
TEST_P(EndSceneBrokenTest, TheBackKeyAlwaysLeads) {
    const BrokenFile& c = GetParam();
    // Compared with null and not with an empty string, since the empty file is a case of its own.
    if (c.json != nullptr) writeSceneFile(c.json);
    EndScene* scene = open(c.level);
    ASSERT_NE(scene, nullptr);
    // Longer than the longest regular show, which for three stars brings the buttons up by about
    // 5.24 s. A case may take a shorter path but must not take a longer one.
    advance(10.f);
    EXPECT_TRUE(scene->isKeypadInstalled());
    pressBack();
    EXPECT_TRUE(log().contains("EndScene::okBtnClickCallback()"));
}

// Covers unreadable files, files that lack parts, and levels outside 1 to 3 on the intact file.
// "shortStarData" has one entry where level two needs two. The lambda turns the names into parts
// of the test names, so they must be unique and hold nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, EndSceneBrokenTest,
    ::testing::Values(
        BrokenFile{"noFile", "", 1}, BrokenFile{"notJson", "{csb", 1}, BrokenFile{"noCsb", R"({"gafs": []})", 2},
        BrokenFile{"noJiqi", R"({"csb": "res/end/EndScene.csb", "starData": [{"key": "oneStar"}]})", 1},
        BrokenFile{"noStarData",
                   R"({"csb": "res/end/EndScene.csb", "gafs": [{"key": "Jiqi", "json": "res/json/end/jiqi.json"}]})",
                   3},
        BrokenFile{"shortStarData",
                   R"({"csb": "res/end/EndScene.csb", "gafs": [{"key": "Jiqi", "json": "res/json/end/jiqi.json"}],
                     "starData": [{"key": "twoStar", "endX": 10, "endY": 20, "minScore": 3000, "maxScore": 3999}]})",
                   2},
        BrokenFile{"levelZero", nullptr, 0}, BrokenFile{"levelFive", nullptr, 5}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(EndSceneTest, LevelOutsideOneToThreeShowsTheNearest) {
    for (const int level : {0, 7}) {
        SCOPED_TRACE(level);
        EndScene* scene = open(level);
        ASSERT_NE(scene, nullptr);
        advance(8.f);
        // Level 0 is raised to 1 and level 7 lowered to 3, so the scene shows one star or three.
        EXPECT_EQ(scene->getStars().size(), level < 1 ? 1u : 3u);
        EXPECT_NE(scene->getNumber(), nullptr);
        EXPECT_TRUE(scene->getOkButton()->isEnabled());
    }
}

TEST_F(EndSceneTest, HeadlessScreenshotFailsWithoutAShareAndTheLayerStaysWhole) {
    EndScene* scene = open(1);
    ASSERT_NE(scene, nullptr);
    advance(8.f);
    // No renderer is attached in this test, so the picture cannot be taken. The failure has to
    // travel through the same outcome report as a success.
    scene->share(1);
    // The layer is scaled for the picture. It must be back at full size even though taking the
    // picture failed.
    EXPECT_FLOAT_EQ(scene->getScale(), 1.f);
    advance(0.5f);
    EXPECT_TRUE(log().contains("the screenshot could not be saved, nothing is shared"));
    EXPECT_TRUE(log().contains("share outcome: channel 1 failed"));
    // A failed picture must stop before the platform call, or the platform would be handed a path
    // with no file behind it.
    EXPECT_TRUE(vl::JniHelper::getRecordedCalls().empty());
    EXPECT_FLOAT_EQ(scene->getScale(), 1.f);
    // The one child left is the result layer itself.
    EXPECT_EQ(vl::Director::getInstance()->getRunningScene()->getChildrenCount(), 1u) << "the white layer went";
}

TEST_F(EndSceneTest, ShareSavesAQuarterScreenshotAndHandsItOver) {
    // Comes before open(), so the scene is built and drawn at the small frame size from the start.
    attachRenderer();
    EndScene* scene = open(3);
    ASSERT_NE(scene, nullptr);
    // By now the number has come at 4.5 s and has had over five seconds to settle, so a share
    // takes its picture without waiting for the score.
    advance(10.f);
    const std::string path = vl::FileUtils::getInstance()->getWritablePath() + "screenshot.png";
    // A channel number, the platform method it must reach and the arguments to expect. Channels 1
    // and 2 hand over the path of the picture, while channel 3 hands over a text.
    struct Case {
        int index;
        const char* method;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {1, "sendMsgToWxTimeLine", {path}}, {2, "sendMsgToWxSession", {path}}, {3, "sendMsgToWeibo", {"Vorlane"}}};
    // Copied before the first share, because the layer's anchor is changed while the picture is
    // taken.
    const vl::Vec2 anchor = scene->getAnchorPoint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Emptied for each channel, so that the wait below ends on this channel's call and not on
        // the one before.
        vl::JniHelper::clearRecordedCalls();
        scene->share(c.index);
        EXPECT_FLOAT_EQ(scene->getScale(), 1.f);
        EXPECT_EQ(scene->getAnchorPoint(), anchor) << "put back at once";
        stepUntil([] { return !vl::JniHelper::getRecordedCalls().empty(); });
        // Guards the back() below, which must not be called on an empty list when the wait ran out
        // of time.
        ASSERT_FALSE(vl::JniHelper::getRecordedCalls().empty()) << "the save's completion came";
        const vl::JniCall& call = vl::JniHelper::getRecordedCalls().back();
        EXPECT_EQ(call.methodName, c.method);
        EXPECT_EQ(call.args, c.args);
    }
    // QQ has no call on any platform: no picture is taken for it.
    log().clear();
    // The refusal comes within the call itself, so no frames are needed before the log is read.
    scene->share(0);
    EXPECT_TRUE(log().contains("share outcome: channel 0 not available"));
    EXPECT_FALSE(log().contains("taking the picture"));

    const auto image = vl::Image::fromPngFile(path);
    ASSERT_TRUE(image.has_value());
    // The frame set by attachRenderer(), which is a quarter of the design size in each direction.
    EXPECT_EQ(image->getWidth(), 682);
    EXPECT_EQ(image->getHeight(), 384);
    // Looks at every eighth pixel in both directions, 86 columns by 48 rows or 4128 samples. That
    // is enough to tell a drawn screen from a plain one without reading the whole picture.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 384; y += 8)
        for (int x = 0; x < 682; x += 8) colours.insert(image->getPixelRgba(x, y));
    EXPECT_GT(colours.size(), 50u) << "a picture of the result, not a blank";
    // The handler numbers its files, and this is the first timeline share in this test's folder.
    EXPECT_TRUE(std::filesystem::exists(DesktopShareHandlers::sharesFolder() + "timeline-001.png"));
}

TEST_F(EndSceneTest, ShareFinishingAfterTheSceneWentIsHarmless) {
    attachRenderer();
    EndScene* scene = open(1);
    ASSERT_NE(scene, nullptr);
    advance(8.f);
    scene->share(1);
    // The score has settled by now, so the two shares start independently. While it still rolls, a
    // later choice replaces the earlier one instead, as another test shows.
    scene->share(2);  // overlapping saves
    vl::Scene* next = vl::Scene::create();
    // The layer goes while the saves may still be running, so their completion must not touch it.
    runScene(next);
    // Waits for both calls, since the saves may end on different frames.
    stepUntil([] { return vl::JniHelper::getRecordedCalls().size() >= 2; });
    EXPECT_EQ(vl::JniHelper::getRecordedCalls().size(), 2u) << "both shares still went out";
    EXPECT_EQ(vl::Director::getInstance()->getRunningScene(), next);
    // The new scene was created empty, so any child here would have been added by a late
    // completion.
    EXPECT_EQ(next->getChildrenCount(), 0u) << "nothing of the old screen lingers";
}

TEST_F(EndSceneTest, ShareButtonOpensThePanel) {
    EndScene* scene = open(1);
    ASSERT_NE(scene, nullptr);
    advance(8.f);
    vl::ui::Button* share = scene->getShareButton();
    tap(share->convertToWorldSpaceAR(vl::Vec2::ZERO));
    EXPECT_TRUE(log().contains("EndScene::shareBtnClickCallback()"));
    // The panel is looked for one frame after the tap.
    step();
    vl::Scene* running = vl::Director::getInstance()->getRunningScene();
    ShareWidget* panel = nullptr;
    // The panel is a child of the running scene and so a sibling of the layer, which is why the
    // z-orders of the two can be compared below.
    for (vl::Node* child : running->getChildren()) {
        if (auto* p = dynamic_cast<ShareWidget*>(child)) panel = p;
    }
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->getLocalZOrder(), scene->getLocalZOrder());
    // The same spot as before. The log still counts one call, so the touch ended at the panel and
    // did not reach the button underneath.
    tap(share->convertToWorldSpaceAR(vl::Vec2::ZERO));
    EXPECT_EQ(log().count("EndScene::shareBtnClickCallback()"), 1u) << "the panel takes the touch";
}

TEST_F(EndSceneTest, ASharedPictureIsTakenOnceTheScoreHasSettled) {
    attachRenderer();
    EndScene* scene = open(3);
    ASSERT_NE(scene, nullptr);
    // Stops on the first frame where the share button can be used. A fixed advance could let the
    // score settle first, and there would be nothing to wait for.
    stepUntil([scene] { return scene->getShareButton()->isEnabled(); });
    ScrollNumber* number = scene->getNumber();
    ASSERT_NE(number, nullptr);
    // A precondition for the rest: with a settled score the picture would be taken at once and the
    // waiting would not be tested.
    ASSERT_TRUE(number->isScrolling()) << "the share button is up while the score still rolls";
    scene->share(2);
    // Replaces the waiting choice of channel 2, so one picture for channel 1 is expected and no
    // outcome for the other.
    scene->share(1);  // the latest choice counts
    EXPECT_FALSE(log().contains("taking the picture"));
    bool settledAtPicture = false;
    // Goes frame by frame for at most 600 frames, ten seconds of simulated time, so that the
    // number can be read on the very frame the picture is taken.
    for (int frame = 0; frame < 600 && !log().contains("taking the picture"); ++frame) {
        step();
        if (log().contains("taking the picture")) {
            // Stays false if the picture does not come within those frames, so the check below
            // covers a missing picture as well.
            settledAtPicture = !number->isScrolling() && number->getCurDigits() == number->getTargetDigits();
        }
    }
    EXPECT_TRUE(settledAtPicture) << "the picture shows the whole thousand the score settled on";
    EXPECT_EQ(log().count("taking the picture"), 1u);
    EXPECT_TRUE(log().contains("taking the picture for channel 1"));
    // Taking the picture is tied to the frames, but saving it runs on a worker, so this part waits
    // in real time.
    stepUntil([this] { return log().contains("share outcome"); });
    EXPECT_TRUE(log().contains("share outcome: channel 1 saved"));
}

TEST_F(EndSceneTest, ThePanelOffersWhatThisPlatformReachesAndShowsTheOutcome) {
    // The label's text depends on the language, and the check below expects the English word. The
    // locale is held until the test ends.
    vl::test::ScopedLocale locale("en_US.UTF-8");
    attachRenderer();
    EndScene* scene = open(1);
    ASSERT_NE(scene, nullptr);
    advance(9.f);
    // Called directly, since another test covers the touch.
    scene->shareBtnClickCallback();
    // Gives the panel time to come in, so its buttons are in place before one is tapped.
    advance(2.f);
    ShareWidget* panel = scene->getSharePanel();
    ASSERT_NE(panel, nullptr);
    std::vector<int> offered;
    // A button's tag is the channel number that share() takes, so the list shows which channels
    // can be chosen here.
    for (const Actor* button : panel->getShareButtons()) offered.push_back(button->getTag());
    EXPECT_EQ(offered, (std::vector<int>{1, 2, 3})) << "the desktop keeps three kinds of share, QQ none";
    tap(panel->getShareButtons()[0]->convertToWorldSpaceAR(vl::Vec2::ZERO));
    // The label appears only after the picture has been saved and the outcome reported, so this
    // waits in real time as well.
    stepUntil([panel] { return panel->getOutcomeLabel() != nullptr; });
    ASSERT_NE(panel->getOutcomeLabel(), nullptr);
    EXPECT_EQ(panel->getOutcomeLabel()->getString(), "Saved");
    // The first button carries tag 1, the timeline channel, so this file shows that the tap
    // reached that channel.
    EXPECT_TRUE(std::filesystem::exists(DesktopShareHandlers::sharesFolder() + "timeline-001.png"));
}

}  // namespace
