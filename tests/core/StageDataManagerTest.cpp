/*
 * Checks the two ways stage data reaches the game through StageDataManager. The index file maps a
 * game type and stage to a file name, and a stage file is read into a StageData record, which the
 * manager keeps under the type and stage named inside that file. The tests write their JSON into a
 * temporary assets folder that the search path points to, then load and query it. Much of the
 * checking concerns bad input: it must give defaults and log lines, without stopping the load or
 * disturbing records already kept.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineFixture.h"
#include "core/StageDataManager.h"
#include "vl/platform/FileUtils.h"

namespace {

using vl::test::EngineFixture;

class StageDataManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vl::FileUtils::getInstance()->setSearchPaths({tempDir().path() + "assets"});
    }

    void writeAsset(const std::string& name, const std::string& text) { tempDir().write("assets/" + name, text); }

    // A stage file under its own name, read through the manager.
    StageData* load(const std::string& name, const std::string& text) {
        // The file has to be on disk before the manager is asked to read it.
        writeAsset(name, text);
        return StageDataManager::getInstance()->loadStageDataWithJson(name);
    }

    static StageDataManager& manager() { return *StageDataManager::getInstance(); }
};

// The type is the position in the outer list, but the stage is the entry's own "index" value, not
// its position. A type or stage that is not listed gives an empty name.
TEST_F(StageDataManagerTest, IndexListsFilesByTypeAndStage) {
    writeAsset("res/json/stage/stageConfig.json", R"([
        [{"index": 0, "file": "res/a0.json"}, {"index": 1, "file": "res/a1.json"}, {"index": 1, "file": "res/dup.json"}],
        [{"index": 0, "file": "res/b0.json"}]
    ])");
    manager().loadStageConfig();
    EXPECT_EQ(manager().getStageConfigFile(0, 0), "res/a0.json");
    EXPECT_EQ(manager().getStageConfigFile(0, 1), "res/a1.json") << "the first entry of an index wins";
    EXPECT_EQ(manager().getStageConfigFile(1, 0), "res/b0.json");
    EXPECT_EQ(manager().getStageConfigFile(1, 1), "");
    EXPECT_EQ(manager().getStageConfigFile(2, 0), "");
    EXPECT_EQ(manager().getStageConfigFile(-1, 0), "") << "compared unsigned";
}

TEST_F(StageDataManagerTest, IndexReloadReplacesTheOldOne) {
    writeAsset("res/json/stage/stageConfig.json", R"([[{"index": 0, "file": "old.json"}]])");
    manager().loadStageConfig();
    // The new entry stands first in its list but has index 3, so it is found as stage 3, and
    // nothing of the old index is left at stage 0.
    writeAsset("res/json/stage/stageConfig.json", R"([[{"index": 3, "file": "new.json"}]])");
    manager().loadStageConfig();
    EXPECT_EQ(manager().getStageConfigFile(0, 0), "");
    EXPECT_EQ(manager().getStageConfigFile(0, 3), "new.json");
}

TEST_F(StageDataManagerTest, MalformedOrMistypedIndexNeverAborts) {
    writeAsset("res/json/stage/stageConfig.json", "[[{\"index\": 0, \"file\": ");
    manager().loadStageConfig();
    EXPECT_TRUE(log().contains("GetParseError"));
    EXPECT_EQ(manager().getStageConfigFile(0, 0), "");

    // One bad entry must not cost its neighbours. Type 0 is an object instead of a list and stays
    // empty but keeps its place, so type2.json is still type 2. In type 1 the text "0" does not
    // count as index 0, and ok.json is found after three bad entries.
    log().clear();
    writeAsset("res/json/stage/stageConfig.json", R"([
        {"index": 0, "file": "not-in-a-list.json"},
        [{"index": "0", "file": "string-index.json"}, {"index": 1, "file": 7}, 5, {"index": 2, "file": "ok.json"}],
        [{"index": 0, "file": "type2.json"}]
    ])");
    manager().loadStageConfig();
    EXPECT_EQ(manager().getStageConfigFile(0, 0), "");
    EXPECT_EQ(manager().getStageConfigFile(1, 0), "");
    EXPECT_EQ(manager().getStageConfigFile(1, 1), "");
    EXPECT_EQ(manager().getStageConfigFile(1, 2), "ok.json");
    EXPECT_EQ(manager().getStageConfigFile(2, 0), "type2.json") << "later types keep their position";
    EXPECT_TRUE(log().contains("stageConfig.json: \"index\" is not an integer"));
    EXPECT_TRUE(log().contains("stageConfig.json: \"file\" is not a string"));

    // A file that parses but has the wrong root also replaces the index, so ok.json is gone.
    writeAsset("res/json/stage/stageConfig.json", R"({"not": "an array"})");
    manager().loadStageConfig();
    EXPECT_EQ(manager().getStageConfigFile(1, 2), "");
}

// Each entry of "factorInfoes" is one variant, with its lists in the order colour, shape, size,
// decoration. Each entry of "factorsPos" is one group of positions.
TEST_F(StageDataManagerTest, StageFileIsReadAndCachedUnderItsOwnTypeAndStage) {
    StageData* data = load("res/stage2_5.json", R"({
        "typeIndex": 2, "stageIndex": 5, "roundNum": 3, "elementNum": 9, "csb": "res/stage/s.csb",
        "imgsFile": ["a.png", "b.png"], "gafsFile": ["x.gaf"], "plistsFile": ["p.plist"],
        "factorInfoes": [[[1, 2], [3], [4, 5, 6], [7]], [[8], [], [9], [10], [99]]],
        "factorsPos": [[{"posx": 10.5, "posy": 20}], [{"posx": 1, "posy": 2}, {"posx": 3, "posy": 4}]],
        "passType": 1, "passFactor": 4, "passStageLimitTime": 60.5
    })");
    // An ASSERT ends the test at a null record, where an EXPECT would go on and dereference it.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(manager().getStageData(2, 5), data);
    EXPECT_EQ(manager().getStageData(0, 0), nullptr) << "not under the file's place in the index";
    EXPECT_EQ(data->getTypeIndex(), 2);
    EXPECT_EQ(data->getStageIndex(), 5);
    EXPECT_EQ(data->getRoundNum(), 3);
    EXPECT_EQ(data->getElementNum(), 9);
    EXPECT_EQ(data->getCsbFile(), "res/stage/s.csb");
    EXPECT_EQ(data->getImgsFile(), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(data->getGafsFile(), std::vector<std::string>{"x.gaf"});
    EXPECT_EQ(data->getPlistsFile(), std::vector<std::string>{"p.plist"});
    EXPECT_EQ(data->getPassType(), 1);
    EXPECT_EQ(data->getPassFactor(), 4);
    EXPECT_FLOAT_EQ(data->getPassStageLimitTime(), 60.5f);
    EXPECT_EQ(data->getFactorInfoNum(), 2u);

    ASSERT_NE(data->getRoundElementColorInfoes(1), nullptr);
    EXPECT_EQ(*data->getRoundElementColorInfoes(0), (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(*data->getRoundElementColorInfoes(1), std::vector<unsigned>{8});
    // The empty shape list of variant 1 is skipped for shapes only.
    ASSERT_NE(data->getRoundElementShapeInfoes(0), nullptr);
    EXPECT_EQ(*data->getRoundElementShapeInfoes(0), std::vector<unsigned>{3});
    // Null and not a pointer to an empty list, so a caller must check before it dereferences.
    EXPECT_EQ(data->getRoundElementShapeInfoes(1), nullptr);
    EXPECT_EQ(*data->getRoundElementSizeInfoes(1), std::vector<unsigned>{9});
    EXPECT_EQ(*data->getRoundElementDecotateInfoes(1), std::vector<unsigned>{10}) << "a fifth list is ignored";
    // A variant past the end reads as null rather than off the list.
    EXPECT_EQ(data->getRoundElementColorInfoes(2), nullptr);
    EXPECT_EQ(data->getRoundElementSizeInfoes(2), nullptr);
    EXPECT_EQ(data->getRoundElementDecotateInfoes(2), nullptr);
    EXPECT_EQ(data->getPoses(2), nullptr);

    ASSERT_NE(data->getPoses(1), nullptr);
    EXPECT_EQ(data->getPoses(1)->size(), 2u);
    EXPECT_FLOAT_EQ(data->getPos(0, 0).x, 10.5f);
    EXPECT_FLOAT_EQ(data->getPos(1, 1).y, 4.f);
    // Unlike the getters that return null, getPos returns no pointer and throws for a bad position
    // as well as for a bad group.
    EXPECT_THROW((void)data->getPos(1, 2), std::out_of_range);
    EXPECT_THROW((void)data->getPos(2, 0), std::out_of_range);
}

// The pass factor defaults to -1, the other numbers to 0. A null value reads like a key that is
// absent.
TEST_F(StageDataManagerTest, AbsentKeysLeaveDefaults) {
    StageData* data = load("res/empty.json", R"({"typeIndex": 1, "stageIndex": 2, "passStageLimitTime": null})");
    EXPECT_EQ(data->getPassFactor(), -1);
    EXPECT_FLOAT_EQ(data->getPassStageLimitTime(), 0.f);
    EXPECT_EQ(data->getRoundNum(), 0);
    EXPECT_EQ(data->getPassType(), 0);
    EXPECT_EQ(data->getFactorInfoNum(), 0u);
    EXPECT_EQ(data->getRoundElementColorInfoes(0), nullptr);
    EXPECT_EQ(data->getPoses(0), nullptr);
    EXPECT_TRUE(data->getCsbFile().empty());
    EXPECT_EQ(manager().getStageData(1, 2), data);
}

// A mistyped single value falls back to its default: 2.5 rounds read as 0, not 2. Mistyped items
// inside a list are dropped and the rest close up, so 1, -2, "3", 4 becomes 1, 4.
TEST_F(StageDataManagerTest, MistypedMembersReadAsAbsentWithOneLineEach) {
    StageData* data = load("res/odd.json", R"({
        "typeIndex": "1", "stageIndex": 7, "roundNum": 2.5, "csb": 12, "passFactor": [3],
        "imgsFile": ["a.png", 5, "b.png"], "gafsFile": "x.gaf", "plistsFile": {"a": 1},
        "factorInfoes": [[[1, -2, "3", 4]], "variant", [{"colour": 1}]],
        "factorsPos": [[{"posx": "1", "posy": 2}, 7]], "passStageLimitTime": "60"
    })");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getTypeIndex(), 0);
    EXPECT_EQ(data->getRoundNum(), 0);
    EXPECT_TRUE(data->getCsbFile().empty());
    EXPECT_EQ(data->getPassFactor(), -1);
    EXPECT_EQ(data->getImgsFile(), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(data->getGafsFile().empty());
    EXPECT_TRUE(data->getPlistsFile().empty());
    // The text "variant" still counts as an entry, which keeps the later variants at their
    // numbers, but its lists read as null.
    EXPECT_EQ(data->getFactorInfoNum(), 3u);
    EXPECT_EQ(*data->getRoundElementColorInfoes(0), (std::vector<unsigned>{1, 4}));
    EXPECT_EQ(data->getRoundElementColorInfoes(1), nullptr);
    ASSERT_NE(data->getPoses(0), nullptr);
    ASSERT_EQ(data->getPoses(0)->size(), 1u);
    // The position stays in the list with x at its default of 0, while the 7 after it is dropped
    // as a whole.
    EXPECT_FLOAT_EQ(data->getPos(0, 0).x, 0.f);
    EXPECT_FLOAT_EQ(data->getPos(0, 0).y, 2.f);
    EXPECT_FLOAT_EQ(data->getPassStageLimitTime(), 0.f);
    // The type "1" was read as 0 and the stage 7 was sound, so the record is kept under (0, 7).
    EXPECT_EQ(manager().getStageData(0, 7), data);

    // A list item is named by its path: "factorInfoes[0][0][1]" is the -2, second in the first
    // list of variant 0. A count of exactly 1 also catches a line logged twice.
    for (const char* key :
         {"\"typeIndex\"", "\"roundNum\"", "\"csb\"", "\"passFactor\"", "\"imgsFile[1]\"", "\"gafsFile\"",
          "\"plistsFile\"", "\"factorInfoes[0][0][1]\"", "\"factorInfoes[0][0][2]\"", "\"factorInfoes[1]\"",
          "\"factorInfoes[2][0]\"", "\"posx\"", "\"factorsPos[0][1]\"", "\"passStageLimitTime\""}) {
        EXPECT_EQ(log().count(std::string("res/odd.json: ") + key), 1u) << key;
    }
}

// An unreadable file has type 0 and stage 0 by default, the very place of the real record. If a
// failed load were kept like a good one, it would push out the stage loaded first. The caller
// still gets a record of defaults, not null.
TEST_F(StageDataManagerTest, UnreadableStageFileGivesDefaultsWithoutReplacingACachedStage) {
    StageData* real = load("res/s00.json", R"({"typeIndex": 0, "stageIndex": 0, "roundNum": 4})");
    StageData* broken = load("res/broken.json", R"({"typeIndex": 0, "roundNum": )");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(log().contains("GetParseError Invalid value."));
    EXPECT_EQ(broken->getRoundNum(), 0);
    StageData* missing = manager().loadStageDataWithJson("res/nowhere.json");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getRoundNum(), 0);
    // A root that is not an object counts as unreadable, even a list that holds a proper stage:
    // its 2 rounds are not picked up.
    for (const char* text : {"[]", "[{\"typeIndex\": 0, \"roundNum\": 2}]", "7", ""}) {
        StageData* odd = load("res/odd-root.json", text);
        ASSERT_NE(odd, nullptr) << text;
        EXPECT_EQ(odd->getRoundNum(), 0) << text;
    }
    EXPECT_EQ(manager().getStageData(0, 0), real);
    EXPECT_EQ(real->getRoundNum(), 4);
}

// Both files name type 1, stage 1, so the second takes the first one's place. The replaced record
// must not be freed at that point, as callers may still hold its pointer.
TEST_F(StageDataManagerTest, ReplacedRecordsStayValid) {
    StageData* first = load("res/r1.json", R"({"typeIndex": 1, "stageIndex": 1, "roundNum": 1})");
    StageData* second = load("res/r2.json", R"({"typeIndex": 1, "stageIndex": 1, "roundNum": 2})");
    EXPECT_EQ(manager().getStageData(1, 1), second);
    EXPECT_EQ(first->getRoundNum(), 1) << "a caller's old pointer still reads";
    // Handed to the manager and not deleted by the test.
    auto* own = new StageData();
    manager().setStageData(1, 1, own);
    EXPECT_EQ(manager().getStageData(1, 1), own);
}

struct RoundCase {
    int roundNum;
    unsigned round;
    bool has;
};

// Rounds count from 0, so 3 rounds are 0, 1 and 2. A count of -1 must give false for round 5 too:
// compared as unsigned it would be a huge number and every round would seem to exist.
TEST_F(StageDataManagerTest, HasRoundComparesWithTheRoundCount) {
    for (const RoundCase c : {RoundCase{3, 2, true}, RoundCase{3, 3, false}, RoundCase{3, 0, true},
                              RoundCase{0, 0, false}, RoundCase{-1, 0, false}, RoundCase{-1, 5, false}}) {
        // With no "stageIndex" in the text, each case lands on type 9, stage 0 and replaces the
        // one before, so the check uses the record just returned.
        StageData* data =
            load("res/rounds.json", R"({"typeIndex": 9, "roundNum": )" + std::to_string(c.roundNum) + "}");
        EXPECT_EQ(data->hasRound(c.round), c.has) << c.roundNum << " rounds, round " << c.round;
    }
}

// These counts are fixed per type and asked of the class itself, with no index loaded by the test;
// an unknown or negative type has 0 stages.
TEST_F(StageDataManagerTest, StagesPerType) {
    EXPECT_EQ(StageDataManager::getTypeStageNumber(0), 7);
    EXPECT_EQ(StageDataManager::getTypeStageNumber(1), 5);
    EXPECT_EQ(StageDataManager::getTypeStageNumber(2), 4);
    EXPECT_EQ(StageDataManager::getTypeStageNumber(3), 0);
    EXPECT_EQ(StageDataManager::getTypeStageNumber(-1), 0);
}

}  // namespace
