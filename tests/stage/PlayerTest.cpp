/*
 * Tests how the player moves through stages: reading stored progress, loading a stage's record on
 * entry, and stepping to the next stage. The state lives in singletons shared by the tests, so the
 * fixture resets what they change. Stage files and star thresholds are written to a temporary
 * folder and loaded through the managers before the player acts on them. The game type is held by
 * both Player and AppData, and the judging test sets both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "EngineFixture.h"
#include "core/AppData.h"
#include "core/StageDataManager.h"
#include "stage/Player.h"
#include "vl/platform/FileUtils.h"
#include "vl/platform/UserDefault.h"

namespace {

using vl::test::EngineFixture;

class PlayerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The test's own assets folder is the only search path, so "res/..." names resolve to
        // files the test wrote.
        vl::FileUtils::getInstance()->setSearchPaths({tempDir().path() + "assets"});
        AppData::getInstance()->clearTypeStarNum();
    }
    // The singletons outlive a test, so stars, type and stage are put back before the base fixture
    // is torn down.
    void TearDown() override {
        AppData::getInstance()->clearTypeStarNum();
        AppData::getInstance()->setCurrentGameType(-1);
        player().setCurrentGameType(0);
        player().setCurrentStageIndex(0);
        EngineFixture::TearDown();
    }
    static Player& player() { return *Player::getInstance(); }
};

TEST_F(PlayerTest, StoredMaxStageIndexIsReadAndNothingIsWritten) {
    // Starts from a stage other than 0, so the 0 expected below shows that loading resets it.
    player().setCurrentStageIndex(5);
    player().loadPlayerData();
    EXPECT_EQ(player().getMaxStageIndex(), 0) << "default without a stored value";
    EXPECT_EQ(player().getCurrentStageIndex(), 0u);
    EXPECT_FALSE(std::filesystem::exists(vl::UserDefault::getInstance()->getFilePath())) << "reading stores nothing";

    vl::UserDefault::getInstance()->setIntegerForKey("MAX_STAGE_INDEX", 6);
    vl::UserDefault::destroyInstance();  // as a new launch would read it
    player().setCurrentStageIndex(2);
    player().loadPlayerData();
    EXPECT_EQ(player().getMaxStageIndex(), 6);
    EXPECT_EQ(player().getCurrentStageIndex(), 0u);
    EXPECT_EQ(vl::UserDefault::getInstance()->getIntegerForKey("MAX_STAGE_INDEX", -1), 6);
}

TEST_F(PlayerTest, EnterStageLoadsTheRecordOnceAndReusesIt) {
    // The position in the outer array is the type: the empty first list stands for type 0, which
    // makes these two entries type 1.
    tempDir().write("assets/res/json/stage/stageConfig.json",
                    R"([[], [{"index": 0, "file": "res/t1s0.json"}, {"index": 1, "file": "res/t1s1.json"}]])");
    tempDir().write("assets/res/t1s1.json", R"({"typeIndex": 1, "stageIndex": 1, "roundNum": 3})");
    StageDataManager::getInstance()->loadStageConfig();
    player().setCurrentGameType(1);
    player().setCurrentStageIndex(1);
    player().enterStage();
    StageData* record = StageDataManager::getInstance()->getStageData(1, 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getRoundNum(), 3);

    // The file changes on disk; the cached record is used again.
    tempDir().write("assets/res/t1s1.json", R"({"typeIndex": 1, "stageIndex": 1, "roundNum": 9})");
    player().enterStage();
    // The same pointer and the old round count together show that the record was neither replaced
    // nor refilled in place.
    EXPECT_EQ(StageDataManager::getInstance()->getStageData(1, 1), record);
    EXPECT_EQ(record->getRoundNum(), 3);
}

TEST_F(PlayerTest, EnterStageCachesAFileUnderItsOwnTypeAndStage) {
    // Listed as type 0 stage 3, the file says it is type 2 stage 1.
    tempDir().write("assets/res/json/stage/stageConfig.json", R"([[{"index": 3, "file": "res/elsewhere.json"}]])");
    tempDir().write("assets/res/elsewhere.json", R"({"typeIndex": 2, "stageIndex": 1, "roundNum": 2})");
    StageDataManager::getInstance()->loadStageConfig();
    // The manager is shared, so it may already hold a record for type 2 stage 1; the later
    // comparison tells a fresh one from it.
    StageData* before = StageDataManager::getInstance()->getStageData(2, 1);
    player().setCurrentGameType(0);
    player().setCurrentStageIndex(3);
    player().enterStage();
    StageData* record = StageDataManager::getInstance()->getStageData(2, 1);
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record, before);
    EXPECT_EQ(record->getRoundNum(), 2);
    EXPECT_EQ(StageDataManager::getInstance()->getStageData(0, 3), nullptr) << "not under its place in the index";
}

struct LastStageCase {
    int type;
    unsigned lastStage;
    // Type 0 has stages 0 to 6, so 7 * 2 = 14 stars, between 10 and 15: level 2. Type 1 gets 5 * 2
    // = 10, above 9, and type 2 gets 4 * 2 = 8, above 7: level 3 for both.
    int level;  // two stars a stage against (10, 15), (6, 9), (4, 7)
};

TEST_F(PlayerTest, NextStageAfterTheLastOfATypeJudgesTheRunAndStartsOver) {
    tempDir().write("assets/res/json/appdata/appdata.json", R"({"starLevelJudgeInfo": [
        {"standardone": 10, "standardtwo": 15}, {"standardone": 6, "standardtwo": 9},
        {"standardone": 4, "standardtwo": 7}]})");
    AppData::getInstance()->loadJson();
    for (const LastStageCase c : {LastStageCase{0, 6, 2}, LastStageCase{1, 4, 3}, LastStageCase{2, 3, 3}}) {
        AppData::getInstance()->clearTypeStarNum();
        AppData::getInstance()->setCurrentGameType(c.type);
        // Cleared so that the level checked below can only come from nextStage().
        AppData::getInstance()->setGameStarLevel(0);
        // Inclusive bound: stage indexes start at 0, so a last stage of 6 means seven additions.
        for (unsigned s = 0; s <= c.lastStage; ++s) AppData::getInstance()->updateTypeStarNum(2);
        player().setCurrentGameType(c.type);
        player().setCurrentStageIndex(c.lastStage);
        player().nextStage();
        EXPECT_EQ(player().getCurrentStageIndex(), 0u) << c.type;
        // Judging and starting over leave the star total as it was.
        EXPECT_EQ(AppData::getInstance()->getTypeAllStarNum(), 2 * (c.lastStage + 1)) << c.type;
        EXPECT_EQ(AppData::getInstance()->getGameStarLevel(), c.level) << "judged on the summed stars, type " << c.type;
    }
}

TEST_F(PlayerTest, NextStageBeforeTheLastMovesOn) {
    // Pairs of type and number of stages, one more than the last indexes in the test above. The
    // inner loop stops short of the last stage, so type 2 steps from 0, 1 and 2 only.
    for (const auto& [type, stages] : {std::pair{0, 7u}, {1, 5u}, {2, 4u}}) {
        for (unsigned stage = 0; stage + 1 < stages; ++stage) {
            player().setCurrentGameType(type);
            player().setCurrentStageIndex(stage);
            player().nextStage();
            EXPECT_EQ(player().getCurrentStageIndex(), stage + 1) << "type " << type << " stage " << stage;
        }
    }
    EXPECT_EQ(AppData::getInstance()->getTypeAllStarNum(), 0u) << "no judgement mid-run";
}

}  // namespace
