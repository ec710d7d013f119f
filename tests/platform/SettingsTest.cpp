/*
 * Checks file lookup through search paths, settings that outlive their instance, and the exact
 * numbers drawn by RandomEngine. The settings tests destroy UserDefault between writing and
 * reading, so the values must come back from the file. The generator is static and shared, so the
 * random tests seed it first and depend on the order of their draws.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <vector>

#include "EngineFixture.h"
#include "vl/base/RandomEngine.h"
#include "vl/platform/FileUtils.h"
#include "vl/platform/UserDefault.h"

namespace vl {
namespace {

using test::EngineFixture;

class SettingsTest : public EngineFixture {};

TEST_F(SettingsTest, SearchPathsResolveRelativeNamesInOrder) {
    const std::string first = tempDir().path() + "first";
    const std::string second = tempDir().path() + "second";
    // a.json exists only in the second folder and b.json in both, so one lookup has to fall
    // through and the other has to stop at the first match.
    tempDir().write("second/res/a.json", "second");
    tempDir().write("first/res/b.json", "first");
    tempDir().write("second/res/b.json", "second");
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({first, second});
    EXPECT_EQ(files->getStringFromFile("res/a.json"), "second");
    EXPECT_EQ(files->getStringFromFile("res/b.json"), "first");
    EXPECT_EQ(files->getStringFromFile("/res/b.json"), "first") << "leading slash is relative to the asset root";
    EXPECT_EQ(files->fullPathForFilename("res/missing.json"), "");
    EXPECT_FALSE(files->isFileExist("res/missing.json"));
    EXPECT_TRUE(files->getDataFromFile("res/missing.json").empty());
    const std::string full = files->fullPathForFilename("res/a.json");
    EXPECT_EQ(files->fullPathForFilename(full), full) << "a full path stays as it is";
}

TEST_F(SettingsTest, IntegersPersistAcrossLaunches) {
    UserDefault::getInstance()->setIntegerForKey("MAX_STAGE_INDEX", 4);
    // Equals sign, newline and backslash all have a meaning in a file of key=value lines with
    // escapes, so key and value must come back unharmed by them.
    UserDefault::getInstance()->setStringForKey("odd=key\n", "value=with\\escapes");
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("MAX_STAGE_INDEX", 0), 4);
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("odd=key\n"), "value=with\\escapes");
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("absent", 7), 7);
}

TEST_F(SettingsTest, ACorruptValueFallsBackToTheDefault) {
    // The second line has no equals sign at all; loading has to get past it as well.
    std::ofstream(UserDefault::getInstance()->getFilePath()) << "MAX_STAGE_INDEX=abc\ngarbage line\n";
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("MAX_STAGE_INDEX", 0), 0);
    EXPECT_TRUE(log().contains("MAX_STAGE_INDEX"));
}

TEST(RandomEngineTest, SeededDrawsAreTheSameWithEveryStandardLibrary) {
    // The engine's default seed gives the 32-bit outputs 3499211612,
    // 581869302, 3890346734, 3586334585, 545404204, ...; each integer draw
    // takes one output u, redraws it when it falls beyond the last whole
    // bucket, and answers min + u / bucket.
    struct Case {
        const char* name;
        int min;
        int max;
        std::vector<int> expected;
    };
    // For the die, 2^32 / 6 gives buckets of 715827882. The outputs fall into buckets 4, 0 and 5,
    // which plus the minimum of 1 makes 5, 1 and 6.
    const Case cases[] = {
        {"three choices", 0, 2, {2, 0, 2}},
        {"a die", 1, 6, {5, 1, 6}},
        {"a tilt in degrees", -15, 15, {10, -11, 13}},
        {"bounds given the wrong way round", 15, -15, {10, -11, 13}},
        {"a large range", 0, 99999, {81473, 13547, 90580}},
        // 2^31 + 1 values: one bucket per value, outputs from 2^31 + 1 up are redrawn.
        {"outputs past the last bucket are redrawn", -1, INT_MAX, {581869301, 545404203}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded again for each case, so the expected values do not depend on the cases before it.
        RandomEngine::seed(5489u);
        std::vector<int> drawn;
        for (std::size_t i = 0; i < c.expected.size(); ++i) drawn.push_back(RandomEngine::uniformInt(c.min, c.max));
        EXPECT_EQ(drawn, c.expected);
    }
    RandomEngine::seed(5489u);
    // The result alone cannot show that an output was used up. The next draw does, as it gets the
    // second output, 581869302.
    EXPECT_EQ(RandomEngine::uniformInt(7, 7), 7) << "one value still takes one output";
    // The whole range: one bucket per output, so the second output shifted by min.
    EXPECT_EQ(RandomEngine::uniformInt(INT_MIN, INT_MAX), -2147483648LL + 581869302LL);
}

TEST(RandomEngineTest, RealsScaleOneOutputOntoTheRange) {
    RandomEngine::seed(5489u);
    // The first output / 2^32 is about 0.814724; times the width 0.35 plus 0.15 gives 0.435153.
    EXPECT_NEAR(RandomEngine::uniformReal(0.15f, 0.5f), 0.435153292f, 1e-6f);
    EXPECT_NEAR(RandomEngine::uniformReal(0.15f, 0.5f), 0.197416951f, 1e-6f);
    EXPECT_EQ(RandomEngine::uniformReal(2.f, 2.f), 2.f);
}

}  // namespace
}  // namespace vl
