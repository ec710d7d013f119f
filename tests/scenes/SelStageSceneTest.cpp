// The stage map: how it shows earlier stages and animates the one just
// played, when it moves on, the back controls, what it releases, and damaged
// map files that must still lead on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "SceneFixture.h"
#include "actors/Actor.h"
#include "scenes/ChooseScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/SelStageScene.h"
#include "vl/gaf/GafObject.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/TextureCache.h"
#include "vl/ui/Button.h"

namespace {

using vl::test::SceneFixture;

// This map has eight records: seven stages, 0 to 6, and the goal at index 7. The tests play it as
// game type 0.
constexpr const char* kMap001 = "res/json/selStage/selStage001.json";
constexpr const char* kMap003 = "res/json/selStage/selStage003.json";

// One actor object of a map file ("" for an empty slot).
std::string slotJson(const std::string& file, float x, const char* action, int scaleX = 1) {
    // Built as text and not through a JSON writer, so the arguments go in unescaped. The defaults
    // give an unmirrored actor at height 700.
    return R"({"gafConfigFile": ")" + file + R"(", "posx": )" + std::to_string(x) + R"(, "posy": 700, "action": ")" +
           action + R"(", "rotatex": 0, "scalex": )" + std::to_string(scaleX) + R"(, "scaley": 1, "zorder": 1})";
}
std::string roadSlot(float x) { return slotJson("res/json/selStage/road.json", x, "lock"); }
std::string markerSlot(float x) { return slotJson("res/json/selStage/marker01.json", x, "lock"); }
std::string starsSlot(float x) { return slotJson("res/json/selStage/stars.json", x, "none"); }
std::string emptySlot() { return slotJson("", 0, ""); }

std::vector<std::string> fullStages(int n);

class SelStageSceneTest : public SceneFixture {
protected:
    // Plays the map of `type` after `stage` with the stars of the stages so far.
    SelStageScene* open(const std::string& file, int type, unsigned stage, const std::vector<unsigned>& stars) {
        // Stars are added one stage at a time, so stars[i] belongs to stage i: {2, 0, 3} gives
        // stage 0 two stars, stage 1 none and stage 2 three. They add to what is already stored,
        // so a test that opens several maps needs them cleared in between. The returned pointer is
        // not an owner; a test that looks at the map after it has been left must hold a RefPtr.
        AppData::getInstance()->setCurrentGameType(type);
        for (const unsigned s : stars) AppData::getInstance()->updateTypeStarNum(s);
        Player::getInstance()->setCurrentGameType(type);
        Player::getInstance()->setCurrentStageIndex(stage);
        SelStageScene* scene = SelStageScene::createWithStageConfig(file);
        runScene(scene);
        return scene;
    }
    // A map file of the temporary folder: `records` are the "gafObjs" elements.
    std::string writeMap(int typeIndex, const std::vector<std::string>& records) {
        // The records are joined as raw text, which lets a case pass in something that is not an
        // array. The type index is written unchecked too, so -1 reaches the loader as it stands.
        std::string objs;
        for (const std::string& r : records) objs += (objs.empty() ? "" : ",") + r;
        // The counter gives each map of a test its own name, so a later map does not overwrite an
        // earlier one.
        std::string name = "maps/map" + std::to_string(++m_maps) + ".json";
        tempDir().write(name, R"({"typeIndex": )" + std::to_string(typeIndex) +
                                  R"(, "preload": {"plists": ["res/selStage/map.plist"], "imgs": [], "gafs": []},
                                   "csb": "res/selStage/SelStage.csb", "gafObjs": [)" +
                                  objs + "]}");
        // The name returned is relative to the temporary folder, so it can be opened only because
        // that folder becomes a search path here.
        vl::FileUtils::getInstance()->addSearchPath(tempDir().path());
        return name;
    }
    // The order carries the meaning: index 0 is the road, 1 the marker and 2 the stars, the same
    // indexes that slot() takes as k.
    static std::string record(const std::string& a, const std::string& b, const std::string& c) {
        return "[" + a + "," + b + "," + c + "]";
    }
    // The sequence an actor shows now ("" for the whole timeline).
    static std::string showing(const Actor* actor) {
        return actor != nullptr && actor->getGafObject() != nullptr ? actor->getGafObject()->getCurrentSequenceName()
                                                                    : "<none>";
    }
    // at() throws on an index that is too large, so a map with too few records fails the test
    // instead of reading past the end. An empty slot gives a null actor.
    static Actor* slot(const SelStageScene* scene, std::size_t record, std::size_t k) {
        return scene->getStageUnits().at(record).actors.at(k);
    }
    // Whether the run has moved on to the result (Player::nextStage after the last stage).
    static bool atResult() {
        // The result is reached through a loading scene, and that loading scene with the result's
        // index is what counts here, not the result scene itself.
        const LoadingScene* loading = running<LoadingScene>();
        return loading != nullptr && loading->getIndex() == LoadingScene::kIndexResult;
    }
    // Frames until the running scene is no longer `scene` (or a transition to it).
    bool leftScene(float seconds) {
        return stepUntil([] { return running<SelStageScene>() == nullptr; }, seconds);
    }

    int m_maps = 0;
};

TEST_F(SelStageSceneTest, EarlierStagesRestCompleteWithTheirStarsAndLaterOnesKeepTheirAction) {
    // Stage 2 is the one just played, so records 0 and 1 are the earlier stages. Stage 0 has two
    // stars and rests in "021"; stage 1 has none, so its stars actor stays in "none" while its
    // marker is complete all the same.
    SelStageScene* scene = open(kMap001, 0, 2, {2, 0, 3});
    ASSERT_EQ(scene->getStageUnits().size(), 8u);
    EXPECT_EQ(scene->getTypeIndex(), 0);
    EXPECT_EQ(showing(slot(scene, 0, 2)), "021");
    EXPECT_EQ(showing(slot(scene, 0, 0)), "state_complete");
    EXPECT_EQ(showing(slot(scene, 0, 1)), "state_complete");
    EXPECT_EQ(showing(slot(scene, 1, 2)), "none") << "no stars: its resting action goes on";
    EXPECT_EQ(showing(slot(scene, 1, 1)), "state_complete");
    // The stars of both earlier stages ask for a sequence that ends in 0: "020" for two stars and
    // "000" for none. Each request is logged once.
    EXPECT_EQ(log().count("action name 020"), 1u);
    EXPECT_EQ(log().count("action name 000"), 1u);
    // Records 3 to 6 are the stages still to come. Record 7 is left out because it is the goal,
    // which has no stars to check.
    for (std::size_t later = 3; later < 7; ++later) {
        EXPECT_EQ(showing(slot(scene, later, 1)), "lock") << later;
        EXPECT_EQ(showing(slot(scene, later, 2)), "none") << later;
    }
    EXPECT_TRUE(log().contains("total textures size:"));
}

TEST_F(SelStageSceneTest, TheStageJustPlayedPassesThenItsThreeStarsFallInThenTheMapMovesOn) {
    // Stage 6 is the last of this map, and its record is the one whose chain runs: road, marker,
    // stars.
    SelStageScene* scene = open(kMap001, 0, 6, {3, 3, 3, 3, 3, 3, 3});
    Actor* road = slot(scene, 6, 0);
    Actor* marker = slot(scene, 6, 1);
    Actor* stars = slot(scene, 6, 2);
    EXPECT_EQ(showing(road), "state_pass");
    EXPECT_EQ(showing(marker), "lock") << "the marker waits for the road";
    EXPECT_EQ(soundCount("yetishangsheng.mp3"), 0);
    // stepUntil() checks before each frame and returns as soon as the condition holds, so the
    // sound is counted in the same frame in which the marker is first seen passing. A sound that
    // came later than its animation would fail here.
    ASSERT_TRUE(stepUntil([&] { return showing(marker) == "state_pass"; }, 5.f));
    EXPECT_EQ(soundCount("yetishangsheng.mp3"), 1);
    // Three stars fall in with "030" and then rest in "031", the same pairing as "020" and "021"
    // for two stars.
    ASSERT_TRUE(stepUntil([&] { return showing(stars) == "030"; }, 5.f));
    EXPECT_EQ(soundCount("xingxingdiaoluo.mp3"), 1);
    ASSERT_TRUE(stepUntil([&] { return showing(stars) == "031"; }, 5.f)) << "then the stars come to rest";
}

TEST_F(SelStageSceneTest, EachLinkOfTheChainLastsItsAnimationsFullLength) {
    // The marker starts when the road finishes and the stars when the marker
    // finishes: the frames between them are the marker's sequence at its rate.
    SelStageScene* scene = open(kMap001, 0, 6, {3, 3, 3, 3, 3, 3, 3});
    Actor* marker = slot(scene, 6, 1);
    Actor* stars = slot(scene, 6, 2);
    const vl::GafObject* object = marker->getGafObject();
    ASSERT_NE(object, nullptr);
    // Both ends of the range are shown, hence the + 1: a sequence from frame 10 to frame 39 has 30
    // frames.
    const std::uint32_t frames = object->getEndFrame("state_pass") - object->getStartFrame("state_pass") + 1;
    // Converts from the animation's own rate to game frames at 60 per second: 30 frames at 30 fps
    // last 60 game frames. The result is rounded to the nearest whole frame.
    const int expected = static_cast<int>(std::lround(frames * 60.0 / object->getFps()));
    int frame = 0;
    int markerAt = -1;
    int starsAt = -1;
    // Steps one frame at a time, since the count must be exact. The limit of 600 frames, ten
    // seconds of game time, ends the loop when the chain is stuck, and the asserts below then fail
    // on the -1 that is left.
    while (starsAt < 0 && frame < 600) {
        ++frame;
        step();
        // Both starts are read at the same point after step(), so any delay in seeing them is the
        // same for both and cancels out in the difference.
        if (markerAt < 0 && showing(marker) == "state_pass") markerAt = frame;
        if (starsAt < 0 && showing(stars) == "030") starsAt = frame;
    }
    ASSERT_GT(markerAt, 0);
    ASSERT_GT(starsAt, 0);
    EXPECT_EQ(starsAt - markerAt, expected);
}

TEST_F(SelStageSceneTest, OnTheLastStageTheGoalPassesBeforeTheRunMovesOnToTheResult) {
    // After the stars of the last stage the chain goes on into record 7: first the goal's road,
    // then the goal, and the scene changes only after that. Each wait checks that the next link
    // has not begun yet.
    SelStageScene* scene = open(kMap001, 0, 6, {3, 3, 3, 3, 3, 3, 3});
    Actor* goalRoad = slot(scene, 7, 0);
    Actor* goal = slot(scene, 7, 1);
    ASSERT_TRUE(stepUntil([&] { return showing(goalRoad) == "state_pass"; }, 5.f));
    EXPECT_EQ(showing(goal), "lock");
    EXPECT_FALSE(atResult());
    ASSERT_TRUE(stepUntil([&] { return showing(goal) == "state_pass"; }, 5.f));
    EXPECT_FALSE(atResult()) << "not before the goal has passed";
    ASSERT_TRUE(stepUntil(atResult, 5.f));
    EXPECT_EQ(running<LoadingScene>()->getConfigFile(), "res/json/load/type_end.json");
    // Moving on from the last stage sets the stage index back to 0, while the stars stay for the
    // result to show: seven stages with three each make 21.
    EXPECT_EQ(Player::getInstance()->getCurrentStageIndex(), 0u);
    EXPECT_EQ(AppData::getInstance()->getTypeAllStarNum(), 21u);
}

TEST_F(SelStageSceneTest, WithoutASlotZeroTheChainEndsAfterTheStarsAndTheGoalIsNotTouched) {
    // Five records for a mode whose last stage is 3: record 3 is the stage just played and record
    // 4 the goal. The road of record 3 is empty, which drops the first link and also the goal's
    // part at the end.
    const std::string map = writeMap(
        2,
        {record(roadSlot(100), markerSlot(200), starsSlot(200)), record(roadSlot(300), markerSlot(400), starsSlot(400)),
         record(roadSlot(500), markerSlot(600), starsSlot(600)), record(emptySlot(), markerSlot(800), starsSlot(800)),
         record(roadSlot(900), markerSlot(1000), emptySlot())});
    SelStageScene* scene = open(map, 2, 3, {1, 2, 3, 1});
    EXPECT_EQ(slot(scene, 3, 0), nullptr);
    EXPECT_EQ(showing(slot(scene, 3, 1)), "state_pass") << "the chain starts at the marker";
    // Held: the map is gone once the run has moved on.
    const vl::RefPtr<Actor> goalRoad(slot(scene, 4, 0));
    const vl::RefPtr<Actor> goal(slot(scene, 4, 1));
    ASSERT_TRUE(stepUntil(atResult, 8.f));
    // The run has reached the result and both goal actors still show the action from the map file,
    // so the chain passed them by.
    EXPECT_EQ(showing(goalRoad.get()), "lock");
    EXPECT_EQ(showing(goal.get()), "lock");
}

TEST_F(SelStageSceneTest, ScaleMinusOneMirrorsAnActor) {
    // Stage 3 has no record in this map, so no chain runs on record 0 and its scale is the one
    // read from the file. Only x is negative; y must stay at 1.
    const std::string map = writeMap(
        2, {record(slotJson("res/json/selStage/road.json", 100, "lock", -1), markerSlot(200), starsSlot(200))});
    SelStageScene* scene = open(map, 2, 3, {});
    EXPECT_FLOAT_EQ(slot(scene, 0, 0)->getScaleX(), -1.f);
    EXPECT_FLOAT_EQ(slot(scene, 0, 0)->getScaleY(), 1.f);
}

// Maps that would leave the player on the map for ever if read as written.
struct DamagedMap {
    // Also serves as the test's name suffix, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Written into the map file only. The player's own game type is 2 in each case, so -1 makes
    // the two disagree.
    int typeIndex;
    unsigned stage;  // of mode 2, whose last stage is 3
    // A function and not a finished list, so the records are built when the test runs and not when
    // the cases are registered.
    std::function<std::vector<std::string>()> records;
};
// GoogleTest finds this by argument lookup and prints the case's name in messages instead of the
// struct's raw bytes.
void PrintTo(const DamagedMap& c, std::ostream* os) { *os << c.name; }

class SelStageDamagedTest : public SelStageSceneTest, public ::testing::WithParamInterface<DamagedMap> {};

TEST_P(SelStageDamagedTest, StillReachesTheNextStage) {
    const DamagedMap& c = GetParam();
    // The stars are the same for each case. A case differs in the map's text and the stage index,
    // and the one thing asked is that the run does not stay on the map.
    open(writeMap(c.typeIndex, c.records()), 2, c.stage, {3, 3, 3, 3});
    EXPECT_TRUE(stepUntil(atResult, 8.f)) << "the run moves on to the result";
}

// Complete records, 300 apart from x = 200: 200, 500, 800, 1100, 1400. With n = 5 they are stages
// 0 to 3 and the goal. Record 3 lies at 1100, which is why the cases that replace it use that x.
std::vector<std::string> fullStages(int n) {
    std::vector<std::string> records;
    for (int i = 0; i < n; ++i) {
        const float x = 200.f + 300.f * static_cast<float>(i);
        records.push_back("[" + roadSlot(x) + "," + markerSlot(x) + "," + starsSlot(x) + "]");
    }
    return records;
}

// The first four cases leave the records whole and vary the stage, the type index or the number of
// records: four records have no goal, two have none for stage 3. The others replace record 3, the
// stage just played, so that the chain itself meets the damage.
INSTANTIATE_TEST_SUITE_P(Cases, SelStageDamagedTest,
                         ::testing::Values(DamagedMap{"StagePastTheLast", 2, 9, [] { return fullStages(5); }},
                                           DamagedMap{"GameTypeMinusOne", -1, 3, [] { return fullStages(5); }},
                                           DamagedMap{"NoGoalRecord", 2, 3, [] { return fullStages(4); }},
                                           DamagedMap{"NoRecordForTheStage", 2, 3, [] { return fullStages(2); }},
                                           DamagedMap{"NoMarker", 2, 3,
                                                      [] {
                                                          auto r = fullStages(5);
                                                          // The road can still play, but the link that should
                                                          // follow it has no actor.
                                                          r[3] = "[" + roadSlot(1100) + "," + emptySlot() + "," +
                                                                 starsSlot(1100) + "]";
                                                          return r;
                                                      }},
                                           DamagedMap{"NoStars", 2, 3,
                                                      [] {
                                                          auto r = fullStages(5);
                                                          // The slot is there but empty, so the chain has
                                                          // nothing to show after the marker.
                                                          r[3] = "[" + roadSlot(1100) + "," + markerSlot(1100) + "," +
                                                                 emptySlot() + "]";
                                                          return r;
                                                      }},
                                           DamagedMap{"TwoObjects", 2, 3,
                                                      [] {
                                                          auto r = fullStages(5);
                                                          // Here the third element is missing altogether,
                                                          // unlike the empty slot above: reading index 2 would
                                                          // go past the end of the array.
                                                          r[3] = "[" + roadSlot(1100) + "," + markerSlot(1100) + "]";
                                                          return r;
                                                      }},
                                           DamagedMap{"NotAnArray", 2, 3,
                                                      [] {
                                                          auto r = fullStages(5);
                                                          // An object in place of the array, so the record
                                                          // offers no slot by index at all.
                                                          r[3] = "{}";
                                                          return r;
                                                      }},
                                           DamagedMap{"BrokenActorFile", 2, 3,
                                                      [] {
                                                          // Road and stars name an actor file that is meant
                                                          // not to load, while the marker between them is
                                                          // good: the chain has to get past a broken first and
                                                          // a broken last link.
                                                          auto r = fullStages(5);
                                                          r[3] =
                                                              "[" + slotJson("res/json/selStage/none.json", 1, "lock") +
                                                              "," + markerSlot(1100) + "," +
                                                              slotJson("res/json/selStage/none.json", 1, "none") + "]";
                                                          return r;
                                                      }}),
                         [](const ::testing::TestParamInfo<DamagedMap>& p) { return std::string(p.param.name); });

TEST_F(SelStageSceneTest, AMapWithoutItsNodesOrSceneFileStillShowsTheMarkersAndMovesOn) {
    // A scene file that loads but holds just its root, so looking up "stage" and "bg" finds
    // nothing. The other path of the loop, maps/none.csb, is not written, so there the loading
    // itself fails. The two cases log different messages.
    tempDir().write("maps/Bare.csb", R"({"format": "vorlane-ui", "version": 1,
        "root": {"type": "Node", "name": "root", "size": [2730, 1536]}})");
    for (const char* csb : {"maps/Bare.csb", "maps/none.csb"}) {
        SCOPED_TRACE(csb);
        // Cleared in each round so that the messages checked below come from this map and not from
        // the one before.
        log().clear();
        std::string map = writeMap(2, fullStages(5));
        // The map is read back, its scene file path is exchanged in the text, and it is written
        // again under the same name before the scene opens it.
        const std::string text = vl::FileUtils::getInstance()->getStringFromFile(map);
        std::string patched = text;
        patched.replace(patched.find("res/selStage/SelStage.csb"), std::string("res/selStage/SelStage.csb").size(),
                        csb);
        tempDir().write(map, patched);
        SelStageScene* scene = open(map, 2, 3, {3, 3, 3, 3});
        EXPECT_NE(slot(scene, 3, 1), nullptr);
        // An actor without a parent would exist but not be drawn, so being non-null is not enough.
        EXPECT_NE(slot(scene, 3, 1)->getParent(), nullptr) << "the markers are still shown";
        if (std::string(csb) == "maps/Bare.csb") {
            EXPECT_TRUE(log().contains("the map has no \"stage\" node"));
            EXPECT_TRUE(log().contains("the map has no \"bg\" node"));
        } else {
            EXPECT_TRUE(log().contains("names no scene file that loads"));
        }
        EXPECT_TRUE(stepUntil(atResult, 8.f));
        // open() adds stars to those already stored; without this the second round would start
        // with the four of the first.
        resetGameState();
    }
}

TEST_F(SelStageSceneTest, BackKeyAndBackButtonBothClearTheStarsAndOnlyTheButtonSounds) {
    struct Case {
        const char* name;
        bool button;
    };
    for (const Case& c : {Case{"button", true}, Case{"key", false}}) {
        SCOPED_TRACE(c.name);
        SelStageScene* scene = open(kMap001, 0, 1, {3, 2});
        // Drops the sounds played while the map opened, so that the count below covers leaving it.
        clearSounds();
        if (c.button) {
            vl::ui::Button* back = nullptr;
            for (vl::Node* child : scene->getChildren()) {
                auto* b = dynamic_cast<vl::ui::Button*>(child);
                // The button is picked out by its anchor at the left edge, x = 0, as no name is
                // used here. If another button of the scene had that anchor too, the last one
                // found would win.
                if (b != nullptr && b->getAnchorPoint().x == 0.f) back = b;
            }
            ASSERT_NE(back, nullptr);
            // The point is in the button's own space, 20 units in from its lower left corner, so
            // it follows the button wherever the layout puts it.
            tap(back->convertToWorldSpace({20.f, 20.f}));
        } else {
            pressBack();
        }
        EXPECT_EQ(soundCount("fanhui01.mp3"), c.button ? 1 : 0);
        // Both stages had stars when the map opened, 3 and 2, so a zero here shows that leaving
        // cleared them.
        EXPECT_EQ(AppData::getInstance()->getStageStarNum(0), 0) << "the stars are gone";
        EXPECT_EQ(AppData::getInstance()->getStageStarNum(1), 0);
        ASSERT_TRUE(stepUntil([] { return running<ChooseScene>() != nullptr; }, 1.f));
        // The map was opened at stage 1. Had the chain run on during the transition, the index
        // would have moved on as well.
        EXPECT_EQ(Player::getInstance()->getCurrentStageIndex(), 1u) << "the chain did not move on meanwhile";
    }
}

TEST_F(SelStageSceneTest, AfterTheBackKeyNoStepOfTheChainStartsAnything) {
    // The back key a little before the road (or the marker) has finished: the
    // map is still on screen while the transition runs, but its chain stops.
    struct Case {
        const char* name;
        // Also tells which actor comes next, as slot + 1: the marker after the road (0), the stars
        // after the marker (1).
        std::size_t slot;   // the animation that is about to finish
        const char* sound;  // what its end would start
    };
    for (const Case& c :
         {Case{"during the road", 0, "yetishangsheng.mp3"}, Case{"during the marker", 1, "xingxingdiaoluo.mp3"}}) {
        SCOPED_TRACE(c.name);
        SelStageScene* scene = open(kMap001, 0, 6, {3, 3, 3, 3, 3, 3, 3});
        // The map is destroyed after the transition, but its actors are still looked at below, so
        // the scene and the next actor are both held.
        const vl::RefPtr<SelStageScene> keep(scene);
        const vl::RefPtr<Actor> next(slot(scene, 6, c.slot + 1));
        // The resting action the next actor had before the key; it must still show the same one at
        // the end.
        const std::string before = showing(next.get());
        const vl::GafObject* playing = slot(scene, 6, c.slot)->getGafObject();
        ASSERT_NE(playing, nullptr);
        ASSERT_TRUE(stepUntil(
            [&] {
                // True from two frames before the end: with a range end of 40 it holds from frame
                // 38. The sequence name is checked too, because the marker is still in its resting
                // action while the road plays.
                return playing->getCurrentSequenceName() == "state_pass" &&
                       playing->getCurrentFrameIndex() + 2 >= playing->getRangeEnd();
            },
            5.f));
        // When the marker is the one playing, its own start has already sounded, so the count
        // starts afresh just before the key.
        clearSounds();
        pressBack();
        ASSERT_TRUE(stepUntil([] { return running<ChooseScene>() != nullptr; }, 1.f));
        EXPECT_EQ(soundCount(c.sound), 0);
        EXPECT_EQ(showing(next.get()), before) << "the next animation did not start";
    }
}

TEST_F(SelStageSceneTest, TwoFingersOnTheBackButtonSoundOnce) {
    SelStageScene* scene = open(kMap001, 0, 1, {3, 2});
    clearSounds();
    vl::ui::Button* back = nullptr;
    for (vl::Node* child : scene->getChildren()) {
        auto* b = dynamic_cast<vl::ui::Button*>(child);
        if (b != nullptr && b->getAnchorPoint().x == 0.f) back = b;
    }
    ASSERT_NE(back, nullptr);
    const vl::Vec2 at = back->convertToWorldSpace({20.f, 20.f});
    // Both fingers land 5 units apart, close enough to hit the same button, so it is touched twice
    // while the scene is already being left after the first.
    tapWithTwoFingers(at, at + vl::Vec2{5.f, 0.f});
    EXPECT_TRUE(scene->isLeaving());
    EXPECT_EQ(soundCount("fanhui01.mp3"), 1);
}

TEST_F(SelStageSceneTest, TheKeyAndTheButtonInOneFrameLeaveOnce) {
    SelStageScene* scene = open(kMap001, 0, 1, {3, 2});
    // The two presses follow each other with no step in between. The first starts the transition;
    // the second finds the scene already leaving and is answered with a log line, so a count of
    // one means the first was not refused.
    pressBack();
    pressBack();
    EXPECT_TRUE(scene->isLeaving());
    EXPECT_EQ(log().count("already being left"), 1u);
    ASSERT_TRUE(stepUntil([] { return running<ChooseScene>() != nullptr; }, 1.f));
}

TEST_F(SelStageSceneTest, DestructionReleasesTheListedPreloadsInOrder) {
    open(kMap001, 0, 0, {});
    ASSERT_TRUE(vl::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("res/selStage/map.plist"));
    // Drops the lines written while the map opened, so that the list below holds what was removed
    // on the way out.
    log().clear();
    pressBack();
    ASSERT_TRUE(stepUntil([] { return running<ChooseScene>() != nullptr; }, 1.f));
    // The map can outlast the moment the mode choice is found, so two more frames pass before the
    // log is read.
    step(2);
    std::vector<std::string> released;
    for (const std::string& line : log().lines()) {
        // Lines that mention ChooseScene belong to the next scene and would disturb the order.
        // What is left must match the expected list exactly, so an extra, missing or repeated
        // release fails as well.
        if (line.rfind("remove ", 0) == 0 && line.find("ChooseScene") == std::string::npos) released.push_back(line);
    }
    std::vector<std::string> expected{
        "remove texture:res/selStage/map.png",
        "remove texture:res/selStage/map_bg.png",
        "remove sprite frame file:res/selStage/map.plist",
        "remove gaf file:res/selStage/goal/goal.gaf",
    };
    // The GAF files follow in the order goal, marker01 to marker07, road, stars, after the
    // textures and the sprite frames.
    for (int marker = 1; marker <= 7; ++marker) {
        const std::string name = "marker0" + std::to_string(marker);
        std::string line = "remove gaf file:res/selStage/";
        line.append(name).append("/").append(name).append(".gaf");
        expected.push_back(line);
    }
    expected.push_back("remove gaf file:res/selStage/road/road.gaf");
    expected.push_back("remove gaf file:res/selStage/stars/stars.gaf");
    EXPECT_EQ(released, expected);
    // The log tells what was asked for; these checks look into the caches themselves to see that
    // the entries are really gone.
    EXPECT_FALSE(vl::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("res/selStage/map.plist"));
    EXPECT_EQ(vl::TextureCache::getInstance()->getTextureForKey("res/selStage/map_bg.png"), nullptr);
    EXPECT_EQ(vl::TextureCache::getInstance()->getTextureForKey("res/selStage/map.png"), nullptr);
    EXPECT_EQ(GafAssetCache::getInstance()->getGafAssetForKey("res/selStage/road/road.gaf"), nullptr);
    EXPECT_EQ(GafAssetCache::getInstance()->getGafAssetForKey("res/selStage/marker01/marker01.gaf"), nullptr);
}

TEST_F(SelStageSceneTest, SheetsTheNextSceneLoadsAgainAreNotTakenAwayWhenTheMapGoes) {
    // The next scene is made while the map still shows (it fades out over
    // it): a sheet it loads must survive the map's destruction.
    open(kMap003, 2, 3, {3, 3, 3, 3});
    ASSERT_TRUE(stepUntil(atResult, 8.f));
    // Stands in for the next scene loading the sheet. It comes after the run has moved on and
    // before the frames in which a late release by the map would take the sheet away again.
    vl::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/selStage/map.plist");
    step(3);
    EXPECT_TRUE(vl::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("res/selStage/map.plist"));
    // One release is expected, the one before the sheet was loaded again. A second would mean that
    // the map removed a sheet it no longer owned.
    EXPECT_EQ(log().count("remove sprite frame file:res/selStage/map.plist"), 1u) << "released once, before";
}

TEST_F(SelStageSceneTest, OnANarrowScreenTheWholeRoadStaysOnScreen) {
    // A 4:3 frame, set before the map is made so that the scene is laid out for it.
    setFrameSize(2048.f, 1536.f);
    SelStageScene* scene = open(kMap001, 0, 0, {});
    const float width = vl::Director::getInstance()->getVisibleSize().width;
    for (std::size_t r = 0; r < scene->getStageUnits().size(); ++r) {
        for (Actor* actor : scene->getStageUnits()[r].actors) {
            // Empty slots are kept as null entries in a record, so they have to be skipped.
            if (actor == nullptr) continue;
            // An actor's position is in its parent's space, so the parent converts it; converting
            // with the actor itself would apply its own position and scale on top.
            const vl::Vec2 at = actor->getParent()->convertToWorldSpace(actor->getPosition());
            EXPECT_GE(at.x, 0.f) << r;
            EXPECT_LE(at.x, width) << r;
        }
    }
}

}  // namespace
