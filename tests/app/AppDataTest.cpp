/*
 * Checks how star counts become a total and a level, when a demonstration is reported as due, and
 * how the threshold file is read. Stars are recorded per stage with updateTypeStarNum(), summed by
 * makeTypeAllStarNum() and then judged by makeTypeStarLevel() against the pair at the current game
 * type's index, so the calls have to come in that order. The threshold tests write their own JSON
 * into the temporary folder and load it into the shared instance.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "app/AppData.h"
#include "vl/platform/FileUtils.h"

namespace {

using vl::test::EngineFixture;

// AppData lives for the whole process, so each test leaves it as it found it
// (no type, no stars, not muted). Threshold loads append to the table, so a
// test judges with the type index at which its own pairs landed.
class AppDataTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // loadJson() finds the tests' file through this path, so it must be set before the first
        // load. "assets" is appended directly, which relies on tempDir().path() ending in a
        // separator.
        vl::FileUtils::getInstance()->setSearchPaths({tempDir().path() + "assets"});
        reset();
    }
    void TearDown() override {
        reset();
        EngineFixture::TearDown();
    }
    // Neither the loaded thresholds nor the demonstration flags are put back here, so tests must
    // not assume a fresh state for either.
    static void reset() {
        data().setCurrentGameType(-1);
        data().clearTypeStarNum();
        data().setGameStarLevel(0);
    }
    // Appends (10, 15), (6, 9), (4, 7); returns the index of the first pair.
    int loadThresholds() {
        // Read before the load: with 3 pairs already in the table, the new ones land at 3, 4 and
        // 5, and 3 is returned.
        const int first = static_cast<int>(data().getStarLevelJudgeInfo().size());
        tempDir().write("assets/res/json/appdata/appdata.json", R"({"starLevelJudgeInfo": [
            {"standardone": 10, "standardtwo": 15}, {"standardone": 6, "standardtwo": 9},
            {"standardone": 4, "standardtwo": 7}]})");
        data().loadJson();
        return first;
    }
    static AppData& data() { return *AppData::getInstance(); }
};

TEST_F(AppDataTest, StarLevelFromTheTotalAndTheTypesThresholds) {
    data().setCurrentGameType(loadThresholds());
    // The type uses (10, 15), and both bounds belong to level 2: 9 stays at 1, 10 and 15 give 2,
    // 16 gives 3.
    for (const auto& [stars, level] : {std::pair{9u, 1}, {10u, 2}, {15u, 2}, {16u, 3}, {0u, 1}}) {
        // Without clearing, the second case would total 9 + (9 + 10) = 28 and reach level 3.
        data().clearTypeStarNum();
        data().updateTypeStarNum(stars);
        data().makeTypeAllStarNum();
        data().makeTypeStarLevel();
        EXPECT_EQ(data().getGameStarLevel(), level) << stars << " stars";
    }
}

TEST_F(AppDataTest, ATypeWithoutThresholdsGetsLevelOne) {
    (void)loadThresholds();
    // One index lies before the table, the other far past its end.
    for (const int type : {-1, 1000}) {
        data().setCurrentGameType(type);
        data().updateTypeStarNum(3);
        data().makeTypeAllStarNum();
        // Starting from 0 shows that the 1 comes from this pass and not from the previous one.
        data().setGameStarLevel(0);
        data().makeTypeStarLevel();
        EXPECT_EQ(data().getGameStarLevel(), 1) << type;
    }
    EXPECT_TRUE(log().contains("no star-level thresholds for game type 1000"));
}

TEST_F(AppDataTest, TotalsAddUpWithoutReset) {
    for (const unsigned stars : {3u, 1u, 2u}) data().updateTypeStarNum(stars);
    // Stages count from 0, so 3, 1, 2 fill stages 0 to 2 and stage 3 is the first without an
    // entry.
    EXPECT_EQ(data().getStageStarNum(1), 1);
    EXPECT_EQ(data().getStageStarNum(3), 0) << "a stage not played has no stars";
    data().makeTypeAllStarNum();
    EXPECT_EQ(data().getTypeAllStarNum(), 6u);
    data().makeTypeAllStarNum();
    EXPECT_EQ(data().getTypeAllStarNum(), 12u) << "twice without clearing doubles";
    data().clearTypeStarNum();
    EXPECT_EQ(data().getTypeAllStarNum(), 0u);
    EXPECT_EQ(data().getStageStarNum(0), 0);
}

TEST_F(AppDataTest, DemonstrationIsDueOncePerType) {
    data().setCurrentGameType(-1);
    EXPECT_FALSE(data().getIsShowOperate());
    // The flags live with the process; whichever test asks first sees true.
    // Every later ask, for every type, is false.
    for (const int type : {0, 1, 2}) {
        data().setCurrentGameType(type);
        (void)data().getIsShowOperate();
        EXPECT_FALSE(data().getIsShowOperate()) << type;
    }
    // Unlike 0 to 2, type 5 is already false at its first ask in this test.
    data().setCurrentGameType(5);
    EXPECT_FALSE(data().getIsShowOperate());
}

TEST_F(AppDataTest, BrokenThresholdFilesLeaveTheTableAsItWas) {
    const std::size_t before = data().getStarLevelJudgeInfo().size();
    tempDir().write("assets/res/json/appdata/appdata.json", R"({"starLevelJudgeInfo": [)");
    data().loadJson();
    EXPECT_TRUE(log().contains("GetParseError"));
    tempDir().write("assets/res/json/appdata/appdata.json", R"({"starLevelJudgeInfo": {"standardone": 1}})");
    data().loadJson();
    EXPECT_TRUE(log().contains("appdata.json: \"starLevelJudgeInfo\" is not an array"));
    tempDir().write("assets/res/json/appdata/appdata.json", R"([1, 2])");
    data().loadJson();
    // One size check at the end covers all three files: cut-off JSON, an object in place of the
    // array, and an array as the root.
    EXPECT_EQ(data().getStarLevelJudgeInfo().size(), before);
}

// Game types index the table, so dropping a bad entry would shift every pair after it. A bad
// member becomes 0 by itself: "10" is lost, but its partner 15 is kept.
TEST_F(AppDataTest, MistypedThresholdsReadAsZeroAndKeepTheirPlace) {
    const std::size_t before = data().getStarLevelJudgeInfo().size();
    tempDir().write("assets/res/json/appdata/appdata.json", R"({"starLevelJudgeInfo": [
        {"standardone": "10", "standardtwo": 15}, 7, {"standardone": -1, "standardtwo": 2.5}]})");
    data().loadJson();
    const auto& table = data().getStarLevelJudgeInfo();
    ASSERT_EQ(table.size(), before + 3);
    EXPECT_EQ(table[before], (std::pair<unsigned, unsigned>{0, 15}));
    EXPECT_EQ(table[before + 1], (std::pair<unsigned, unsigned>{0, 0}));
    EXPECT_EQ(table[before + 2], (std::pair<unsigned, unsigned>{0, 0}));
    EXPECT_TRUE(log().contains("appdata.json: \"standardone\" is not an unsigned integer"));
    // The logged index is the entry's position in the file, not in the grown table.
    EXPECT_TRUE(log().contains("appdata.json: \"starLevelJudgeInfo[1]\" is not an object"));
}

}  // namespace
