/*
 * Checks how AppData turns the stars of single stages into a total and the total into a level from
 * 1 to 3, using thresholds read from a JSON file in a temporary folder. The calls build on each
 * other: set the type, add each stage's stars, sum them, then judge the level. All tests share one
 * process-wide AppData, so the fixture clears type, stars and level before and after each test.
 * The rest of the tests cover reloaded, broken and mistyped threshold files and the once-per-type
 * demonstration flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "core/AppData.h"
#include "vl/platform/FileUtils.h"

namespace {

using vl::test::EngineFixture;

// AppData lives for the whole process, so each test leaves it as it found it
// (no type, no stars, not muted).
class AppDataTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vl::FileUtils::getInstance()->setSearchPaths({tempDir().path() + "assets"});
        reset();
    }
    void TearDown() override {
        reset();
        EngineFixture::TearDown();
    }
    // The threshold table is left alone, so a test that judges levels loads its own first. Level 0
    // is a marker: the judging in these tests gives 1 to 3, so a 0 left over shows that no judging
    // took place.
    static void reset() {
        data().setCurrentGameType(-1);
        data().clearTypeStarNum();
        data().setGameStarLevel(0);
    }
    void writeThresholds(const std::string& text) { tempDir().write("assets/res/json/appdata/appdata.json", text); }
    // (10, 15), (6, 9), (4, 7) for the game types 0, 1, 2.
    void loadThresholds() {
        writeThresholds(R"({"starLevelJudgeInfo": [
            {"standardone": 10, "standardtwo": 15}, {"standardone": 6, "standardtwo": 9},
            {"standardone": 4, "standardtwo": 7}]})");
        data().loadJson();
    }
    static AppData& data() { return *AppData::getInstance(); }
};

using Pairs = std::vector<std::pair<unsigned, unsigned>>;

struct LevelCase {
    int type;
    unsigned stars;
    int level;
};

// Both thresholds belong to level 2. With (10, 15), 9 stars give level 1, 10 and 15 give level 2,
// and 16 gives level 3.
TEST_F(AppDataTest, StarLevelFromTheTotalAndTheTypesThresholds) {
    loadThresholds();
    for (const LevelCase c :
         {LevelCase{0, 9, 1}, LevelCase{0, 10, 2}, LevelCase{0, 15, 2}, LevelCase{0, 16, 3}, LevelCase{0, 0, 1},
          LevelCase{1, 5, 1}, LevelCase{1, 9, 2}, LevelCase{1, 10, 3}, LevelCase{2, 4, 2}, LevelCase{2, 8, 3}}) {
        data().setCurrentGameType(c.type);
        // Without this the stars of the case before would be counted in the next total.
        data().clearTypeStarNum();
        data().updateTypeStarNum(c.stars);
        data().makeTypeAllStarNum();
        data().makeTypeStarLevel();
        EXPECT_EQ(data().getGameStarLevel(), c.level) << "type " << c.type << ", " << c.stars << " stars";
    }
}

TEST_F(AppDataTest, LoadingAgainReplacesTheThresholds) {
    loadThresholds();
    loadThresholds();
    EXPECT_EQ(data().getStarLevelJudgeInfo(), (Pairs{{10, 15}, {6, 9}, {4, 7}})) << "not a second set after the first";

    writeThresholds(R"({"starLevelJudgeInfo": [{"standardone": 20, "standardtwo": 25}]})");
    data().loadJson();
    EXPECT_EQ(data().getStarLevelJudgeInfo(), (Pairs{{20, 25}}));
    data().setCurrentGameType(0);
    // 16 stars tell the tables apart: the old pair (10, 15) would give level 3, the new pair (20,
    // 25) gives level 1.
    data().updateTypeStarNum(16);
    data().makeTypeAllStarNum();
    data().makeTypeStarLevel();
    EXPECT_EQ(data().getGameStarLevel(), 1) << "judged with the pair just loaded";
}

TEST_F(AppDataTest, ATypeWithoutThresholdsGetsLevelOne) {
    loadThresholds();
    for (const int type : {-1, 3, 1000}) {
        data().setCurrentGameType(type);
        data().updateTypeStarNum(3);
        data().makeTypeAllStarNum();
        // The pass before left level 1, which would hide a judging that sets nothing.
        data().setGameStarLevel(0);
        data().makeTypeStarLevel();
        EXPECT_EQ(data().getGameStarLevel(), 1) << type;
    }
    EXPECT_TRUE(log().contains("no star-level thresholds for game type 1000"));
}

// Each update adds one stage, numbered from 0, so stage 1 holds the 1 of 3, 1, 2. Summing adds the
// stages to the running total instead of replacing it: 6, then 12. Clearing empties both the
// stages and the total.
TEST_F(AppDataTest, TotalsAddUpWithoutReset) {
    for (const unsigned stars : {3u, 1u, 2u}) data().updateTypeStarNum(stars);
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
    // Type 5 was not asked about before in this test and still gets false: a type outside the
    // known ones never has a demonstration due.
    data().setCurrentGameType(5);
    EXPECT_FALSE(data().getIsShowOperate());
}

TEST_F(AppDataTest, BrokenThresholdFilesLeaveTheTableEmpty) {
    struct BrokenCase {
        const char* text;
        const char* line;
    };
    for (const BrokenCase c :
         {BrokenCase{R"({"starLevelJudgeInfo": [)", "GetParseError Invalid value."},
          BrokenCase{"", "GetParseError The document is empty."},
          BrokenCase{R"({"starLevelJudgeInfo": {"standardone": 1}})",
                     "res/json/appdata/appdata.json: \"starLevelJudgeInfo\" is not an array; using the default"},
          BrokenCase{R"([1, 2])", nullptr}, BrokenCase{R"({"other": []})", nullptr}}) {
        // A good table is loaded before each broken file, so an empty one afterwards proves that
        // the failed load dropped the old pairs.
        loadThresholds();
        log().clear();
        writeThresholds(c.text);
        data().loadJson();
        EXPECT_TRUE(data().getStarLevelJudgeInfo().empty()) << c.text;
        // A null line marks a case whose log output is not checked.
        if (c.line != nullptr) {
            EXPECT_TRUE(log().contains(c.line)) << c.text;
        }
    }
    vl::FileUtils::getInstance()->setSearchPaths({tempDir().path() + "nothing"});
    data().loadJson();
    EXPECT_TRUE(data().getStarLevelJudgeInfo().empty()) << "missing file";
}

// The position in the list is the game type, so the 7 must become (0, 0) and not be dropped, or
// the third pair would be used for type 1. A wrong type, a negative number and a fraction all read
// as 0.
TEST_F(AppDataTest, MistypedThresholdsReadAsZeroAndKeepTheirPlace) {
    writeThresholds(R"({"starLevelJudgeInfo": [
        {"standardone": "10", "standardtwo": 15}, 7, {"standardone": -1, "standardtwo": 2.5}]})");
    data().loadJson();
    EXPECT_EQ(data().getStarLevelJudgeInfo(), (Pairs{{0, 15}, {0, 0}, {0, 0}}));
    EXPECT_TRUE(log().contains("appdata.json: \"standardone\" is not an unsigned integer"));
    EXPECT_TRUE(log().contains("appdata.json: \"starLevelJudgeInfo[1]\" is not an object"));
}

}  // namespace
