// The stage scene on the content pack: time shares, the clock and the
// countdown, the gauge, the star table, the analytics level events, the
// corner buttons and the back key, the release of the mode's assets, stage
// records that can't be played, and whole stages played by touches.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "StagePlayFixture.h"
#include "rounds/_ElementLineUnit.h"
#include "scenes/ChooseScene.h"
#include "scenes/SelStageScene.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/TextureCache.h"
#include "vl/physics/PhysicsWorld.h"
#include "vl/scene/Layer.h"
#include "vl/ui/Button.h"
#include "vl/ui/ImageView.h"
#include "widgets/CornerButtons.h"

namespace {

using vl::test::StagePlayFixture;

// Builds dif stages from text and plays them by touch on behalf of the suites below. The helpers
// ask scene() and round() anew at each call, so after openDif() or enterStage() they act on the
// stage opened last.
class StageSceneTest : public StagePlayFixture {
protected:
    // The base set-up has to come first. The one test that wants the demonstration turns it on
    // again with resetShowOperate().
    void SetUp() override {
        StagePlayFixture::SetUp();
        skipDemonstrations();
    }
    // The limit is pasted into the record as text and covers the whole stage, so "90" over 3
    // rounds means 30 s each; it may also be a fraction, empty or negative. The stage index counts
    // from 0: 2 is logged as level "00-03". The counts 3 + 1 match the four positions of row(4).
    StageScene* openDif(int rounds, const std::string& limit, int stage = 0) {
        return openStage(
            writeStage("dif.json", difStage(rounds, limit, "[[3, 1], [4], [], []]", "[" + row(4) + "]", stage)));
    }
    // Looks the view up by its tag at each call, so the result is the one in the layer now, or
    // null once it has been removed.
    [[nodiscard]] vl::ui::ImageView* hint() const {
        return dynamic_cast<vl::ui::ImageView*>(scene()->getHintLayer()->getChildByTag(StageScene::kHintTag));
    }
    // The digits the countdown shows from now until the round's time is out,
    // with the round time at which each appeared.
    std::vector<std::pair<std::string, int>> watchCountdown(float seconds) {
        std::vector<std::pair<std::string, int>> shown;
        std::string last;
        // Holds the view found at the start, so its texture name can still be read after the scene
        // takes it out of the layer.
        vl::RefPtr<vl::ui::ImageView> view(hint());
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            step();
            // A digit stays up for many frames; only a change of texture name makes an entry. An
            // empty name is remembered but not listed.
            if (view && view->getTextureName() != last) {
                last = view->getTextureName();
                // The clock moves in frame steps, so the time is rounded to the nearest whole
                // second before it is compared.
                if (!last.empty()) shown.emplace_back(last, static_cast<int>(std::lround(scene()->getRoundTime())));
            }
            // Tested after the sample, so that the 0 that appears in the very frame the time runs
            // out is still listed.
            if (scene()->isOverTime()) break;
        }
        return shown;
    }
    // The two corner buttons are told apart by their anchor: x is 0 for the back button and
    // something else for the music button. Only direct children of the scene are searched.
    [[nodiscard]] vl::ui::Button* cornerButton(bool back) const {
        for (vl::Node* child : scene()->getChildren()) {
            auto* button = dynamic_cast<vl::ui::Button*>(child);
            if (button != nullptr && (button->getAnchorPoint().x == 0.f) == back) return button;
        }
        return nullptr;
    }
    // Whether the running scene is the mode choice scene.
    static bool choiceShown() {
        vl::Scene* running = vl::Director::getInstance()->getRunningScene();
        if (running == nullptr) return false;
        // ChooseScene is looked for among the children of the running scene, not as the running
        // scene itself.
        for (vl::Node* child : running->getChildren()) {
            if (dynamic_cast<ChooseScene*>(child) != nullptr) return true;
        }
        return false;
    }
    // The bounding box is in the parent's coordinates, so the parent converts its middle to world
    // space. The node must therefore have a parent.
    void tapNode(vl::Node* node) {
        const vl::Rect box = node->getBoundingBox();
        tap(node->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()}));
    }
    // Answers every round of the running stage with the odd element.
    void playCleanStage() {
        while (!scene()->isStageEnded()) {
            // A failed ASSERT leaves only this helper, which also keeps the loop from running
            // forever; the calling test goes on to its own checks.
            ASSERT_TRUE(waitUntilPlayable(12.f));
            RoundDif* r = round();
            // The odd element is the last one of the round, for example index 3 of the four that
            // openDif() sets up.
            tap(centreOf(r, static_cast<std::size_t>(r->getElementCount() - 1)));
            ASSERT_TRUE(r->isAnswerRight());
            // Waits until the round is replaced or the stage is over; otherwise the next pass
            // could tap the round just answered.
            ASSERT_TRUE(stepUntil([&] { return scene()->isStageEnded() || scene()->getCurRound() != r; }, 10.f));
        }
    }
};

// The time share is 90 / 3 = 30 s. The gauge climbs 223 for each of three rounds, 669 in all,
// which takes its actor from -670 to -1.
TEST_F(StageSceneTest, NinetySecondsOverThreeRoundsGiveThirtyEachAndAGaugeStepOf223) {
    openDif(3, "90");
    EXPECT_FLOAT_EQ(scene()->getRoundLimitTime(), 30.f);
    EXPECT_FLOAT_EQ(scene()->getProgressStep(), 223.f);
    ASSERT_NE(scene()->getPhysicsWorld(), nullptr);
    EXPECT_FLOAT_EQ(scene()->getPhysicsWorld()->getGravity().y, -500.f);
    ASSERT_NE(scene()->getFactorLayer(), nullptr);
    EXPECT_EQ(round()->getParent(), scene()->getFactorLayer());
    Actor* tomko = scene()->getProgressActor();
    ASSERT_NE(tomko, nullptr);
    EXPECT_FLOAT_EQ(tomko->getPosition().y, -670.f);

    const float start = tomko->getPosition().y;
    playCleanStage();
    // Gives the gauge's last climb time to finish before the position is read.
    advance(2.1f);
    EXPECT_NEAR(tomko->getPosition().y, start + 669.f, 0.05f);
    EXPECT_EQ(AppData::getInstance()->getStageStarNum(0), 3);
    EXPECT_EQ(analytics("finishLevel", "00-01"), 1);
}

// One run of the countdown: the digit textures expected, each with the whole second at which it
// appears, and the second at which the round ends.
struct CountdownCase {
    const char* name;
    const char* limit;  // the whole stage, one round
    std::vector<std::pair<std::string, int>> digits;
    int endsAt;
};
// GoogleTest finds this by the argument's type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.name; }

class StageCountdownTest : public StageSceneTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(StageCountdownTest, ShowsTheLastFiveSecondsThenZeroAndEndsTheRound) {
    const CountdownCase& c = GetParam();
    openDif(1, c.limit);
    // Drops the sounds of the opening, so that the count below holds only those of the countdown.
    m_audio->clearEvents();
    scene()->beganTimeSchedule();  // the round would start it after its rise
    // Watches one second longer than needed, so a round that ends late is reported by the time
    // check and not cut off.
    const auto shown = watchCountdown(static_cast<float>(c.endsAt) + 1.f);
    EXPECT_EQ(shown, c.digits);
    EXPECT_TRUE(scene()->isOverTime());
    EXPECT_EQ(static_cast<int>(std::lround(scene()->getRoundTime())), c.endsAt);
    // One sound for each digit: six for the 30 s limit, four for 3.5 s.
    EXPECT_EQ(plays("miao.mp3"), static_cast<int>(c.digits.size()));
    EXPECT_FALSE(scene()->isClockRunning());
    // The round was ended: faces sulk, touch is off, the fly-away follows.
    EXPECT_TRUE(round()->isAnswered());
    // The end is only scheduled at this point; the round is still there to be examined.
    EXPECT_TRUE(round()->isScheduled("delayEnd"));
    advance(0.3f);
    EXPECT_EQ(hint(), nullptr) << "the 0 fades and goes";
}

// With 30 s, the 5 comes at second 25 and the 0 at second 30. With 3.5 s, the time left after each
// whole second is rounded up: 2.5 shows 3, 1.5 shows 2, 0.5 shows 1, and the 0 comes at second 4,
// so the round lasts half a second longer than its limit.
INSTANTIATE_TEST_SUITE_P(
    Limits, StageCountdownTest,
    ::testing::Values(
        CountdownCase{"thirtySeconds",
                      "30",
                      {{"5.png", 25}, {"4.png", 26}, {"3.png", 27}, {"2.png", 28}, {"1.png", 29}, {"0.png", 30}},
                      30},
        CountdownCase{"threeAndAHalf", "3.5", {{"3.png", 1}, {"2.png", 2}, {"1.png", 3}, {"0.png", 4}}, 4}),
    [](const ::testing::TestParamInfo<CountdownCase>& p) { return std::string(p.param.name); });

// Two clocks would read about 6 after three seconds, and a clock that was still running after the
// stop would read about 5.
TEST_F(StageSceneTest, TheClockRunsOnceAndStopsForGood) {
    openDif(2, "40");
    scene()->beganTimeSchedule();
    scene()->beganTimeSchedule();
    advance(3.05f);
    EXPECT_NEAR(scene()->getRoundTime(), 3.f, 0.1f) << "a second start adds no second clock";
    scene()->stopScheduleUpdate();
    advance(2.f);
    EXPECT_NEAR(scene()->getRoundTime(), 3.f, 0.1f);
    EXPECT_FALSE(scene()->isClockRunning());
}

TEST_F(StageSceneTest, ADigitFadingOutDoesNotTakeTheNextRoundsDigitWithIt) {
    openDif(2, "40");
    // Puts a digit up directly, without waiting for the last five seconds of the round.
    scene()->updateTimeHintImageView(3);
    // The reference keeps the old view alive after its removal. Its address can't be reused for
    // the new view, so comparing the pointers is meaningful, and its parent can still be asked
    // for.
    const vl::RefPtr<vl::ui::ImageView> old(hint());
    ASSERT_TRUE(old);
    scene()->stopScheduleUpdate();  // starts the 0.2 s fade and removal
    scene()->roundCompleteCB();     // the next round's view at once
    vl::ui::ImageView* fresh = hint();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old.get());
    EXPECT_EQ(old->getParent(), nullptr);
    // Longer than the 0.2 s fade, so a removal that looked the view up by tag would by now have
    // taken the new one.
    advance(0.5f);
    EXPECT_EQ(hint(), fresh);
    EXPECT_EQ(scene()->getHintLayer()->getChildrenCount(), 1u);
}

struct StarCase {
    int type;
    int errors;
    int stars;
};
void PrintTo(const StarCase& c, std::ostream* os) { *os << "type " << c.type << " errors " << c.errors; }

class StageStarTest : public StageSceneTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StageStarTest, StarsFollowTheTypesTable) {
    const StarCase& c = GetParam();
    // Set before the scene is made, because the chosen type and not the file's typeIndex decides
    // the mode.
    AppData::getInstance()->setCurrentGameType(c.type);  // the mode chosen, as a run does
    StageData* data = writeStage("stars.json", R"({"typeIndex": )" + std::to_string(c.type) +
                                                   R"(, "stageIndex": 1, "roundNum": 1, "passStageLimitTime": 30})");
    StageScene* s = StageScene::createSceneWithStageData(data);
    ASSERT_NE(s, nullptr);
    // This scene is never run, so the test holds its own reference to it while the errors are
    // counted.
    vl::RefPtr<StageScene> keep(s);
    for (int i = 0; i < c.errors; ++i) s->updateAnswerErrorTimes();
    EXPECT_EQ(s->countStarNum(), c.stars);
}

// The cases sit at the edges of the table. Type 0 falls to 2 stars at 1 error, to 1 at 2 and to 0
// at 4. Type 1 keeps 2 stars up to 3 errors and still has 1 at 20. Type 2 keeps 2 up to 5 errors.
// Type 3 has no stars even without an error.
INSTANTIATE_TEST_SUITE_P(Table, StageStarTest,
                         ::testing::Values(StarCase{0, 0, 3}, StarCase{0, 1, 2}, StarCase{0, 2, 1}, StarCase{0, 3, 1},
                                           StarCase{0, 4, 0}, StarCase{0, 9, 0}, StarCase{1, 0, 3}, StarCase{1, 1, 2},
                                           StarCase{1, 3, 2}, StarCase{1, 4, 1}, StarCase{1, 20, 1}, StarCase{2, 0, 3},
                                           StarCase{2, 1, 2}, StarCase{2, 5, 2}, StarCase{2, 6, 1}, StarCase{3, 0, 0}));

TEST_F(StageSceneTest, AStageFileOfAnotherTypeIsPlayedAsTheChosenModeWithOneLogLine) {
    // Spot the difference chosen; the file says otherwise (or agrees).
    for (const int fileType : {0, 1, 2}) {
        SCOPED_TRACE(fileType);
        log().clear();
        std::string json = difStage(1, "30", "[[4, 1], [4, 1], [], []]", "[" + row(5) + "]");
        // 14 is the length of the text "typeIndex": 0 with its quotes, so the key and its digit
        // are replaced together. If difStage() wrote it differently, find() would fail and
        // replace() would throw.
        json.replace(json.find("\"typeIndex\": 0"), 14, "\"typeIndex\": " + std::to_string(fileType));
        // A name of its own for each type lets the log check tell which file the line is about.
        const std::string name = "typed" + std::to_string(fileType) + ".json";
        openStage(writeStage(name, json));
        EXPECT_EQ(scene()->getTypeIndex(), 0);
        EXPECT_EQ(scene()->getLevelName(), "00-01");
        RoundBase* r = scene()->getCurRound();
        ASSERT_NE(dynamic_cast<RoundDif*>(r), nullptr) << "the round is of the chosen mode";
        ASSERT_FALSE(r->getElements().empty());
        for (const auto& element : r->getElements()) {
            EXPECT_EQ(dynamic_cast<const _ElementLineUnit*>(element.get()), nullptr) << "and so are its records";
        }
        const std::size_t lines = log().count("typeIndex " + std::to_string(fileType) + " but game type 0");
        // A file that agrees with the chosen type logs nothing; the other two log exactly one line
        // each.
        EXPECT_EQ(lines, fileType == 0 ? 0u : 1u);
        if (fileType != 0) {
            EXPECT_TRUE(log().contains("res/test/" + name));
        }
    }
}

TEST_F(StageSceneTest, ALastRoundThatTimedOutGivesOneStarInsideTheTypesStages) {
    struct Case {
        int stage;
        int stars;
    };
    // Neither stage has an error, which alone would earn 3 stars. Only the time-out inside the
    // type's range, as in stage 2, brings that down to 1.
    for (const Case c : {Case{2, 1}, Case{9, 3}}) {  // stage 9 lies outside type 0's seven
        // Both passes read the same star entry, so the first result must not remain for the
        // second.
        AppData::getInstance()->clearTypeStarNum();
        openDif(1, "3", c.stage);
        // No touch is made: the 3 s limit runs out by itself, and the rest of the 12 s leaves room
        // for the round to close.
        ASSERT_TRUE(stepUntil([&] { return scene()->isStageEnded(); }, 12.f));
        EXPECT_EQ(scene()->getErrorTimes(), 0);
        EXPECT_EQ(AppData::getInstance()->getStageStarNum(0), c.stars) << "stage " << c.stage;
    }
}

TEST_F(StageSceneTest, LevelEventsBackButtonAndBackKey) {
    openDif(2, "40", 2);
    EXPECT_EQ(analytics("startLevel", "00-03"), 1);
    vl::TextureCache* textures = vl::TextureCache::getInstance();
    // Loaded by hand so that there is a texture whose keeping or release can be seen.
    ASSERT_NE(textures->addImage("res/stage/stage_01/bg.png"), nullptr);

    // The back key leaves without a failure event and releases nothing.
    pressBack();
    // The new scene is looked for after a frame has passed, since the change is not complete when
    // the key event returns.
    step();
    EXPECT_TRUE(choiceShown());
    EXPECT_EQ(analytics("failLevel", "00-03"), 0);
    EXPECT_NE(textures->getTextureForKey("res/stage/stage_01/bg.png"), nullptr);
    EXPECT_EQ(plays("fanhui01.mp3"), 0);

    // The back button reports the failure, releases the mode's assets and clicks.
    openDif(2, "40", 2);
    ASSERT_NE(textures->addImage("res/stage/stage_01/bg.png"), nullptr);
    ASSERT_NE(GafAssetCache::getInstance()->addGafAsset("res/stage/common/XL-xiaoguo/XL-xiaoguo.gaf"), nullptr);
    vl::ui::Button* back = cornerButton(true);
    ASSERT_NE(back, nullptr);
    tapNode(back);
    step();
    EXPECT_TRUE(choiceShown());
    EXPECT_EQ(analytics("failLevel", "00-03"), 1);
    EXPECT_EQ(analytics("finishLevel", "00-03"), 0);
    EXPECT_EQ(plays("fanhui01.mp3"), 1);
    EXPECT_EQ(textures->getTextureForKey("res/stage/stage_01/bg.png"), nullptr);
    EXPECT_EQ(GafAssetCache::getInstance()->getGafAssetForKey("res/stage/common/XL-xiaoguo/XL-xiaoguo.gaf"), nullptr);
}

TEST_F(StageSceneTest, TheBackButtonReportsAndSoundsOnceWhateverElseLeavesInTheSameFrame) {
    struct Case {
        const char* name;
        bool keyFirst;  // the back key, then one finger on the button
        int failures;
    };
    for (const Case& c : {Case{"two fingers", false, 1}, Case{"key then button", true, 0}}) {
        SCOPED_TRACE(c.name);
        openDif(2, "40", 2);
        // The counts carry over from one pass to the next, so each pass compares against its own
        // starting values.
        const int failedBefore = analytics("failLevel", "00-03");
        const int soundsBefore = plays("fanhui01.mp3");
        vl::ui::Button* back = cornerButton(true);
        ASSERT_NE(back, nullptr);
        const vl::Rect box = back->getBoundingBox();
        // Worked out before any input, while the stage is certainly still the one on screen.
        const vl::Vec2 at = back->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
        if (c.keyFirst) {
            // No frame passes between the key and the tap, so both reach the same scene. The key
            // has already begun the leaving, and the button then adds neither event nor sound: 0
            // failures.
            pressBack();
            tap(at);
        } else {
            // The second point is only 5 units to the right, so both fingers land on the same
            // button; two touches must still give 1 failure.
            tapWithTwoFingers(at, at + vl::Vec2{5.f, 0.f});
        }
        EXPECT_EQ(analytics("failLevel", "00-03") - failedBefore, c.failures);
        EXPECT_EQ(plays("fanhui01.mp3") - soundsBefore, c.failures);
        step();
        EXPECT_TRUE(choiceShown());
    }
}

TEST_F(StageSceneTest, TheMusicButtonMutesEverythingAtOnce) {
    openDif(1, "30");
    vl::ui::Button* music = cornerButton(false);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getLocalZOrder(), scene()->getHighestChildZOrder());
    // An idle voice must have played already, or there would be nothing for the mute to pause.
    ASSERT_GT(plays("/audio/daiji/"), 0);
    m_audio->clearEvents();
    tapNode(music);
    EXPECT_TRUE(AppData::getInstance()->getMuteState());
    // Compares the texture itself with the cache's entry for the muted picture, not just a file
    // name.
    EXPECT_EQ(music->getNormalImage().getTexture(),
              vl::TextureCache::getInstance()->getTextureForKey(CornerButtons::musicImageFor(true)));
    bool paused = false;
    // rfind() with position 0 matches only at the start, so this is a prefix test on each event.
    for (const std::string& e : m_audio->getEvents()) paused = paused || e.rfind("pause ", 0) == 0;
    EXPECT_TRUE(paused) << "the idle voice is paused";
    tapNode(music);
    EXPECT_FALSE(AppData::getInstance()->getMuteState());
}

TEST_F(StageSceneTest, TheStagesOwnSpriteSheetsAndDigitsAreLoadedAndTheDigitsReleased) {
    vl::SpriteFrameCache* frames = vl::SpriteFrameCache::getInstance();
    {
        openDif(1, "30");
        EXPECT_NE(frames->getSpriteFrameByName("GD-ZJM-dizuo.png"), nullptr);
        EXPECT_NE(frames->getSpriteFrameByName("5.png"), nullptr);
        runScene(vl::Scene::create());
        // The fixture's own reference has to go too; while it is held, the scene is not destroyed
        // and its digits stay loaded.
        m_scene.reset();
        step(2);
    }
    EXPECT_EQ(frames->getSpriteFrameByName("5.png"), nullptr) << "the digits go with the scene";
}

struct BadRecord {
    const char* name;
    const char* json;
    const char* logLine;
};
void PrintTo(const BadRecord& c, std::ostream* os) { *os << c.name; }

class StageBadRecordTest : public StageSceneTest, public ::testing::WithParamInterface<BadRecord> {};

// A record without rounds must not hang or crash the stage: no round is made, the stage closes on
// a later frame and not while opening, and the finish event is still sent, with 0 stars.
TEST_P(StageBadRecordTest, IsLoggedWithItsFileAndTheStageEndsWithoutStars) {
    const BadRecord& c = GetParam();
    StageData* data = writeStage("bad.json", c.json);
    openStage(data);
    EXPECT_TRUE(log().contains(c.logLine)) << c.logLine;
    EXPECT_TRUE(log().contains("res/test/bad.json"));
    EXPECT_EQ(round(), nullptr);
    EXPECT_TRUE(stepUntil([&] { return scene()->isStageEnded(); }, 0.1f)) << "ends on the next frame";
    EXPECT_EQ(AppData::getInstance()->getStageStarNum(0), 0);
    EXPECT_EQ(analytics("finishLevel", "00-01"), 1);
}

// The damaged record breaks off after a roundNum of 3 yet counts as 0 rounds: nothing is taken
// from text that can't be parsed.
INSTANTIATE_TEST_SUITE_P(
    Records, StageBadRecordTest,
    ::testing::Values(
        BadRecord{"zeroRounds", R"({"typeIndex": 0, "stageIndex": 0, "roundNum": 0, "passStageLimitTime": 30})",
                  "has 0 rounds"},
        BadRecord{"negativeRounds", R"({"typeIndex": 0, "stageIndex": 0, "roundNum": -2, "passStageLimitTime": 30})",
                  "has -2 rounds"},
        BadRecord{"noRoundCount", R"({"typeIndex": 0, "stageIndex": 0, "passStageLimitTime": 30})", "has 0 rounds"},
        BadRecord{"damaged", R"({"typeIndex": 0, "stageIndex": 0, "roundNum": 3,)", "has 0 rounds"}),
    [](const ::testing::TestParamInfo<BadRecord>& p) { return std::string(p.param.name); });

// The default applies to each round, not to the stage: three rounds get 30 s each rather than 10.
// Empty, zero and negative limits are treated alike.
TEST_F(StageSceneTest, AStageWithoutAUsableTimeLimitGivesEachRoundThirtySeconds) {
    for (const char* limit : {"", "0", "-5"}) {
        log().clear();
        openDif(3, limit);
        EXPECT_FLOAT_EQ(scene()->getRoundLimitTime(), StageScene::kDefaultRoundLimitTime) << "limit '" << limit << "'";
        EXPECT_TRUE(log().contains("has no usable time limit")) << limit;
        scene()->beganTimeSchedule();
        advance(5.f);
        EXPECT_FALSE(scene()->isOverTime()) << "the round can be played";
    }
}

TEST_F(StageSceneTest, WithoutItsEditorSceneAStageIsStillPlayableAndCanBeLeft) {
    // Only the editor scene is missing; the sprite sheet is a file of the pack, and the counts 2 +
    // 1 match the three positions of row(3).
    StageData* data = writeStage("nocsb.json", R"({"typeIndex": 0, "stageIndex": 0, "roundNum": 1,
        "csb": "res/stage/missing.csb", "plistsFile": ["res/stage/common/yuansu.plist"],
        "factorInfoes": [[[2, 1], [3], [], []]], "factorsPos": [)" +
                                                   row(3) + R"(], "passStageLimitTime": 20})");
    openStage(data);
    EXPECT_TRUE(log().contains("StageScene: no editor scene res/stage/missing.csb"));
    // The gauge's actor is absent without the editor scene, so code that moves the gauge has to
    // allow for null.
    EXPECT_EQ(scene()->getProgressActor(), nullptr);
    ASSERT_NE(round(), nullptr);
    ASSERT_TRUE(waitUntilPlayable());
    vl::ui::Button* back = cornerButton(true);
    ASSERT_NE(back, nullptr);
    tapNode(back);
    step();
    EXPECT_TRUE(choiceShown());
}

TEST_F(StageSceneTest, PlayerEntersARealStageOfEveryType) {
    for (int type : {0, 1, 2}) {
        StageScene* s = enterStage(type, 0);
        ASSERT_NE(s, nullptr) << type;
        EXPECT_EQ(Player::getInstance()->getAttachStageScene(), s);
        EXPECT_EQ(s->getTypeIndex(), type);
        EXPECT_EQ(s->getStageData(), StageDataManager::getInstance()->getStageData(static_cast<unsigned>(type), 0));
        EXPECT_NE(cornerButton(true), nullptr);
        // round() gives a RoundDif, the round class of type 0, so the other types are not asked
        // for one here.
        if (type == 0) {
            EXPECT_NE(round(), nullptr) << "the first round exists before the scene is shown";
        }
    }
}

TEST_F(StageSceneTest, TheFirstStageOfTheContentPlayedByTouchesGivesThreeStars) {
    AppData::getInstance()->resetShowOperate();  // with the demonstration, as a player meets it
    vl::TextureCache* textures = vl::TextureCache::getInstance();
    // Put in the cache beforehand, so that its absence at the end shows a release and not a
    // texture that was never loaded.
    ASSERT_NE(textures->addImage("res/stage/common/yuansu.png"), nullptr);
    StageScene* s = enterStage(0, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(analytics("startLevel", "00-01"), 1);
    const int rounds = s->getStageData()->getRoundNum();
    ASSERT_GE(rounds, 1);
    playCleanStage();
    // The index ends equal to the number of rounds, one step past that of the last round played.
    EXPECT_EQ(scene()->getRoundIndex(), static_cast<unsigned>(rounds));
    EXPECT_EQ(scene()->getErrorTimes(), 0);
    EXPECT_EQ(AppData::getInstance()->getStageStarNum(0), 3);
    EXPECT_EQ(analytics("finishLevel", "00-01"), 1);
    EXPECT_EQ(textures->getTextureForKey("res/stage/common/yuansu.png"), nullptr) << "the mode's assets are released";
    EXPECT_EQ(plays("TS-ZBT.mp3"), 1);

    // The stage map follows through a 0.5 s radial wipe.
    advance(0.6f);
    // Here the running scene itself is the map, unlike the mode choice, which is a child. Before
    // the wipe is over this cast would give null.
    auto* map = dynamic_cast<SelStageScene*>(vl::Director::getInstance()->getRunningScene());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getConfigFile(), "res/json/selStage/selStage001.json");
}

}  // namespace
